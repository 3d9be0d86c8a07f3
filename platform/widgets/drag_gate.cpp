#include "platform/widgets/drag_gate.h"

#include <cmath>

namespace plat {
namespace {

// Only the last moments of a drag set the release speed: a finger that stopped
// before lifting throws nothing.
constexpr double kSpeedWindowMs = 100;

} // namespace

DragGate::DragGate(App& app, Handlers h, float threshold, bool parentSpace)
    : app_(app), h_(std::move(h)), threshold_(std::isfinite(threshold) && threshold > 0 ? threshold : 0),
      parentSpace_(parentSpace) {}

bool DragGate::toSpace(const TouchEvent& ev, float& x, float& y) const {
    auto on = on_.lock();
    if (!on) return false;
    NodePtr space = on;
    if (parentSpace_)
        if (auto p = on->parent()) space = p;
    // Touch positions are in the display root's units: back to window pixels,
    // then into the measuring object's coordinates.
    NodePtr top = space;
    while (auto p = top->parent()) top = p;
    float px, py;
    App::toWindow(*top, ev.x, ev.y, px, py);
    const Affine w = space->worldTransform();
    if (!w.invertible()) return false;
    w.inverse().apply(px, py, x, y);
    return std::isfinite(x) && std::isfinite(y);
}

void DragGate::sample(float x, float y) {
    samples_[head_] = {app_.now(), x, y};
    head_ = (head_ + 1) % kSamples;
    if (nSamples_ < kSamples) ++nSamples_;
}

bool DragGate::onTouch(const TouchEvent& ev) {
    float x, y;
    if (ev.phase == TouchPhase::Began) {
        if (h_.accept && !h_.accept()) return false;
        on_ = ev.target;
        if (!toSpace(ev, x, y)) return false;
        tracking_ = true;
        dragging_ = false;
        touchId_ = ev.touchId;
        down_ = ev;
        p_ = DragPoint{x, y, x, y};
        nSamples_ = head_ = 0;
        sample(x, y);
        mayTap_ = h_.pressed ? h_.pressed(p_) : true;
        return true;
    }
    if (!tracking_ || ev.touchId != touchId_) return true;
    if (toSpace(ev, x, y)) {
        p_.x = x;
        p_.y = y;
    }
    const bool last = ev.phase == TouchPhase::Ended || ev.phase == TouchPhase::Cancelled;
    if (!dragging_ && std::hypot(p_.x - p_.startX, p_.y - p_.startY) > threshold_) {
        dragging_ = true;
        sample(p_.x, p_.y);
        if (h_.dragStarted) h_.dragStarted(p_);
    } else if (dragging_ && !last) {
        sample(p_.x, p_.y);
        if (h_.dragged) h_.dragged(p_);
    }
    // The callbacks may have dropped the touch or closed the widget.
    if (!tracking_ || !last) return true;

    tracking_ = false;
    p_.cancelled = ev.phase == TouchPhase::Cancelled;
    p_.vx = p_.vy = 0;
    if (dragging_ && !p_.cancelled) {
        const double now = app_.now();
        // The oldest sample within the window, against where the finger lifted.
        for (int i = nSamples_; i >= 1; --i) {
            const Sample& s = samples_[(head_ - i + kSamples) % kSamples];
            if (now - s.t > kSpeedWindowMs) continue;
            const double dt = now - s.t;
            if (dt > 0) {
                p_.vx = static_cast<float>((p_.x - s.x) / dt);
                p_.vy = static_cast<float>((p_.y - s.y) / dt);
            }
            break;
        }
    }
    const bool wasDrag = dragging_;
    dragging_ = false;
    auto on = on_.lock();
    if (h_.released) h_.released(p_, wasDrag);
    if (wasDrag || p_.cancelled || !mayTap_ || !on || on->removedFromTree()) return true;
    // A tap: what lies beneath hears the whole touch now, where it went down and came up.
    TouchEvent began = down_;
    began.phase = TouchPhase::Began;
    app_.dispatchTouch(*on, began, false);
    TouchEvent ended = ev;
    ended.xStart = down_.x;
    ended.yStart = down_.y;
    app_.dispatchTouch(*on, ended, false);
    app_.dispatchTouch(*on, ended, true);
    return true;
}

} // namespace plat
