/*
 * Plays animations on numbered tracks, with queues and crossfades, and poses a skeleton from them.
 * setAnimation() and addAnimation() put entries on a track; update() moves time, starts queued
 * entries and reports completions; apply() then writes the pose, lower tracks first. A track's
 * slot owns the current entry, which owns the queue through next_ and the entries it fades from
 * through mixingFrom_, while mixingTo_ is a plain pointer back. Changes to these chains set
 * animationsChanged_, which makes the next apply() work out afresh how each timeline mixes. An
 * entry leaves a fade after it has been applied once at full fade.
 */
#include "platform/skeleton/animation_state.h"

#include <algorithm>
#include <cmath>

#include "platform/skeleton/skeleton.h"

namespace plat::skel {

namespace {
// Negative, infinite and NaN times become 0, so they cannot spread into track or mix times.
float sanitizeSeconds(float s) { return std::isfinite(s) && s > 0 ? s : 0.0f; }
} // namespace

void AnimationStateData::setDefaultMix(float seconds) { defaultMix_ = sanitizeSeconds(seconds); }

// Both names are looked up before anything is stored, so a failure leaves the table unchanged.
Status AnimationStateData::setMix(std::string_view from, std::string_view to, float seconds) {
    const Animation* a = data_->findAnimation(from);
    if (!a) return Status::failure("no animation named \"" + std::string(from) + "\"");
    const Animation* b = data_->findAnimation(to);
    if (!b) return Status::failure("no animation named \"" + std::string(to) + "\"");
    setMix(*a, *b, seconds);
    return {};
}

void AnimationStateData::setMix(const Animation& from, const Animation& to, float seconds) {
    // The key is an ordered pair: walk to run and run to walk are separate entries. Setting a pair
    // again overwrites it.
    mixes_[{&from, &to}] = sanitizeSeconds(seconds);
}

float AnimationStateData::getMix(const Animation* from, const Animation* to) const {
    // With no animation to fade from there is no fade.
    if (!from || !to) return 0;
    auto it = mixes_.find({from, to});
    return it == mixes_.end() ? defaultMix_ : it->second;
}

void TrackEntry::setMixDuration(float seconds) { mixDuration_ = sanitizeSeconds(seconds); }

float TrackEntry::animationTime() const {
    const float duration = animation_->duration();
    // At track time 5 a looped animation of 2 seconds is at 1; one that is not looped stays at 2
    // and holds its last pose.
    if (loop_) return duration > 0 ? static_cast<float>(std::fmod(trackTime_, static_cast<double>(duration))) : 0.0f;
    return static_cast<float>(std::min(trackTime_, static_cast<double>(duration)));
}

AnimationState::AnimationState(std::shared_ptr<const AnimationStateData> data) : data_(std::move(data)) {}

Result<TrackEntry*> AnimationState::checkTrack(int trackIndex, std::string_view name,
                                               const Animation*& animation) const {
    // Checked before callers resize tracks_, so the index cannot grow the vector past kMaxTracks.
    if (trackIndex < 0 || trackIndex >= kMaxTracks)
        return Result<TrackEntry*>::failure("track " + std::to_string(trackIndex) + " is out of range");
    animation = data_->skeletonData().findAnimation(name);
    if (!animation) return Result<TrackEntry*>::failure("no animation named \"" + std::string(name) + "\"");
    // Success carries a null pointer. Callers test the result for failure and take the animation
    // from the out parameter.
    return static_cast<TrackEntry*>(nullptr);
}

std::shared_ptr<TrackEntry> AnimationState::makeEntry(int trackIndex, const Animation& animation, bool loop,
                                                      const TrackEntry* last) const {
    auto entry = std::make_shared<TrackEntry>(animation, trackIndex, loop);
    entry->mixDuration_ = last ? data_->getMix(last->animation_, &animation) : 0.0f;
    return entry;
}

// Makes entry the current one and hangs the old one below it to fade out. The slot must already
// exist.
void AnimationState::setCurrent(int trackIndex, std::shared_ptr<TrackEntry> entry, bool interrupt) {
    auto& slot = tracks_[static_cast<size_t>(trackIndex)];
    std::shared_ptr<TrackEntry> from = std::move(slot);
    if (from) {
        // Whatever was queued behind the old entry is dropped. update() holds its own reference to
        // the entry it is starting, so that one survives this.
        from->next_.reset();
        entry->mixingFrom_ = from;
        from->mixingTo_ = entry.get();
        // A new fade starts at 0. If the old entry was itself 0.1 s into a 0.4 s fade, the factor
        // below is 0.25, so what lies beneath goes on at a quarter of its strength.
        entry->mixTime_ = 0;
        // Interrupting a crossfade halfway keeps the half-faded pose from snapping.
        if (interrupt && from->mixingFrom_ && from->mixDuration_ > 0)
            entry->interruptAlpha_ *= std::min(1.0f, from->mixTime_ / from->mixDuration_);
    }
    slot = std::move(entry);
    animationsChanged_ = true;
}

Result<TrackEntry*> AnimationState::setAnimation(int trackIndex, std::string_view name, bool loop) {
    const Animation* animation = nullptr;
    if (auto check = checkTrack(trackIndex, name, animation); !check) return check;
    if (tracks_.size() <= static_cast<size_t>(trackIndex)) tracks_.resize(static_cast<size_t>(trackIndex) + 1);
    auto& current = tracks_[static_cast<size_t>(trackIndex)];
    bool interrupt = true;
    if (current) {
        current->next_.reset();
        if (!current->applied_) {
            // Never shown: replace it outright and fade from what it was fading from.
            std::shared_ptr<TrackEntry> previous = current->mixingFrom_;
            // previous outlives the entry it pointed up to, so the pointer has to be cleared.
            // previous may be null, which leaves the track empty and the new entry without a fade.
            if (previous) previous->mixingTo_ = nullptr;
            current = std::move(previous);
            interrupt = false;
        }
    }
    // Made after the replacement above, so the mix time is that between the new animation and the
    // one really being faded from.
    auto entry = makeEntry(trackIndex, *animation, loop, current.get());
    TrackEntry* raw = entry.get();
    setCurrent(trackIndex, std::move(entry), interrupt);
    return raw;
}

Result<TrackEntry*> AnimationState::addAnimation(int trackIndex, std::string_view name, bool loop, float delay) {
    const Animation* animation = nullptr;
    if (auto check = checkTrack(trackIndex, name, animation); !check) return check;
    if (tracks_.size() <= static_cast<size_t>(trackIndex)) tracks_.resize(static_cast<size_t>(trackIndex) + 1);
    TrackEntry* last = tracks_[static_cast<size_t>(trackIndex)].get();
    while (last && last->next_) last = last->next_.get();

    auto entry = makeEntry(trackIndex, *animation, loop, last);
    TrackEntry* raw = entry.get();
    if (!last) {
        setCurrent(trackIndex, std::move(entry), true);
        // On an empty track the entry becomes current at once but waits: update() counts the delay
        // down and apply() skips it meanwhile.
        raw->delay_ = std::isfinite(delay) && delay > 0 ? delay : 0.0f;
        return raw;
    }
    // A queued delay is a point on the previous entry's track time, not a wait counted from now.
    double start = delay;
    // Zero, negative or non-finite means after the previous entry. With duration 2, a loop at
    // track time 5 ends its round at 2 * (1 + 2) = 6; without looping the start is 2, or the
    // present track time if that is already past.
    if (!std::isfinite(delay) || delay <= 0) {
        const double duration = last->animation_->duration();
        if (duration <= 0) start = last->trackTime_;
        else if (last->loop_) start = duration * (1 + std::floor(last->trackTime_ / duration));
        else start = std::max(duration, last->trackTime_);
    }
    entry->delay_ = start;
    last->next_ = std::move(entry);
    return raw;
}

// The pointer stays owned by the track, and is null for an empty track or an index out of range.
TrackEntry* AnimationState::getCurrent(int trackIndex) const {
    if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<size_t>(trackIndex)].get();
}

