#pragma once
// An audio device without sound, for tests and headless runs. Time comes from a Clock (a
// VirtualClock in tests): each sound "plays" for its real length, measured from the file
// once at load (see sound_length.h), so completions arrive at the right moment, delivered by
// pump() like on the real device. Everything that happens is written to a log that tests
// read and that can be streamed to a file as JSON lines:
//   {"t":1234.5,"event":"play","name":"jump1","channel":9,"volume":1,"loops":0}
// Events: load, play (with loops), skip (no channel), end (finished; t is the exact end
// time even when pump() runs later), stop (cut short; t is when), pause, resume, volume,
// fadeout; music_load, music_play (with loops), music_end, music_stop, music_pause,
// music_resume, music_volume, music_fadeout. Music events carry channel 0.

#include "platform/audio/audio_device.h"
#include "platform/runtime/clock.h"

#include <cstdint>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace plat {

struct AudioLogEntry {
    double timeMs = 0;
    std::string event;
    std::string name;
    int channel = 0;
    float volume = 0;
    std::optional<int> loops;
};

class NullAudioDevice final : public AudioDevice {
public:
    explicit NullAudioDevice(const Clock& clock, int channels = 64);
    ~NullAudioDevice() override;

    bool isReal() const override { return false; }

    int channelCount() const override { return static_cast<int>(channels_.size()); }
    int reserveChannels(int count) override;
    int reservedChannels() const override { return reserved_; }

    SoundHandle loadSound(const std::string& name, const std::string& path) override;
    SoundHandle findSound(std::string_view name) const override;
    double soundLengthMs(SoundHandle sound) const override;
    std::size_t loadedSoundBytes() const override { return 0; }

    void stop(int channel) override;
    void fadeOut(int channel, double ms) override;
    void pause(int channel) override;
    void resume(int channel) override;
    void setVolume(int channel, float volume) override;
    float volume(int channel) const override;
    bool isPlaying(int channel) const override;
    bool isPaused(int channel) const override;

    MusicHandle loadMusic(const std::string& name, const std::string& path) override;
    void freeMusic(MusicHandle track) override;
    double musicLengthMs(MusicHandle track) const override;
    void playMusic(MusicHandle track, const MusicOptions& options = {}) override;
    void stopMusic() override;
    void fadeOutMusic(double ms) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    float musicVolume() const override { return musicVolume_; }
    bool isMusicPlaying() const override;

    void pump() override;

    const std::vector<AudioLogEntry>& log() const { return log_; }
    // Room for this many entries, so that a test's counted frames do not see the log grow.
    void reserveLog(size_t n) { log_.reserve(n); }
    // Writes the log so far to `path` as JSON lines and appends every later entry as it
    // happens. Returns false (after one console line) when the file cannot be opened.
    bool setLogFile(const std::string& path);

protected:
    bool knowsSound(SoundHandle sound) const override;
    int start(SoundHandle sound, const PlayOptions& options) override;

private:
    static constexpr double kNever = std::numeric_limits<double>::infinity();

    struct Sound {
        std::string name;
        std::string path;
        double lengthMs = 0;
    };
    struct Track {
        std::string name;
        std::string path;
        double lengthMs = 0;
        bool open = true;
    };
    // One running play, of a sound on a channel or of the music.
    struct Play {
        double endMs = kNever;
        std::optional<double> pausedAtMs;
        bool fading = false; // a fade-out ends as a stop
        std::uint64_t seq = 0;
    };
    struct ChannelPlay : Play {
        SoundHandle sound;
        std::function<void(const PlayEnd&)> onComplete;
    };
    struct MusicPlay : Play {
        MusicHandle track;
        std::function<void(const MusicEnd&)> onComplete;
    };
    // An ended play waiting for pump().
    struct Ended {
        double timeMs = 0;
        std::uint64_t seq = 0;
        std::function<void()> deliver;
    };

    double now() const { return clock_.nowMs(); }
    bool validChannel(int channel) const { return channel >= 1 && channel <= channelCount(); }
    template <class F> void forChannels(int channel, const char* what, F&& f);
    std::string soundName(SoundHandle sound) const;
    std::string trackName(MusicHandle track) const;
    static double endOf(double startMs, double lengthMs, int loops);
    void record(double atMs, std::string event, std::string name, int channel, float volume, std::optional<int> loops = {});
    void endChannel(int channel, EndReason reason, double atMs);
    void settle(int channel);
    void endMusic(EndReason reason, double atMs);

    const Clock& clock_;
    std::vector<std::optional<ChannelPlay>> channels_;
    std::vector<float> volumes_;
    int reserved_ = 0;
    std::vector<Sound> sounds_;
    std::map<std::string, int, std::less<>> soundNames_;
    std::vector<Track> tracks_;
    std::optional<MusicPlay> music_;
    float musicVolume_ = 1.0f;
    std::vector<Ended> ended_;
    std::vector<Ended> delivering_;  // the pump's batch; its room is kept for the next
    struct Due {
        double endMs;
        std::uint64_t seq;
        int channel; // 0 = music
    };
    std::vector<Due> due_;  // plays the pump found ran out
    std::uint64_t nextSeq_ = 1;
    std::vector<AudioLogEntry> log_;
    std::unique_ptr<std::ofstream> logFile_;
};

} // namespace plat
