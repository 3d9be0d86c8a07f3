#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/skeleton/result.h"
#include "platform/skeleton/skeleton_data.h"

namespace plat::skel {

class Skeleton;
class AnimationState;

// Crossfade times: a default and any number of (from, to) pairs.
class AnimationStateData {
public:
    explicit AnimationStateData(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

    const SkeletonData& skeletonData() const { return *data_; }

    float defaultMix() const { return defaultMix_; }
    void setDefaultMix(float seconds);
    // Fails when either animation is unknown.
    Status setMix(std::string_view from, std::string_view to, float seconds);
    void setMix(const Animation& from, const Animation& to, float seconds);
    // The pair's time, else the default (0 when there is nothing to fade from).
    float getMix(const Animation* from, const Animation* to) const;

private:
    std::shared_ptr<const SkeletonData> data_;
    float defaultMix_ = 0;
    std::map<std::pair<const Animation*, const Animation*>, float> mixes_;
};

// One animation playing, waiting or fading out on a track.
class TrackEntry {
public:
    TrackEntry(const Animation& animation, int trackIndex, bool loop)
        : animation_(&animation), trackIndex_(trackIndex), loop_(loop) {}

    const Animation& animation() const { return *animation_; }
    const std::string& animationName() const { return animation_->name(); }
    int trackIndex() const { return trackIndex_; }
    bool loop() const { return loop_; }
    // Seconds played (waiting time excluded).
    float trackTime() const { return static_cast<float>(trackTime_); }
    // Seconds still to wait before a queued entry starts, measured on the entry before it.
    float delay() const { return static_cast<float>(delay_); }
    float mixTime() const { return mixTime_; }
    float mixDuration() const { return mixDuration_; }
    void setMixDuration(float seconds);
    // True once a one-shot animation has played to its end (a loop is never complete).
    bool isComplete() const { return !loop_ && trackTime_ >= animation_->duration(); }
    // The entry this one fades in from, and the one queued behind it.
    const TrackEntry* mixingFrom() const { return mixingFrom_.get(); }
    const TrackEntry* next() const { return next_.get(); }
    // Where the animation is, in its own time.
    float animationTime() const;

    float alpha = 1; // how strongly the track is applied over the tracks below

private:
    friend class AnimationState;
    enum class Mode { Subsequent, First, Hold, HoldMix };

    const Animation* animation_;
    int trackIndex_;
    bool loop_;
    // Track time in double: a loop that plays for hours must still step smoothly.
    double trackTime_ = 0, delay_ = 0;
    float mixTime_ = 0, mixDuration_ = 0, interruptAlpha_ = 1;
    bool applied_ = false;       // applied at least once
    bool fadedOut_ = false;      // applied with nothing left of it, may be dropped
    bool completed_ = false;     // a one-shot entry has reported its end
    std::shared_ptr<TrackEntry> mixingFrom_, next_;
    TrackEntry* mixingTo_ = nullptr;
    std::vector<Mode> timelineMode_;
    std::vector<const TrackEntry*> timelineHoldMix_;
};

// Told when an animation reaches its end, and at the end of every loop.
class AnimationStateListener {
public:
    virtual ~AnimationStateListener() = default;
    virtual void onComplete(int trackIndex, const TrackEntry& entry) = 0;
};

// A listener made of a function.
class CompleteListener final : public AnimationStateListener {
public:
    explicit CompleteListener(std::function<void(int, const TrackEntry&)> fn) : fn_(std::move(fn)) {}
    void onComplete(int trackIndex, const TrackEntry& entry) override {
        if (fn_) fn_(trackIndex, entry);
    }

private:
    std::function<void(int, const TrackEntry&)> fn_;
};

// Numbered tracks of animations, applied bottom to top, with crossfades and queues.
class AnimationState {
public:
    static constexpr int kMaxTracks = 32;
    // A huge time step reports at most this many loop ends per entry.
    static constexpr int kMaxLoopReports = 100;
    // Longer steps are taken as this long (nothing in a game waits longer).
    static constexpr float kMaxStep = 1e6f;

    explicit AnimationState(std::shared_ptr<const AnimationStateData> data);
    // Entries link to each other; a copy would share them.
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;
    AnimationState(AnimationState&&) = default;
    AnimationState& operator=(AnimationState&&) = default;

    const AnimationStateData& data() const { return *data_; }

    // Entries handed out stay valid while they are on their track (playing, queued or
    // fading out); clearing or replacing them ends that.

    // Plays the animation at once, crossfading from what the track played.
    Result<TrackEntry*> setAnimation(int trackIndex, std::string_view name, bool loop);
    // Queues the animation behind the last one of the track. A delay <= 0 starts it
    // when the one before ends (a loop: at the end of the loop under way); a positive
    // delay counts seconds of the one before. An empty track starts it at once.
    Result<TrackEntry*> addAnimation(int trackIndex, std::string_view name, bool loop, float delay);

    TrackEntry* getCurrent(int trackIndex) const;
    // Stops the track where it is; the skeleton keeps its pose.
    void clearTrack(int trackIndex);
    void clearTracks();

    // Advances every track by seconds, starting queued entries and reporting ends.
    void update(float seconds);
    // Poses the skeleton from every track.
    void apply(Skeleton& skeleton);

    void setListener(std::shared_ptr<AnimationStateListener> listener) { listener_ = std::move(listener); }

private:
    Result<TrackEntry*> checkTrack(int trackIndex, std::string_view name, const Animation*& animation) const;
    std::shared_ptr<TrackEntry> makeEntry(int trackIndex, const Animation& animation, bool loop,
                                          const TrackEntry* last) const;
    void setCurrent(int trackIndex, std::shared_ptr<TrackEntry> entry, bool interrupt);
    void advance(const std::shared_ptr<TrackEntry>& entry, double seconds);
    void updateMixingFrom(TrackEntry& to, float seconds);
    float applyMixingFrom(TrackEntry& to, Skeleton& skeleton, MixBlend blend);
    void animationsChanged();
    void computeHold(TrackEntry& entry);

    std::shared_ptr<const AnimationStateData> data_;
    std::vector<std::shared_ptr<TrackEntry>> tracks_;
    std::shared_ptr<AnimationStateListener> listener_;
    std::vector<std::shared_ptr<TrackEntry>> completions_; // reported once update is done
    std::vector<int> propertyIds_;                         // sorted; keeps its room from one change to the next
    bool animationsChanged_ = false;
};

} // namespace plat::skel