void AnimationState::clearTrack(int trackIndex) {
    if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= tracks_.size()) return;
    // Drops the queue and the fade with the entry. The skeleton is not touched here.
    tracks_[static_cast<size_t>(trackIndex)].reset();
    animationsChanged_ = true;
}

void AnimationState::clearTracks() {
    tracks_.clear();
    animationsChanged_ = true;
}

void AnimationState::advance(const std::shared_ptr<TrackEntry>& entry, double seconds) {
    const double before = entry->trackTime_;
    entry->trackTime_ += seconds;
    const double duration = entry->animation_->duration();
    int reports = 0;
    if (!entry->loop_) {
        if (!entry->completed_ && entry->trackTime_ >= duration) {
            // Set once, so an entry that does not loop reports one completion however long it
            // stays.
            entry->completed_ = true;
            reports = 1;
        }
    } else if (duration <= 0) {
        reports = seconds > 0 ? 1 : 0;
    } else {
        // Counts the loop ends crossed. With duration 1, going from 0.9 to 2.1 crosses 2; the
        // limit keeps a tiny duration from producing a flood of reports.
        const double ends = std::floor(entry->trackTime_ / duration) - std::floor(before / duration);
        reports = std::isfinite(ends) ? static_cast<int>(std::clamp(ends, 0.0, static_cast<double>(kMaxLoopReports)))
                                      : kMaxLoopReports;
    }
    // Held by shared pointer so a listener that clears the track cannot pull it away mid-report.
    for (int i = 0; i < reports; ++i) completions_.push_back(entry);
}

