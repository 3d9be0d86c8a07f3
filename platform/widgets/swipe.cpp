/*
 * Turns a drag that has ended on an object into one event with its main direction and distance.
 * The gate does the tracking, measuring in the parent's coordinates so that an object moving under
 * the finger doesn't distort the result, and calls released at the end.
 */
#include "platform/widgets/swipe.h"

#include <cmath>

namespace plat {

const char* swipeDirectionName(SwipeDirection d) {
    switch (d) {
    case SwipeDirection::Left: return "left";
    case SwipeDirection::Right: return "right";
    case SwipeDirection::Up: return "up";
    case SwipeDirection::Down: return "down";
    }
    // Reached for a value outside the four.
    return "left";
}

Swipe::Swipe(App& app, std::function<void(const SwipeEvent&)> fn, float threshold)
    : fn_(std::move(fn)),
      gate_(app,
            DragGate::Handlers{[this] { return !paused_ && !detached_; }, nullptr, nullptr, nullptr,
                               [this](const DragPoint& p, bool wasDrag) { released(p, wasDrag); }},
            threshold, true) {}

std::shared_ptr<Swipe> Swipe::attach(App& app, const NodePtr& on, std::function<void(const SwipeEvent&)> fn,
                                     float threshold) {
    std::shared_ptr<Swipe> s(new Swipe(app, std::move(fn), threshold));
    // Without an object nothing feeds the gate, so the gesture stays silent.
    if (!on) return s;
    // The object's listener owns the gesture: it goes when the object goes.
    on->addCaptureListener([s](const TouchEvent& ev) { return s->gate_.onTouch(ev); });
    return s;
}

void Swipe::released(const DragPoint& p, bool wasDrag) {
    if (!wasDrag || p.cancelled || !fn_) return;
    SwipeEvent ev;
    ev.dx = p.x - p.startX;
    ev.dy = p.y - p.startY;
    // The longer axis wins and a tie goes sideways: dx -80 with dy 30 is left by 80.
    if (std::fabs(ev.dx) >= std::fabs(ev.dy)) {
        ev.direction = ev.dx < 0 ? SwipeDirection::Left : SwipeDirection::Right;
        ev.distance = std::fabs(ev.dx);
    } else {
        ev.direction = ev.dy < 0 ? SwipeDirection::Up : SwipeDirection::Down;
        ev.distance = std::fabs(ev.dy);
    }
    const auto fn = fn_;  // the handler may close the object and this gesture with it
    fn(ev);
}

} // namespace plat
