/*
 * Plays no sound but keeps the timing of one that would: a play is a slot with an end time, worked
 * out from the measured file length and compared with the clock. Plays whose time is up are ended
 * by pump, or by settle when a new play wants the channel. Those ends and the stops go through
 * endChannel and endMusic, which free the slot, write the log and queue the callback in ended_ for
 * pump to deliver. Music follows the same scheme in a slot of its own, logged as channel 0.
 */
#include "platform/audio/null_audio_device.h"

#include "platform/audio/sound_length.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace plat {
namespace {

constexpr int kMaxChannels = 256;

nlohmann::json toJson(const AudioLogEntry& e) {
    nlohmann::json j;
    j["t"] = std::round(e.timeMs * 1000.0) / 1000.0;
    j["event"] = e.event;
    j["name"] = e.name;
    j["channel"] = e.channel;
    j["volume"] = e.volume;
    if (e.loops) j["loops"] = *e.loops;
    return j;
}

} // namespace

// Fewer than one channel becomes one. volumes_ takes its size from channels_, so channels_ has to
// be declared before it in the class.
NullAudioDevice::NullAudioDevice(const Clock& clock, int channels)
    : clock_(clock),
      channels_(static_cast<std::size_t>(std::clamp(channels, 1, kMaxChannels))),
      volumes_(channels_.size(), 1.0f) {}

NullAudioDevice::~NullAudioDevice() = default;

int NullAudioDevice::reserveChannels(int count) {
    reserved_ = std::clamp(count, 0, channelCount());
    return reserved_;
}

SoundHandle NullAudioDevice::loadSound(const std::string& name, const std::string& path) {
    // Ids are positions in sounds_ counted from 1. A name loaded from another path gets a new
    // entry and the old one stays, so handles given out earlier keep their sound.
    if (const auto it = soundNames_.find(name); it != soundNames_.end() && sounds_[static_cast<std::size_t>(it->second - 1)].path == path)
        return SoundHandle{it->second};

    Sound sound{name, path, 0};
    const auto measured = measureSoundFile(path);
    if (const auto* len = std::get_if<SoundLength>(&measured))
        sound.lengthMs = len->ms;
    else
        std::fprintf(stderr, "audio: cannot load sound \"%s\" from %s (%s), it will play silence\n", name.c_str(), path.c_str(),
                     std::get<std::string>(measured).c_str());
    sounds_.push_back(std::move(sound));
    const int id = static_cast<int>(sounds_.size());
    soundNames_[name] = id;
    record(now(), "load", name, 0, 0);
    return SoundHandle{id};
}

SoundHandle NullAudioDevice::findSound(std::string_view name) const {
    const auto it = soundNames_.find(name);
    return it == soundNames_.end() ? SoundHandle{} : SoundHandle{it->second};
}

bool NullAudioDevice::knowsSound(SoundHandle sound) const {
    return sound.id >= 1 && sound.id <= static_cast<int>(sounds_.size());
}

double NullAudioDevice::soundLengthMs(SoundHandle sound) const {
    return knowsSound(sound) ? sounds_[static_cast<std::size_t>(sound.id - 1)].lengthMs : 0.0;
}

std::string NullAudioDevice::soundName(SoundHandle sound) const {
    return knowsSound(sound) ? sounds_[static_cast<std::size_t>(sound.id - 1)].name : std::string("(unknown)");
}

// A start at 1000, a length of 250 and 2 extra repeats end at 1750. Adding in double keeps the
// largest int from overflowing at + 1.
double NullAudioDevice::endOf(double startMs, double lengthMs, int loops) {
    if (loops < 0) return kNever;
    return startMs + lengthMs * (static_cast<double>(loops) + 1.0);
}

