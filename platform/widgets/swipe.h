#pragma once
#include <functional>
#include <memory>

#include "platform/display/node.h"
#include "platform/runtime/app.h"
#include "platform/widgets/drag_gate.h"

namespace plat {

enum class SwipeDirection { Left, Right, Up, Down };

const char* swipeDirectionName(SwipeDirection d);

// A finished swipe: its main direction, how far it went that way, and the
// whole movement, in the units of the object's parent.
struct SwipeEvent {
    SwipeDirection direction = SwipeDirection::Left;
    float distance = 0;
    float dx = 0, dy = 0;
};

// A swipe gesture on any display object: a touch on it that moves more than
// the threshold is a swipe, reported when it lifts, and the objects inside
// never hear of it; one that moves no more is a tap on what lies under it.
// The gesture lives as long as the object (or until detach()); the handle
// only steers it.
class Swipe {
public:
    static std::shared_ptr<Swipe> attach(App& app, const NodePtr& on, std::function<void(const SwipeEvent&)> fn,
                                         float threshold = 10);
    // While paused (or once detached) touches pass through untouched.
    void pause() { paused_ = true; gate_.drop(); }
    void resume() { paused_ = false; }
    bool paused() const { return paused_; }
    void detach() { detached_ = true; gate_.drop(); }

private:
    Swipe(App& app, std::function<void(const SwipeEvent&)> fn, float threshold);
    void released(const DragPoint& p, bool wasDrag);

    std::function<void(const SwipeEvent&)> fn_;
    DragGate gate_;
    bool paused_ = false, detached_ = false;
};

using SwipePtr = std::shared_ptr<Swipe>;

} // namespace plat
