#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/easing.h"
#include "platform/anim/inline_function.h"
#include "platform/display/node.h"

namespace plat {

using TweenId = uint64_t;

// Target values of a tween; unset fields are left alone.
struct TweenProps {
    std::optional<float> x, y, xScale, yScale, rotation, alpha;
    std::optional<float> width, height;  // rectangles
    std::optional<Color> fill;           // colour of shapes/texts, tint of pictures
};

struct TweenParams {
    double time = 500;   // ms
    double delay = 0;    // ms
    Easing easing = ease::linear;
    TweenProps to;
    bool delta = false;  // targets are offsets from the start values
    // Keeps its own time through a global pause: what moves over a paused scene.
    bool ignoresPause = false;
    Callback onComplete;
    // The tween's group; "" is the world's, which the global pause holds. A named
    // group pauses and resumes only on its own, so a menu can move over a paused run.
    std::string group;
};

// A move of `time` ms that starts `delay` ms from now along `easing`; targets and
// completion are the caller's to add.
inline TweenParams timed(double time, double delay = 0, Easing easing = ease::linear) {
    TweenParams p;
    p.time = time;
    p.delay = delay;
    p.easing = easing;
    return p;
}

// Tweens of display properties. The target is held weakly: a tween whose
// object was removed or destroyed ends silently, without its completion.
class Tweens {
public:
    TweenId to(const NodePtr& target, TweenParams p);
    // Same, with the start values given and the current values as targets.
    TweenId from(const NodePtr& target, TweenParams p);
    bool cancel(TweenId id);
    void cancelAll(const Node* target);  // every tween of one object
    void cancelEverything();
    // Global pause: time stops for the world's tweens (group "") until resumed,
    // but for those that ignore every pause.
    void pauseAll() { pauseGroup(""); }
    void resumeAll() { resumeGroup(""); }
    bool paused() const { return groupPaused(""); }
    // Time stops for one group's tweens until the group resumes.
    void pauseGroup(const std::string& group);
    void resumeGroup(const std::string& group);
    bool groupPaused(const std::string& group) const;
    bool isActive(TweenId id) const;
    size_t count() const;
    // Room for this many tweens at once, made now: starting them later allocates nothing.
    void reserve(size_t n);
    void update(double nowMs);
    double now() const { return now_; }

private:
    struct Start {
        float x, y, xScale, yScale, rotation, alpha, width, height;
        Color fill;
    };
    struct Entry {
        TweenId id;
        std::weak_ptr<Node> target;
        const Node* raw;
        TweenParams p;
        double startAt;  // after the delay
        bool started = false;
        Start s{};
        bool dead = false;
    };
    void apply(Entry& e, float k);
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<std::unique_ptr<Entry>> spare_;  // finished entries, reused by the next tweens
    struct Pause {
        std::string group;
        double at;
    };
    const Pause* pauseOf(const std::string& group) const;
    TweenId next_ = 1;
    double now_ = 0;
    std::vector<Pause> paused_;  // groups standing still, since when
    bool updating_ = false;
};

} // namespace plat