int NullAudioDevice::start(SoundHandle sound, const PlayOptions& options) {
    const std::string name = soundName(sound);
    int channel = options.channel;
    if (channel == kNoChannel) {
        for (int c = reserved_ + 1; c <= channelCount(); ++c) {
            // Without this, a channel whose sound ran out since the last pump would look busy.
            settle(c);
            if (!channels_[static_cast<std::size_t>(c - 1)]) {
                channel = c;
                break;
            }
        }
        if (channel == kNoChannel) {
            std::fprintf(stderr, "audio: no free channel for \"%s\", skipped\n", name.c_str());
            record(now(), "skip", name, 0, 0);
            return kNoChannel;
        }
    } else if (!validChannel(channel)) {
        std::fprintf(stderr, "audio: no channel %d for \"%s\", skipped\n", channel, name.c_str());
        record(now(), "skip", name, channel, 0);
        return kNoChannel;
    } else {
        // Settling first lets a sound that already ran out end as Finished at its own time; stop
        // then meets only one that is still running or paused.
        settle(channel);
        if (channels_[static_cast<std::size_t>(channel - 1)]) stop(channel);
    }

    auto& slot = channels_[static_cast<std::size_t>(channel - 1)];
    // Set after the stop above, so the old play is logged with the volume it had.
    if (options.volume) volumes_[static_cast<std::size_t>(channel - 1)] = clampVolume(*options.volume);
    ChannelPlay p;
    p.sound = sound;
    p.endMs = endOf(now(), soundLengthMs(sound), options.loops);
    // Breaks ties in pump: of two plays with the same end time, the one started earlier ends
    // first.
    p.seq = nextSeq_++;
    p.onComplete = options.onComplete;
    slot = std::move(p);
    record(now(), "play", name, channel, volumes_[static_cast<std::size_t>(channel - 1)], options.loops);
    return channel;
}

// With kAllChannels f is called for idle channels too, so it has to cope with an empty slot.
template <class F> void NullAudioDevice::forChannels(int channel, const char* what, F&& f) {
    if (channel == kAllChannels) {
        for (int c = 1; c <= channelCount(); ++c) f(c);
    } else if (validChannel(channel)) {
        f(channel);
    } else {
        std::fprintf(stderr, "audio: %s on channel %d, which does not exist\n", what, channel);
    }
}

void NullAudioDevice::endChannel(int channel, EndReason reason, double atMs) {
    auto& slot = channels_[static_cast<std::size_t>(channel - 1)];
    if (!slot) return;
    ChannelPlay p = std::move(*slot);
    slot.reset();
    // A fade that runs out arrives here as Finished, from pump or settle, and is turned into a
    // stop.
    if (p.fading) reason = EndReason::Stopped;
    record(atMs, reason == EndReason::Finished ? "end" : "stop", soundName(p.sound), channel,
           volumes_[static_cast<std::size_t>(channel - 1)]);
    if (p.onComplete) {
        PlayEnd end{channel, p.sound, reason};
        // The queued call carries its own copy of the end data, as the slot may hold another play
        // by the time pump delivers it.
        ended_.push_back({atMs, p.seq, [cb = std::move(p.onComplete), end] { cb(end); }});
    }
}

void NullAudioDevice::settle(int channel) {
    // A play whose time is up frees its channel at once, as on a sound card; its callback
    // still waits for pump().
    const auto& slot = channels_[static_cast<std::size_t>(channel - 1)];
    // The end is dated endMs, not now: due at 1750 and noticed at 1800, it is logged at 1750. A
    // paused play is left alone, because its endMs does not include the pause yet.
    if (slot && !slot->pausedAtMs && slot->endMs <= now()) endChannel(channel, EndReason::Finished, slot->endMs);
}

void NullAudioDevice::stop(int channel) {
    forChannels(channel, "stop", [&](int c) { endChannel(c, EndReason::Stopped, now()); });
}

void NullAudioDevice::fadeOut(int channel, double ms) {
    forChannels(channel, "fadeOut", [&](int c) {
        auto& slot = channels_[static_cast<std::size_t>(c - 1)];
        if (!slot) return;
        // Written this way round so that NaN stops the play at once too.
        if (!(ms > 0)) {
            endChannel(c, EndReason::Stopped, now());
            return;
        }
        record(now(), "fadeout", soundName(slot->sound), c, volumes_[static_cast<std::size_t>(c - 1)]);
        // The play keeps its channel until the fade is over, then ends as stopped.
        const double fadeEnd = (slot->pausedAtMs ? *slot->pausedAtMs : now()) + ms;
        // A fade can only bring the end forward: due at 1750 and faded at 1600 over 500, it still
        // ends at 1750. For a paused play the fade counts from the pause, since resume adds the
        // gap: paused at 1000, a fade of 300 gives 1300, and a resume at 2000 makes it 2300.
        slot->endMs = std::min(slot->endMs, fadeEnd);
        slot->fading = true;
    });
}

void NullAudioDevice::pause(int channel) {
    forChannels(channel, "pause", [&](int c) {
        auto& slot = channels_[static_cast<std::size_t>(c - 1)];
        // A play whose time is up is left for pump to finish; pausing it would hold its channel.
        if (!slot || slot->pausedAtMs || slot->endMs <= now()) return;
        slot->pausedAtMs = now();
        record(now(), "pause", soundName(slot->sound), c, volumes_[static_cast<std::size_t>(c - 1)]);
    });
}

