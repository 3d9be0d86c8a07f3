#pragma once
// Real sound through SDL_mixer. Sounds are kept as their files' bytes and decoded whole into
// Mix_Chunks when played; the most recently played stay decoded within a budget (decoded, a
// second of sound takes about ten times its file). Music is streamed with Mix_LoadMUS.
// SDL_mixer reports ends on its audio thread; they are queued here and handed to the
// callbacks by pump() on the main thread.
//
// SDL_mixer has one global mixer, so at most one SdlMixerDevice can be open at a time; a
// second open() fails.

#include "platform/audio/audio_device.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;

namespace plat {

struct SdlMixerSpec {
    int frequency = 44100;
    int channels = 64;    // mixing channels (numbered 1..channels)
    int chunkBytes = 1024; // device buffer in sample frames; smaller is snappier
    std::size_t decodedSoundsBytes = 3u * 1024u * 1024u; // sounds kept decoded besides those playing
};

class SdlMixerDevice final : public AudioDevice {
public:
    // Opens the sound card (SDL's audio subsystem is started here and stopped again by the
    // destructor). nullptr when there is none, with the reason in *why.
    static std::unique_ptr<SdlMixerDevice> open(const SdlMixerSpec& spec, std::string* why = nullptr);
    ~SdlMixerDevice() override;

    bool isReal() const override { return true; }

    int channelCount() const override { return channelCount_; }
    int reserveChannels(int count) override;
    int reservedChannels() const override { return reserved_; }

    SoundHandle loadSound(const std::string& name, const std::string& path) override;
    SoundHandle findSound(std::string_view name) const override;
    double soundLengthMs(SoundHandle sound) const override;
    std::size_t loadedSoundBytes() const override;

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
    float musicVolume() const override;
    bool isMusicPlaying() const override;

    void pump() override;

    // Called from SDL_mixer's callbacks (audio thread, or inside a halt on the main thread).
    void onChannelFinished(int sdlChannel);
    void onMusicFinished();

protected:
    bool knowsSound(SoundHandle sound) const override;
    int start(SoundHandle sound, const PlayOptions& options) override;

private:
    SdlMixerDevice() = default;

    struct ChunkDeleter {
        void operator()(Mix_Chunk* c) const;
    };
    struct MusicDeleter {
        void operator()(_Mix_Music* m) const;
    };
    struct Sound {
        std::string name;
        std::string path;
        std::vector<std::uint8_t> file;                 // empty: plays silence
        std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk; // decoded, while kept
        double lengthMs = 0;
        std::uint64_t lastPlayed = 0;
    };
    struct Track {
        std::string name;
        std::unique_ptr<_Mix_Music, MusicDeleter> music; // null: plays silence
        double lengthMs = 0;
    };
    struct ChannelPlay {
        SoundHandle sound;
        bool stopRequested = false;
        std::function<void(const PlayEnd&)> onComplete;
    };
    struct MusicPlay {
        MusicHandle track;
        bool stopRequested = false;
        std::function<void(const MusicEnd&)> onComplete;
    };

    bool validChannel(int channel) const { return channel >= 1 && channel <= channelCount_; }
    std::string soundName(SoundHandle sound) const;
    // Decoded for a play now, the least recently played let go past the budget.
    Mix_Chunk* chunkToPlay(SoundHandle sound);
    // The sound's file decoded into its chunk (null where it does not decode).
    static void decode(Sound& sound);
    void keepDecodedWithinBudget(const Mix_Chunk* playing);
    std::size_t decodedSoundBytes() const;
    _Mix_Music* musicFor(MusicHandle track) const;
    double chunkMs(const Mix_Chunk& chunk) const;
    void markStopping(int channel);

    int channelCount_ = 0;
    int reserved_ = 0;
    int frequency_ = 0;
    int outChannels_ = 0;
    int bytesPerSample_ = 0;
    std::vector<std::uint8_t> silenceSamples_;
    std::unique_ptr<Mix_Chunk, ChunkDeleter> silence_;
    std::vector<Sound> sounds_;
    std::size_t decodedBudget_ = 0;
    std::vector<const Mix_Chunk*> playingChunks_;
    std::uint64_t playCount_ = 0;
    std::map<std::string, int, std::less<>> soundNames_;
    std::vector<Track> tracks_;

    // Shared with SDL_mixer's audio thread: guarded by mutex_. Never call into SDL_mixer
    // while holding it (a halt calls back into us under SDL's own lock).
    mutable std::mutex mutex_;
    std::vector<std::optional<ChannelPlay>> plays_; // index = channel - 1
    std::optional<MusicPlay> music_;
    std::vector<std::function<void()>> ended_;
};

} // namespace plat