void AnimationState::updateMixingFrom(TrackEntry& to, float seconds) {
    std::shared_ptr<TrackEntry> from = to.mixingFrom_;
    if (!from) return;
    // Goes down the chain first, so the oldest fades are settled before this one is looked at.
    updateMixingFrom(*from, seconds);
    // Time alone is not enough: applyMixingFrom() must have run once at full mix, or the faded
    // animation's last traces would stay in the pose.
    if (to.mixTime_ >= to.mixDuration_ && from->fadedOut_) {
        // Fully faded out (and shown so once): drop it, keep what it faded from.
        to.mixingFrom_ = from->mixingFrom_;
        if (to.mixingFrom_) to.mixingFrom_->mixingTo_ = &to;
        // The factor belonged to what the dropped entry was fading from, which now hangs directly
        // below this one.
        to.interruptAlpha_ = from->interruptAlpha_;
        animationsChanged_ = true;
        return;
    }
    // The old animation keeps playing while it fades.
    advance(from, seconds);
    to.mixTime_ += seconds;
}

void AnimationState::update(float seconds) {
    // The cap bounds how far one call can move the tracks after a long pause.
    seconds = std::min(sanitizeSeconds(seconds), kMaxStep);
    for (size_t i = 0; i < tracks_.size(); ++i) {
        // A shared copy, because setCurrent() below replaces the slot while the entry is still in
        // use.
        std::shared_ptr<TrackEntry> current = tracks_[i];
        if (!current) continue;
        double step = seconds;
        if (current->delay_ > 0) {
            current->delay_ -= step;
            if (current->delay_ > 0) continue;
            // Time left over after the wait is played: a delay of 0.1 and a step of 0.25 leave
            // 0.15.
            step = -current->delay_;
            current->delay_ = 0;
        }
        updateMixingFrom(*current, static_cast<float>(step));
        advance(current, step);
        // Start what is queued once the entry before it has played its delay; a long
        // step may run through several queued entries.
        while (current->next_ && current->trackTime_ >= current->next_->delay_) {
            std::shared_ptr<TrackEntry> next = current->next_;
            // If the track is at 1.3 and the next entry was due at 1.0, that entry begins 0.3 s in
            // and its fade is 0.3 s old.
            const double overshoot = current->trackTime_ - next->delay_;
            // From here delay_ would mean a wait before starting, and apply() would skip the
            // entry.
            next->delay_ = 0;
            setCurrent(static_cast<int>(i), next, true);
            // Has to follow setCurrent(), which sets the mix time to 0.
            next->mixTime_ = static_cast<float>(overshoot);
            advance(next, overshoot);
            current = next;
        }
    }
    // Report after the tracks are consistent, so a listener may change them freely.
    if (completions_.empty()) return;
    std::vector<std::shared_ptr<TrackEntry>> reports;
    // Moved out first, since a listener that calls update() again would add to completions_ while
    // the loop is walking it.
    reports.swap(completions_);
    if (listener_)
        for (const auto& entry : reports) listener_->onComplete(entry->trackIndex_, *entry);
    reports.clear();
    if (completions_.empty()) completions_.swap(reports);  // the room stays for the next ones
}