void NullAudioDevice::resume(int channel) {
    forChannels(channel, "resume", [&](int c) {
        auto& slot = channels_[static_cast<std::size_t>(c - 1)];
        if (!slot || !slot->pausedAtMs) return;
        // Pushes the end back by the time spent paused: paused at 1000 and resumed at 1600, an end
        // at 1750 becomes 2350.
        slot->endMs += now() - *slot->pausedAtMs;
        slot->pausedAtMs.reset();
        record(now(), "resume", soundName(slot->sound), c, volumes_[static_cast<std::size_t>(c - 1)]);
    });
}

void NullAudioDevice::setVolume(int channel, float volume) {
    const float v = clampVolume(volume);
    forChannels(channel, "setVolume", [&](int c) {
        volumes_[static_cast<std::size_t>(c - 1)] = v;
        const auto& slot = channels_[static_cast<std::size_t>(c - 1)];
        record(now(), "volume", slot ? soundName(slot->sound) : std::string(), c, v);
    });
}

float NullAudioDevice::volume(int channel) const {
    return validChannel(channel) ? volumes_[static_cast<std::size_t>(channel - 1)] : 0.0f;
}

bool NullAudioDevice::isPlaying(int channel) const {
    if (!validChannel(channel)) return false;
    const auto& slot = channels_[static_cast<std::size_t>(channel - 1)];
    // Compares with the clock itself, so it turns false when the time is up, even before pump has
    // emptied the slot.
    return slot && (slot->pausedAtMs || slot->endMs > now());
}

bool NullAudioDevice::isPaused(int channel) const {
    if (!validChannel(channel)) return false;
    const auto& slot = channels_[static_cast<std::size_t>(channel - 1)];
    return slot && slot->pausedAtMs.has_value();
}

// --- music ---

MusicHandle NullAudioDevice::loadMusic(const std::string& name, const std::string& path) {
    // Unlike in loadSound, the same name and path loaded twice give two tracks with separate
    // handles, each freed on its own.
    Track track{name, path, 0, true};
    const auto measured = measureSoundFile(path);
    if (const auto* len = std::get_if<SoundLength>(&measured))
        track.lengthMs = len->ms;
    else
        std::fprintf(stderr, "audio: cannot open music \"%s\" from %s (%s), it will play silence\n", name.c_str(), path.c_str(),
                     std::get<std::string>(measured).c_str());
    tracks_.push_back(std::move(track));
    record(now(), "music_load", name, 0, musicVolume_);
    return MusicHandle{static_cast<int>(tracks_.size())};
}

std::string NullAudioDevice::trackName(MusicHandle track) const {
    if (track.id < 1 || track.id > static_cast<int>(tracks_.size())) return "(unknown)";
    return tracks_[static_cast<std::size_t>(track.id - 1)].name;
}

double NullAudioDevice::musicLengthMs(MusicHandle track) const {
    if (track.id < 1 || track.id > static_cast<int>(tracks_.size())) return 0;
    const Track& t = tracks_[static_cast<std::size_t>(track.id - 1)];
    return t.open ? t.lengthMs : 0;
}

void NullAudioDevice::freeMusic(MusicHandle track) {
    if (track.id < 1 || track.id > static_cast<int>(tracks_.size())) return;
    // Without the stop, the play would run on to its old end time with the track closed.
    if (music_ && music_->track == track) stopMusic();
    // Closed but not erased: ids are positions in tracks_, and the later ones would shift.
    tracks_[static_cast<std::size_t>(track.id - 1)].open = false;
}

void NullAudioDevice::playMusic(MusicHandle track, const MusicOptions& options) {
    stopMusic();
    const bool known = track.id >= 1 && track.id <= static_cast<int>(tracks_.size());
    if (!known || !tracks_[static_cast<std::size_t>(track.id - 1)].open)
        std::fprintf(stderr, "audio: music handle %d is not open, playing silence\n", track.id);
    MusicPlay p;
    p.track = track;
    // A track that cannot be heard ends at once, even when asked to loop.
    const double length = musicLengthMs(track);
    // endOf would give a silent track no end at all when the loop count is negative. Even a play
    // that is over at once goes into music_, and the next pump ends it and queues its callback.
    p.endMs = length > 0 ? endOf(now(), length, options.loops) : now();
    p.seq = nextSeq_++;
    p.onComplete = options.onComplete;
    music_ = std::move(p);
    record(now(), "music_play", trackName(track), 0, musicVolume_, options.loops);
}

