#pragma once
// The engine's sound output: numbered channels, loaded sounds, one music stream.
//
// Channels are numbered from 1 (channel 1 is the first one), like the game numbers them.
// Channels 1..reservedChannels() are reserved: a play without a channel never lands on
// them, they are only used when a play names them. Every other channel is "free" and is
// handed out, lowest first, by plays that name no channel.
//
// Sounds are decoded into memory once by loadSound() and referenced by a SoundHandle (or by
// the name they were loaded under). A sound whose file is missing, empty or undecodable
// still gets a handle: it prints one console line when loaded and then plays silence, so
// callers never have to test for failure. Playing an unknown handle or name does the same.
//
// Music is one stream at a time (loadMusic opens a track for streaming, it is never decoded
// whole); it does not use a numbered channel, so a caller that numbers its music channel
// (say channel 1) reserves that channel and routes its volume to setMusicVolume().
//
// Typical use:
//     auto audio = plat::openAudioDevice(clock);          // audio_factory.h
//     audio->reserveChannels(8);
//     audio->loadSound("jump1", "resources/audio/ios/jump1.mp3");
//     audio->play("jump1", {.volume = 1.0f});             // lowest free channel, 9 and up
//     audio->play("grindLoop", {.channel = 2, .loops = 2});
//     auto menu = audio->loadMusic("menu", "resources/audio/ios/menu.mp3");
//     audio->play("welcome", {.channel = 4, .onComplete = [&](const plat::PlayEnd& e) {
//         if (e.reason == plat::EndReason::Finished) audio->playMusic(menu, {.loops = 999});
//     }});
//     ... every frame: audio->pump();
//
// Completion callbacks never run inside a play/stop call or on the audio thread: they are
// queued and delivered by pump(), which the app loop calls once per frame. A callback may
// play, stop or load anything.
//
// Every play ends exactly once, with one of two reasons:
//  - Finished: it played to its natural end (after all its repeats);
//  - Stopped: stop(), fadeOut() (a fade-out counts as a stop even when it runs to the end)
//    or another play on the same channel cut it short.
// A play that could not start (no free channel, bad channel number) has no callback, and
// neither has one still running when the device is destroyed.
// A channel is free again as soon as its play ends, before pump() reports it.
//
// Volumes are 0..1 floats; out-of-range or non-finite values are clamped (NaN -> 0).
// Channel volume belongs to the channel and persists across plays, so a volume set on a
// reserved channel applies to whatever plays there next.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

inline constexpr int kNoChannel = 0;    // "no channel": a play was skipped
inline constexpr int kAllChannels = -1; // stop/pause/resume/fadeOut/setVolume on every channel
inline constexpr int kLoopForever = -1; // as a repeat count

// A loaded sound. id 0 is never handed out: it is the "nothing loaded" handle, which plays
// silence like any broken sound.
struct SoundHandle {
    int id = 0;
    friend bool operator==(SoundHandle, SoundHandle) = default;
};

// A music track opened for streaming. id 0 plays silence.
struct MusicHandle {
    int id = 0;
    friend bool operator==(MusicHandle, MusicHandle) = default;
};

enum class EndReason { Finished, Stopped };

struct PlayEnd {
    int channel = kNoChannel;
    SoundHandle sound;
    EndReason reason = EndReason::Finished;
};

struct MusicEnd {
    MusicHandle track;
    EndReason reason = EndReason::Finished;
};

struct PlayOptions {
    int channel = kNoChannel;    // kNoChannel: the lowest free channel above the reserved ones
    int loops = 0;               // extra repeats: 0 plays once, 2 plays three times; kLoopForever
    std::optional<float> volume; // when set, the channel's volume is set before the sound starts
    double fadeInMs = 0;         // fade in from silence over this time
    std::function<void(const PlayEnd&)> onComplete;
};

struct MusicOptions {
    int loops = 0;       // extra repeats, as for sounds; kLoopForever
    double fadeInMs = 0;
    std::function<void(const MusicEnd&)> onComplete;
};

class AudioDevice {
public:
    AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    virtual ~AudioDevice() = default;

    // True when sound reaches a sound card (or SDL's dummy driver); false for the null device.
    virtual bool isReal() const = 0;

    // --- channels ---
    virtual int channelCount() const = 0;
    // Reserves channels 1..count; capped by channelCount(). Returns the reserved count.
    virtual int reserveChannels(int count) = 0;
    virtual int reservedChannels() const = 0;

    // --- sounds ---
    // Decodes the file into memory under `name`. Loading a name again from the same path
    // returns the handle it already has (no second decode); from another path it loads the
    // new file and the name moves to it. Never fails: see the header comment.
    virtual SoundHandle loadSound(const std::string& name, const std::string& path) = 0;
    // The handle loaded under `name`, or the id-0 handle.
    virtual SoundHandle findSound(std::string_view name) const = 0;
    // Decoded length of one pass in milliseconds; 0 for silent and unknown handles.
    virtual double soundLengthMs(SoundHandle sound) const = 0;
    // Bytes of decoded sample data held for all loaded sounds.
    virtual std::size_t loadedSoundBytes() const = 0;

    // Starts a sound. Returns the channel it plays on, or kNoChannel when it was skipped
    // (no free channel left, or a channel number out of range), with one console line.
    // Naming a busy channel stops what plays there first (its callback says Stopped).
    int play(SoundHandle sound, const PlayOptions& options = {});
    int play(std::string_view name, const PlayOptions& options = {});

    virtual void stop(int channel) = 0;
    // Fades the channel to silence over `ms` and then stops it.
    virtual void fadeOut(int channel, double ms) = 0;
    virtual void pause(int channel) = 0;
    virtual void resume(int channel) = 0;
    virtual void setVolume(int channel, float volume) = 0;
    virtual float volume(int channel) const = 0;
    // True while a play occupies the channel (also while paused).
    virtual bool isPlaying(int channel) const = 0;
    virtual bool isPaused(int channel) const = 0;

    // --- music ---
    // Opens a track for streaming. Never fails: a broken track gets a handle that plays
    // silence (and finishes at once), after one console line.
    virtual MusicHandle loadMusic(const std::string& name, const std::string& path) = 0;
    // Releases a track, stopping it first when it is the one playing.
    virtual void freeMusic(MusicHandle track) = 0;
    virtual double musicLengthMs(MusicHandle track) const = 0;
    // Plays the track from its start, stopping the current music first (Stopped).
    virtual void playMusic(MusicHandle track, const MusicOptions& options = {}) = 0;
    virtual void stopMusic() = 0;
    virtual void fadeOutMusic(double ms) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
    virtual float musicVolume() const = 0;
    virtual bool isMusicPlaying() const = 0;

    // --- mix mode ---
    // Phones can let the app's sound mix with other apps' audio ("ambient"); a desktop
    // always mixes, so the request is kept and changes nothing.
    void setAmbientMix(bool on) { ambientMix_ = on; }
    bool ambientMix() const { return ambientMix_; }

    // --- frame ---
    // Delivers the completion callbacks of everything that ended since the last call, in
    // the order the plays ended. Call once per frame from the main thread.
    virtual void pump() = 0;

private:
    bool ambientMix_ = false;

protected:
    static float clampVolume(float v);
    // Whether the handle came from this device's loadSound.
    virtual bool knowsSound(SoundHandle sound) const = 0;
    // play() after the unknown-sound warning: unknown handles play silence here.
    virtual int start(SoundHandle sound, const PlayOptions& options) = 0;
};

} // namespace plat
