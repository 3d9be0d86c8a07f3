/*
 * Plays sound effects and streamed music through SDL_mixer and reports how each registered play
 * ended. A play goes into a slot before SDL_mixer starts it; the finished hook later empties that
 * slot and queues its callback, and pump() runs the queue. The slots, the current music and the
 * queue are shared with the audio thread under one mutex, while sounds, tracks and the decode
 * budget are used without it. Handles are 1-based positions in lists that only grow while the
 * device is open. A file that cannot be loaded still gets a handle, which plays silence.
 */
#include "platform/audio/sdl_mixer_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

#include "platform/storage/regular_file.h"

namespace plat {
namespace {

// SDL_mixer's finished-callbacks carry no user pointer, so they reach the open device
// through this one pointer (SDL_mixer itself allows only one open mixer).
std::atomic<SdlMixerDevice*> g_openDevice{nullptr};

// SDL_mixer passes its own 0-based channel number here. With no open device the event is dropped.
void SDLCALL channelFinished(int channel) {
    if (auto* d = g_openDevice.load()) d->onChannelFinished(channel);
}

void SDLCALL musicFinished() {
    if (auto* d = g_openDevice.load()) d->onMusicFinished();
}

// Rounds to the nearest of SDL_mixer's 0..128 steps, so 0.5 becomes 64 and 0.3 (38.4) becomes 38.
// Callers clamp the volume first.
int toMixVolume(float v) { return static_cast<int>(std::lround(v * MIX_MAX_VOLUME)); }

// Repeat counts beyond this are "forever" for any sound we ship; capping keeps the +1 of
// SDL_mixer's music count from overflowing.
constexpr int kMaxRepeats = 1'000'000;

// Any negative count means forever and becomes -1, the value SDL_mixer uses for that.
int clampRepeats(int loops) { return loops < 0 ? -1 : std::min(loops, kMaxRepeats); }

} // namespace

// Defined here because the header only forward-declares the SDL_mixer types.
void SdlMixerDevice::ChunkDeleter::operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
void SdlMixerDevice::MusicDeleter::operator()(_Mix_Music* m) const { Mix_FreeMusic(m); }

std::unique_ptr<SdlMixerDevice> SdlMixerDevice::open(const SdlMixerSpec& spec, std::string* why) {
    auto fail = [&](std::string reason) -> std::unique_ptr<SdlMixerDevice> {
        if (why) *why = std::move(reason);
        return nullptr;
    };
    // Checked before anything is started, so a refused second open leaves the running device
    // untouched.
    if (g_openDevice.load()) return fail("another audio device is open");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("SDL audio: ") + SDL_GetError());
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(std::clamp(spec.frequency, 8000, 96000), MIX_DEFAULT_FORMAT, 2, std::clamp(spec.chunkBytes, 256, 8192)) != 0) {
        // The message is copied before the teardown below, which undoes the start-up steps in
        // reverse.
        std::string reason = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(std::move(reason));
    }

    // SDL_mixer marks a paused channel with the tick count, so a pause in SDL's very first
    // millisecond would not hold. Wait that millisecond out here.
    for (int i = 0; i < 5 && SDL_GetTicks64() == 0; ++i) SDL_Delay(1);

    std::unique_ptr<SdlMixerDevice> d(new SdlMixerDevice());
    d->decodedBudget_ = spec.decodedSoundsBytes;
    Uint16 format = 0;
    // The card may not grant exactly what was asked for, so lengths and the silence buffer are
    // worked out from the format really in use.
    Mix_QuerySpec(&d->frequency_, &format, &d->outChannels_);
    d->bytesPerSample_ = SDL_AUDIO_BITSIZE(format) / 8;
    // The slots are sized from the count SDL_mixer allocated, not from the one requested.
    d->channelCount_ = Mix_AllocateChannels(std::clamp(spec.channels, 1, 256));
    d->plays_.resize(static_cast<std::size_t>(d->channelCount_));
    d->playingChunks_.reserve(static_cast<std::size_t>(d->channelCount_));

    // 10 ms of silence stands in for every sound that failed to load.
    d->silenceSamples_.assign(static_cast<std::size_t>(d->frequency_ / 100 * d->outChannels_ * d->bytesPerSample_), 0);
    // Mix_QuickLoad_RAW does not copy the samples, so silenceSamples_ must stay unchanged for as
    // long as silence_ exists. At 44100 Hz, 16-bit stereo it holds 441 * 2 * 2 = 1764 bytes.
    d->silence_.reset(Mix_QuickLoad_RAW(d->silenceSamples_.data(), static_cast<Uint32>(d->silenceSamples_.size())));

    // Published only once the slots exist, and before the hooks are set, so the first hook finds a
    // complete device.
    g_openDevice.store(d.get());
    Mix_ChannelFinished(channelFinished);
    Mix_HookMusicFinished(musicFinished);
    return d;
}