void NullAudioDevice::endMusic(EndReason reason, double atMs) {
    if (!music_) return;
    MusicPlay p = std::move(*music_);
    music_.reset();
    if (p.fading) reason = EndReason::Stopped;
    record(atMs, reason == EndReason::Finished ? "music_end" : "music_stop", trackName(p.track), 0, musicVolume_);
    if (p.onComplete) {
        MusicEnd end{p.track, reason};
        ended_.push_back({atMs, p.seq, [cb = std::move(p.onComplete), end] { cb(end); }});
    }
}

void NullAudioDevice::stopMusic() { endMusic(EndReason::Stopped, now()); }

void NullAudioDevice::fadeOutMusic(double ms) {
    if (!music_) return;
    if (!(ms > 0)) {
        stopMusic();
        return;
    }
    record(now(), "music_fadeout", trackName(music_->track), 0, musicVolume_);
    const double fadeEnd = (music_->pausedAtMs ? *music_->pausedAtMs : now()) + ms;
    // Same sums as in fadeOut: no later than the natural end, and counted from the pause if there
    // is one.
    music_->endMs = std::min(music_->endMs, fadeEnd);
    music_->fading = true;
}

void NullAudioDevice::pauseMusic() {
    if (!music_ || music_->pausedAtMs || music_->endMs <= now()) return;
    music_->pausedAtMs = now();
    record(now(), "music_pause", trackName(music_->track), 0, musicVolume_);
}

void NullAudioDevice::resumeMusic() {
    if (!music_ || !music_->pausedAtMs) return;
    music_->endMs += now() - *music_->pausedAtMs;
    music_->pausedAtMs.reset();
    record(now(), "music_resume", trackName(music_->track), 0, musicVolume_);
}

void NullAudioDevice::setMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    record(now(), "music_volume", music_ ? trackName(music_->track) : std::string(), 0, musicVolume_);
}

bool NullAudioDevice::isMusicPlaying() const { return music_ && (music_->pausedAtMs || music_->endMs > now()); }

// --- frame ---

void NullAudioDevice::pump() {
    const double t = now();
    // Plays that ran out, oldest end first, so the log and the callbacks keep their order.
    auto& due = due_;
    due.clear();
    for (int c = 1; c <= channelCount(); ++c) {
        const auto& slot = channels_[static_cast<std::size_t>(c - 1)];
        if (slot && !slot->pausedAtMs && slot->endMs <= t) due.push_back({slot->endMs, slot->seq, c});
    }
    // Channel 0 stands for the music here, as real channels start at 1.
    if (music_ && !music_->pausedAtMs && music_->endMs <= t) due.push_back({music_->endMs, music_->seq, 0});
    std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return std::tie(a.endMs, a.seq) < std::tie(b.endMs, b.seq); });
    for (const Due& d : due) {
        if (d.channel == 0)
            endMusic(EndReason::Finished, d.endMs);
        else
            endChannel(d.channel, EndReason::Finished, d.endMs);
    }

    // Callbacks may start or stop sounds, which queues more ends: those wait for the next pump.
    if (ended_.empty()) return;
    // The queue is swapped out before delivery: a callback that ends a play pushes onto ended_,
    // which must not be the vector being walked. delivering_ lends its storage, so the two buffers
    // trade places from one pump to the next.
    std::vector<Ended> ready = std::move(delivering_);
    ready.clear();
    ready.swap(ended_);
    // Stable by end time, in place (std::stable_sort would take a buffer).
    for (auto it = ready.begin(); it != ready.end(); ++it)
        std::rotate(std::upper_bound(ready.begin(), it, *it, [](const Ended& a, const Ended& b) { return a.timeMs < b.timeMs; }), it,
                    it + 1);
    for (auto& e : ready) e.deliver();
    ready.clear();
    delivering_ = std::move(ready);
}

// --- log ---

void NullAudioDevice::record(double atMs, std::string event, std::string name, int channel, float volume,
                             std::optional<int> loops) {
    log_.push_back(AudioLogEntry{atMs, std::move(event), std::move(name), channel, volume, loops});
    if (logFile_) {
        *logFile_ << toJson(log_.back()).dump() << '\n';
        // Flushed per entry, so the file is current even if the process ends abruptly.
        logFile_->flush();
    }
}

bool NullAudioDevice::setLogFile(const std::string& path) {
    auto file = std::make_unique<std::ofstream>(path, std::ios::trunc);
    if (!*file) {
        std::fprintf(stderr, "audio: cannot write the audio log to %s\n", path.c_str());
        return false;
    }
    // Events from before the file was set are written first, so it starts with the full history.
    for (const auto& e : log_) *file << toJson(e).dump() << '\n';
    file->flush();
    // Replaced only once the new file is open and filled; a path that cannot be opened leaves an
    // earlier log file in use.
    logFile_ = std::move(file);
    return true;
}

} // namespace plat
