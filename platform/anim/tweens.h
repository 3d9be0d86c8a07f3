#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/anim/easing.h"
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
    std::function<void()> onComplete;
};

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
    // Global pause: time stops for every tween until resumed, but those that ignore it.
    void pauseAll();
    void resumeAll();
    bool paused() const { return paused_; }
    bool isActive(TweenId id) const;
    size_t count() const;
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
    TweenId next_ = 1;
    double now_ = 0;
    bool paused_ = false;
    double pausedAt_ = 0;
    bool updating_ = false;
};

} // namespace plat