void AnimationState::apply(Skeleton& skeleton) {
    // The modes must match the present chains before any timeline uses them.
    if (animationsChanged_) animationsChanged();
    for (size_t i = 0; i < tracks_.size(); ++i) {
        TrackEntry* current = tracks_[i].get();
        if (!current || current->delay_ > 0) continue;
        // The lowest track blends from the set-up pose where its keys have not begun.
        const MixBlend blend = i == 0 ? MixBlend::First : MixBlend::Replace;
        float mix = current->alpha;
        // The outgoing animations pose first, and this one is laid over them with the share
        // returned.
        if (current->mixingFrom_) mix *= applyMixingFrom(*current, skeleton, blend);
        const float time = current->animationTime();
        const auto& timelines = current->animation_->timelines();
        // At full strength on the lowest track the keyed values replace what is there, so the
        // modes make no difference.
        if (i == 0 && mix >= 1) {
            for (const auto& timeline : timelines) timeline->apply(skeleton, time, 1, blend, MixDirection::In);
        } else {
            for (size_t t = 0; t < timelines.size(); ++t) {
                // The first timeline to key a property starts from the set-up pose, which clears
                // what the last frame left; later ones build on the pose so far. A timeline
                // without a computed mode counts as later.
                const bool subsequent = t >= current->timelineMode_.size() ||
                                        current->timelineMode_[t] == TrackEntry::Mode::Subsequent;
                timelines[t]->apply(skeleton, time, mix, subsequent ? blend : MixBlend::Setup, MixDirection::In);
            }
        }
        // Tells setAnimation() that this entry has been seen and must be faded, not replaced
        // outright.
        current->applied_ = true;
    }
}

float AnimationState::applyMixingFrom(TrackEntry& to, Skeleton& skeleton, MixBlend blend) {
    TrackEntry& from = *to.mixingFrom_;
    // Oldest first, so that each newer animation mixes over the ones it replaced.
    if (from.mixingFrom_) applyMixingFrom(from, skeleton, blend);
    const float mix = to.mixDuration_ <= 0 ? 1.0f : std::min(1.0f, to.mixTime_ / to.mixDuration_);
    if (blend != MixBlend::First) blend = MixBlend::Replace;
    // With alpha 1, an interrupt factor of 0.25 and a mix of 0.4, a held timeline applies at 0.25
    // and a fading one at 0.15.
    const float alphaHold = from.alpha * to.interruptAlpha_;
    const float alphaMix = alphaHold * (1 - mix);
    const float time = from.animationTime();
    const auto& timelines = from.animation_->timelines();
    for (size_t t = 0; t < timelines.size(); ++t) {
        const Timeline& timeline = *timelines[t];
        const auto mode = t < from.timelineMode_.size() ? from.timelineMode_[t] : TrackEntry::Mode::First;
        MixBlend timelineBlend = MixBlend::Setup;
        float alpha = alphaMix;
        switch (mode) {
        case TrackEntry::Mode::Subsequent:
            // Attachments and draw order switch with the new animation, never half-way.
            if (timeline.type() == TimelineType::Attachment || timeline.type() == TimelineType::DrawOrder) continue;
            timelineBlend = blend;
            break;
        case TrackEntry::Mode::First: break;
        // Both animations key this property, so the old one stays at full strength under the new.
        // If it faded too, two equal values of 10 over a set-up of 0 would dip at half mix: 5
        // first, then 5 + 5 * 0.5 = 7.5.
        case TrackEntry::Mode::Hold: alpha = alphaHold; break;
        case TrackEntry::Mode::HoldMix: {
            const TrackEntry* hold = from.timelineHoldMix_[t];
            // Fades along with the entry found by computeHold(), the one that no longer keys the
            // property. When that entry has no fade time, the share drops to 0 at once.
            const float held = hold && hold->mixDuration_ > 0 ? hold->mixTime_ / hold->mixDuration_ : 1.0f;
            alpha = alphaHold * std::max(0.0f, 1 - held);
            break;
        }
        }
        timeline.apply(skeleton, time, alpha, timelineBlend, MixDirection::Out);
    }
    from.applied_ = true;
    // Lets updateMixingFrom() drop the entry at the next update.
    if (mix >= 1) from.fadedOut_ = true;
    return mix;
}