// The hooks are detached first, so the halts below queue nothing, and ends still waiting for
// pump() are dropped without their callbacks. Chunks and tracks are freed while the mixer is still
// open, and the audio subsystem goes last.
SdlMixerDevice::~SdlMixerDevice() {
    Mix_ChannelFinished(nullptr);
    Mix_HookMusicFinished(nullptr);
    g_openDevice.store(nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    sounds_.clear();
    tracks_.clear();
    silence_.reset();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Channels 1..count are left out when start() picks a channel itself, but can still be asked for
// by number. The count is clamped, and the value in force is returned.
int SdlMixerDevice::reserveChannels(int count) {
    reserved_ = std::clamp(count, 0, channelCount_);
    Mix_ReserveChannels(reserved_);
    return reserved_;
}

// Bytes to frames to milliseconds: 176400 bytes of 16-bit stereo at 44100 Hz are 44100 frames, so
// 1000 ms.
double SdlMixerDevice::chunkMs(const Mix_Chunk& chunk) const {
    const int frameBytes = outChannels_ * bytesPerSample_;
    if (frameBytes <= 0 || frequency_ <= 0) return 0;
    return static_cast<double>(chunk.alen) / frameBytes * 1000.0 / frequency_;
}

// Loading the same name from the same path again returns the existing handle. The same name with
// another path adds a new sound and points the name at it, while handles to the earlier sound keep
// working.
SoundHandle SdlMixerDevice::loadSound(const std::string& name, const std::string& path) {
    if (const auto it = soundNames_.find(name); it != soundNames_.end() && sounds_[static_cast<std::size_t>(it->second - 1)].path == path)
        return SoundHandle{it->second};

    Sound sound{name, path, {}, nullptr, 0, 0};
    if (checkRegularFile(path, file_limits::sound, stderrSink()) != FileProblem::None) {
        // Sets the reason that the message further down prints through SDL_GetError().
        SDL_SetError("not a sound file the game opens");
    } else if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) {
        const Sint64 size = SDL_RWsize(rw);
        if (size <= 0) {
            SDL_SetError("empty file");
        } else {
            sound.file.resize(static_cast<std::size_t>(size));
            if (SDL_RWread(rw, sound.file.data(), 1, sound.file.size()) != sound.file.size()) sound.file.clear();
        }
        SDL_RWclose(rw);
    }
    // Decoded once here for its length and to know it plays.
    if (!sound.file.empty()) decode(sound);
    if (sound.chunk) {
        sound.lengthMs = chunkMs(*sound.chunk);
    } else {
        sound.file.clear();
        std::fprintf(stderr, "audio: cannot load sound \"%s\" from %s (%s), it will play silence\n", name.c_str(), path.c_str(),
                     SDL_GetError());
    }
    // Growing the list moves the Sound objects but not the chunks they own, so channels that are
    // playing keep valid pointers.
    sounds_.push_back(std::move(sound));
    // A sound that was never played has lastPlayed 0, so a freshly loaded one is among the first
    // to lose its decoded form when the budget is exceeded. Its file bytes and length stay.
    keepDecodedWithinBudget(nullptr);
    const int id = static_cast<int>(sounds_.size());
    soundNames_[name] = id;
    return SoundHandle{id};
}

SoundHandle SdlMixerDevice::findSound(std::string_view name) const {
    const auto it = soundNames_.find(name);
    return it == soundNames_.end() ? SoundHandle{} : SoundHandle{it->second};
}

bool SdlMixerDevice::knowsSound(SoundHandle sound) const {
    return sound.id >= 1 && sound.id <= static_cast<int>(sounds_.size());
}

double SdlMixerDevice::soundLengthMs(SoundHandle sound) const {
    return knowsSound(sound) ? sounds_[static_cast<std::size_t>(sound.id - 1)].lengthMs : 0.0;
}

std::size_t SdlMixerDevice::decodedSoundBytes() const {
    std::size_t total = 0;
    for (const auto& s : sounds_)
        if (s.chunk) total += s.chunk->alen;
    return total;
}

// Counts the file bytes as well as the decoded chunks, since a decoded sound keeps its file for
// decoding again later.
std::size_t SdlMixerDevice::loadedSoundBytes() const {
    std::size_t total = decodedSoundBytes();
    for (const auto& s : sounds_) total += s.file.size();
    return total;
}

std::string SdlMixerDevice::soundName(SoundHandle sound) const {
    return knowsSound(sound) ? sounds_[static_cast<std::size_t>(sound.id - 1)].name : std::string("(unknown)");
}

// The final 1 lets SDL_mixer close the reader. The reader only borrows the file bytes, which must
// stay in place during the call.
void SdlMixerDevice::decode(Sound& sound) {
    sound.chunk.reset(Mix_LoadWAV_RW(SDL_RWFromConstMem(sound.file.data(), static_cast<int>(sound.file.size())), 1));
}

// Returns the shared silence for an unknown handle or a sound without usable data, so start() has
// a chunk to play in those cases too.
Mix_Chunk* SdlMixerDevice::chunkToPlay(SoundHandle sound) {
    if (!knowsSound(sound)) return silence_.get();
    Sound& s = sounds_[static_cast<std::size_t>(sound.id - 1)];
    // Counts up before storing, so the first play gets 1 and ranks above sounds never played,
    // which hold 0.
    s.lastPlayed = ++playCount_;
    if (!s.chunk && !s.file.empty()) {
        decode(s);
        if (!s.chunk) {
            std::fprintf(stderr, "audio: cannot decode sound \"%s\" again (%s), it will play silence\n", s.name.c_str(),
                         Mix_GetError());
            // Without its bytes the sound goes straight to silence from now on, instead of failing
            // and printing at every play.
            s.file.clear();
        }
    }
    Mix_Chunk* c = s.chunk ? s.chunk.get() : silence_.get();
    // The chunk is not on a channel yet, so it is passed along to keep it from being freed before
    // it starts.
    keepDecodedWithinBudget(c);
    return c;
}

// Frees idle chunks, least recently played first, until the total fits. With a 3 MB budget and 4
// MB decoded, dropping an idle 1.5 MB chunk leaves 2.5 MB and ends the loop. Chunks in use are
// passed over because Mix_FreeChunk would cut off the channels playing them; the total can
// therefore stay above the budget. Paused channels count as playing.
void SdlMixerDevice::keepDecodedWithinBudget(const Mix_Chunk* playing) {
    if (decodedSoundBytes() <= decodedBudget_) return;
    playingChunks_.clear();  // reserved at open: nothing allocated here
    for (int ch = 0; ch < channelCount_; ++ch)
        if (Mix_Playing(ch))
            if (Mix_Chunk* c = Mix_GetChunk(ch)) playingChunks_.push_back(c);
    auto inUse = [&](const Mix_Chunk* c) {
        return c == playing || std::find(playingChunks_.begin(), playingChunks_.end(), c) != playingChunks_.end();
    };
    for (;;) {
        if (decodedSoundBytes() <= decodedBudget_) return;
        Sound* oldest = nullptr;
        for (auto& s : sounds_)
            if (s.chunk && !inUse(s.chunk.get()) && (!oldest || s.lastPlayed < oldest->lastPlayed)) oldest = &s;
        if (!oldest) return;  // all playing: kept until some are not
        oldest->chunk.reset();
    }
}

int SdlMixerDevice::start(SoundHandle sound, const PlayOptions& options) {
    int channel = options.channel;
    if (channel != kNoChannel && !validChannel(channel)) {
        std::fprintf(stderr, "audio: no channel %d for \"%s\", skipped\n", channel, soundName(sound).c_str());
        return kNoChannel;
    }
    // The halt runs onChannelFinished() before it returns, and that empties the slot. Done after
    // registering, it would end the new play instead of the old one.
    if (channel != kNoChannel) stop(channel); // its end is queued before the new play is registered

    ChannelPlay play{sound, false, options.onComplete};
    {
        std::lock_guard lock(mutex_);
        if (channel == kNoChannel) {
            for (int c = reserved_ + 1; c <= channelCount_; ++c) {
                if (!plays_[static_cast<std::size_t>(c - 1)] && !Mix_Playing(c - 1)) {
                    channel = c;
                    break;
                }
            }
        }
        // Registered before SDL_mixer starts the sound, so that even an immediate end finds its
        // slot.
        if (channel != kNoChannel) plays_[static_cast<std::size_t>(channel - 1)] = std::move(play);
    }
    if (channel == kNoChannel) {
        std::fprintf(stderr, "audio: no free channel for \"%s\", skipped\n", soundName(sound).c_str());
        return kNoChannel;
    }

    const int sdl = channel - 1;
    // Without a volume option the channel keeps the volume it last had.
    if (options.volume) Mix_Volume(sdl, toMixVolume(clampVolume(*options.volume)));
    const int loops = clampRepeats(options.loops);
    Mix_Chunk* chunk = chunkToPlay(sound);
    const int got = options.fadeInMs > 0 ? Mix_FadeInChannel(sdl, chunk, loops, static_cast<int>(options.fadeInMs))
                                         : Mix_PlayChannel(sdl, chunk, loops);
    if (got < 0) {
        std::fprintf(stderr, "audio: cannot play \"%s\" (%s), skipped\n", soundName(sound).c_str(), Mix_GetError());
        // The slot is given back without queueing an end, so onComplete is not called for a play
        // that never started; the caller sees kNoChannel.
        std::lock_guard lock(mutex_);
        plays_[static_cast<std::size_t>(sdl)].reset();
        return kNoChannel;
    }
    return channel;
}

// Must run before the halt or fade, because onChannelFinished() reads the flag to choose between
// Stopped and Finished. The lock is released on return, so the hook can take it during the halt.
// Empty slots are passed over.
void SdlMixerDevice::markStopping(int channel) {
    std::lock_guard lock(mutex_);
    auto mark = [&](int c) {
        if (auto& p = plays_[static_cast<std::size_t>(c - 1)]) p->stopRequested = true;
    };
    if (channel == kAllChannels)
        for (int c = 1; c <= channelCount_; ++c) mark(c);
    else
        mark(channel);
}

void SdlMixerDevice::stop(int channel) {
    if (channel != kAllChannels && !validChannel(channel)) return;
    markStopping(channel);
    Mix_HaltChannel(channel == kAllChannels ? -1 : channel - 1);
}

// The play counts as stopped from the moment the fade begins, even if the sound runs out by itself
// before the fade is over.
void SdlMixerDevice::fadeOut(int channel, double ms) {
    if (channel != kAllChannels && !validChannel(channel)) return;
    // Written as a negation so that NaN also lands here, as an immediate stop.
    if (!(ms > 0)) {
        stop(channel);
        return;
    }
    markStopping(channel);
    // The cap of 3.6e6 ms, one hour, keeps huge or infinite values within int range.
    Mix_FadeOutChannel(channel == kAllChannels ? -1 : channel - 1, static_cast<int>(std::min(ms, 3.6e6)));
}

void SdlMixerDevice::pause(int channel) {
    if (channel == kAllChannels || validChannel(channel)) Mix_Pause(channel == kAllChannels ? -1 : channel - 1);
}

void SdlMixerDevice::resume(int channel) {
    if (channel == kAllChannels || validChannel(channel)) Mix_Resume(channel == kAllChannels ? -1 : channel - 1);
}

void SdlMixerDevice::setVolume(int channel, float volume) {
    if (channel == kAllChannels || validChannel(channel))
        Mix_Volume(channel == kAllChannels ? -1 : channel - 1, toMixVolume(clampVolume(volume)));
}

float SdlMixerDevice::volume(int channel) const {
    // Passing -1 reads the volume without changing it. Rounding shows on the way back: 0.3 is
    // stored as 38 and read as 0.296875.
    return validChannel(channel) ? static_cast<float>(Mix_Volume(channel - 1, -1)) / MIX_MAX_VOLUME : 0.0f;
}

// A paused channel still counts as playing.
bool SdlMixerDevice::isPlaying(int channel) const { return validChannel(channel) && Mix_Playing(channel - 1) != 0; }
bool SdlMixerDevice::isPaused(int channel) const { return validChannel(channel) && Mix_Paused(channel - 1) != 0; }

// May run on the audio thread, so the callback is only moved into the queue here and called later
// by pump(). The slot is emptied either way; a play without a callback leaves nothing in the
// queue.
void SdlMixerDevice::onChannelFinished(int sdlChannel) {
    std::lock_guard lock(mutex_);
    if (sdlChannel < 0 || sdlChannel >= channelCount_) return;
    auto& slot = plays_[static_cast<std::size_t>(sdlChannel)];
    if (!slot) return;
    if (slot->onComplete) {
        PlayEnd end{sdlChannel + 1, slot->sound, slot->stopRequested ? EndReason::Stopped : EndReason::Finished};
        ended_.push_back([cb = std::move(slot->onComplete), end] { cb(end); });
    }
    slot.reset();
}

// --- music ---

MusicHandle SdlMixerDevice::loadMusic(const std::string& name, const std::string& path) {
    Track track{name, nullptr, 0};
    if (checkRegularFile(path, file_limits::sound, stderrSink()) == FileProblem::None)
        track.music.reset(Mix_LoadMUS(path.c_str()));
    if (track.music) {
        // Mix_MusicDuration returns a negative value when it cannot tell the length, which becomes
        // 0 here.
        track.lengthMs = std::max(0.0, Mix_MusicDuration(track.music.get()) * 1000.0);
    } else {
        std::fprintf(stderr, "audio: cannot open music \"%s\" from %s (%s), it will play silence\n", name.c_str(), path.c_str(),
                     Mix_GetError());
    }
    tracks_.push_back(std::move(track));
    return MusicHandle{static_cast<int>(tracks_.size())};
}

// Null for an unknown handle, a track that failed to open and one that was freed, so callers treat
// all three alike.
_Mix_Music* SdlMixerDevice::musicFor(MusicHandle track) const {
    if (track.id < 1 || track.id > static_cast<int>(tracks_.size())) return nullptr;
    return tracks_[static_cast<std::size_t>(track.id - 1)].music.get();
}

double SdlMixerDevice::musicLengthMs(MusicHandle track) const {
    return musicFor(track) ? tracks_[static_cast<std::size_t>(track.id - 1)].lengthMs : 0.0;
}

// The list entry stays and only its music goes, so the ids of other tracks do not shift. A current
// track is stopped first, which queues its end as Stopped; the lock is released before that
// because stopMusic() takes it again.
void SdlMixerDevice::freeMusic(MusicHandle track) {
    if (!musicFor(track)) return;
    bool current = false;
    {
        std::lock_guard lock(mutex_);
        current = music_ && music_->track == track;
    }
    if (current) stopMusic();
    tracks_[static_cast<std::size_t>(track.id - 1)].music.reset();
}

void SdlMixerDevice::playMusic(MusicHandle track, const MusicOptions& options) {
    // Queues the end of the previous music before music_ is overwritten, so its callback is not
    // lost.
    stopMusic();
    _Mix_Music* music = musicFor(track);
    {
        std::lock_guard lock(mutex_);
        music_ = MusicPlay{track, false, options.onComplete};
    }
    if (!music) {
        std::fprintf(stderr, "audio: music handle %d is not open, playing silence\n", track.id);
        // Silence ends at once, even with endless loops: the end is queued as Finished and
        // delivered by pump().
        onMusicFinished();
        return;
    }
    const int repeats = clampRepeats(options.loops);
    // For example, loops 0 gives 1 play, loops 2 gives 3, and -1 stays endless.
    const int plays = repeats < 0 ? -1 : repeats + 1; // SDL_mixer counts plays, not repeats
    const int rc = options.fadeInMs > 0 ? Mix_FadeInMusic(music, plays, static_cast<int>(options.fadeInMs)) : Mix_PlayMusic(music, plays);
    if (rc != 0) {
        std::fprintf(stderr, "audio: cannot play music %d (%s)\n", track.id, Mix_GetError());
        std::lock_guard lock(mutex_);
        // As with a sound that cannot start, onComplete is dropped without being called.
        music_.reset();
    }
}

// If the halt already ran the hook, music_ is empty by the time of the direct onMusicFinished()
// call, which then does nothing. The end is therefore queued once, whichever way it comes.
void SdlMixerDevice::stopMusic() {
    {
        std::lock_guard lock(mutex_);
        if (music_) music_->stopRequested = true;
    }
    Mix_HaltMusic();
    // A silent track never reached SDL_mixer, so no hook comes for it.
    onMusicFinished();
}

void SdlMixerDevice::fadeOutMusic(double ms) {
    if (!(ms > 0)) {
        stopMusic();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        if (music_) music_->stopRequested = true;
    }
    // Mix_FadeOutMusic returns 0 when there was nothing to fade; stopMusic() then clears any play
    // still registered.
    if (!Mix_FadeOutMusic(static_cast<int>(std::min(ms, 3.6e6)))) stopMusic();
}

void SdlMixerDevice::pauseMusic() { Mix_PauseMusic(); }
void SdlMixerDevice::resumeMusic() { Mix_ResumeMusic(); }
void SdlMixerDevice::setMusicVolume(float volume) { Mix_VolumeMusic(toMixVolume(clampVolume(volume))); }
float SdlMixerDevice::musicVolume() const { return static_cast<float>(Mix_VolumeMusic(-1)) / MIX_MAX_VOLUME; }
bool SdlMixerDevice::isMusicPlaying() const { return Mix_PlayingMusic() != 0; }

// Reached both from SDL_mixer's hook and directly from playMusic() and stopMusic(). Clearing
// music_ makes a second call for the same play harmless.
void SdlMixerDevice::onMusicFinished() {
    std::lock_guard lock(mutex_);
    if (!music_) return;
    if (music_->onComplete) {
        MusicEnd end{music_->track, music_->stopRequested ? EndReason::Stopped : EndReason::Finished};
        ended_.push_back([cb = std::move(music_->onComplete), end] { cb(end); });
    }
    music_.reset();
}

void SdlMixerDevice::pump() {
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard lock(mutex_);
        // The queue is taken out whole and the lock released before any callback runs, so
        // callbacks may start or stop sounds. Ends queued meanwhile wait for the next pump().
        ready.swap(ended_);
    }
    for (auto& deliver : ready) deliver();
    // Sounds kept decoded past the budget while they played go once they are done.
    keepDecodedWithinBudget(nullptr);
}

} // namespace plat