void AnimationState::animationsChanged() {
    animationsChanged_ = false;
    propertyIds_.clear();
    // Visits entries in the order apply() poses them: lower tracks first, and in a track from the
    // oldest fade up to the current entry. propertyIds_ is shared by the tracks, so a property
    // counts as first once in the whole pass.
    for (const auto& track : tracks_) {
        TrackEntry* entry = track.get();
        if (!entry) continue;
        while (entry->mixingFrom_) entry = entry->mixingFrom_.get();
        for (; entry; entry = entry->mixingTo_) computeHold(*entry);
    }
}

void AnimationState::computeHold(TrackEntry& entry) {
    // Decides, per timeline, whether it mixes from the set-up pose (first to key the
    // property), from the pose below it, or holds while the entry above fades in.
    const TrackEntry* to = entry.mixingTo_;
    const auto& timelines = entry.animation_->timelines();
    // Resized to this animation's timelines, and any hold pointers from an earlier chain are
    // cleared.
    entry.timelineMode_.assign(timelines.size(), TrackEntry::Mode::First);
    entry.timelineHoldMix_.assign(timelines.size(), nullptr);
    for (size_t i = 0; i < timelines.size(); ++i) {
        const Timeline& timeline = *timelines[i];
        const int id = timeline.propertyId();
        const auto at = std::lower_bound(propertyIds_.begin(), propertyIds_.end(), id);
        const bool seen = at != propertyIds_.end() && *at == id;
        // Inserted at its sorted place, because the binary search above relies on the order.
        if (!seen) propertyIds_.insert(at, id);
        if (seen) {
            entry.timelineMode_[i] = TrackEntry::Mode::Subsequent;
        } else if (!to || timeline.type() == TimelineType::Attachment || timeline.type() == TimelineType::DrawOrder ||
                   !to->animation_->hasTimeline(id)) {
            // Nothing above takes the property over smoothly, so this timeline fades back to the
            // set-up pose by itself.
            entry.timelineMode_[i] = TrackEntry::Mode::First;
        } else {
            entry.timelineMode_[i] = TrackEntry::Mode::Hold;
            // Looks up the chain for the first entry that lacks the property. If walk and run both
            // turn a bone and idle, fading in over run, does not, walk is held but fades with
            // idle's mix time. If the later entries key it too, or this entry has no mix time, it
            // stays at Hold.
            for (const TrackEntry* next = to->mixingTo_; next; next = next->mixingTo_) {
                if (next->animation_->hasTimeline(id)) continue;
                if (entry.mixDuration_ > 0) {
                    entry.timelineMode_[i] = TrackEntry::Mode::HoldMix;
                    entry.timelineHoldMix_[i] = next;
                }
                break;
            }
        }
    }
}

} // namespace plat::skel
