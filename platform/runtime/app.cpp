#include "platform/runtime/app.h"

#include <algorithm>
#include <cmath>

namespace plat {

App::App(Clock& clock) : clock_(clock), root_(std::make_shared<Group>()) { root_->name = "root"; }

void App::queueTouch(TouchPhase phase, float px, float py, int touchId) {
    if (!std::isfinite(px) || !std::isfinite(py)) return;
    input_.push_back(Input{Input::Touch, TouchInput{phase, px, py, touchId}, {}, {}, {}});
}

void App::toLocal(const Node& n, float px, float py, float& lx, float& ly) {
    n.worldTransform().inverse().apply(px, py, lx, ly);
}

void App::toWindow(const Node& n, float lx, float ly, float& px, float& py) {
    n.worldTransform().apply(lx, ly, px, py);
}

void App::collectHits(const NodePtr& n, const Affine& parentT, float px, float py, std::vector<NodePtr>& out) const {
    const bool seen = n->visible && n->alpha > 0.f;
    if (!seen && !n->isHitTestable) return;
    const Affine t = parentT * n->localTransform();
    if (n->kind() == NodeKind::Group) {
        const auto& kids = static_cast<const Group&>(*n).children();
        const size_t before = out.size();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) collectHits(*it, t, px, py, out);
        if (out.size() > before) out.push_back(n);  // a group is touched through its children
        return;
    }
    if (!t.invertible()) return;
    float lx, ly;
    t.inverse().apply(px, py, lx, ly);
    const Bounds b = n->localBounds();
    if (lx >= b.xMin && lx <= b.xMax && ly >= b.yMin && ly <= b.yMax) out.push_back(n);
}

std::vector<NodePtr> App::hitTest(float px, float py) const {
    std::vector<NodePtr> out;
    collectHits(root_, Affine{}, px, py, out);
    return out;
}

namespace {

// Topmost first; the first listener that consumes the event ends it.
void deliverTo(const std::vector<NodePtr>& targets, std::vector<TouchListener> Node::*which, TouchEvent& ev) {
    for (const auto& n : targets) {
        // An earlier listener may have closed the screen this object was in.
        if (n->removedFromTree()) continue;
        // Copy: a listener may clear or replace the object's listeners.
        const auto listeners = (*n).*which;
        ev.target = n;
        for (const auto& l : listeners)
            if (l && l(ev)) return;
    }
}

} // namespace

void App::deliverTouch(const TouchInput& in) {
    float cx, cy;
    toLocal(*root_, in.px, in.py, cx, cy);
    if (in.phase == TouchPhase::Began) touchStart_ = {in.px, in.py, cx, cy, now(), true};
    TouchEvent ev;
    ev.phase = in.phase;
    ev.x = cx;
    ev.y = cy;
    ev.xStart = touchStart_.sx;
    ev.yStart = touchStart_.sy;
    ev.touchId = in.id;

    std::vector<NodePtr> targets;
    if (auto f = focus_.lock(); f && in.phase != TouchPhase::Began && !f->removedFromTree()) targets.push_back(f);
    else targets = hitTest(in.px, in.py);

    deliverTo(targets, &Node::touchListeners, ev);

    if (in.phase == TouchPhase::Ended || in.phase == TouchPhase::Cancelled) {
        focus_.reset();
        const bool tap = in.phase == TouchPhase::Ended && touchStart_.active &&
                         std::hypot(in.px - touchStart_.px, in.py - touchStart_.py) < 24.f;
        touchStart_.active = false;
        if (!tap) return;
        deliverTo(hitTest(in.px, in.py), &Node::tapListeners, ev);
    }
}

void App::step() {
    ++frame_;
    const double t = now();
    while (!input_.empty()) {
        Input in = std::move(input_.front());
        input_.pop_front();
        switch (in.kind) {
        case Input::Touch: deliverTouch(in.touch); break;
        case Input::Key: keys_.dispatch(in.key); break;
        case Input::System: system_.dispatch(in.system); break;
        case Input::Notification: notifications_.dispatch(in.note); break;
        }
    }
    timers_.update(t);
    tweens_.update(t);
    for (size_t i = 0; i < sprites_.size();) {
        if (auto s = sprites_[i].lock()) {
            s->advance(t);
            ++i;
        } else {
            sprites_[i] = sprites_.back();
            sprites_.pop_back();
        }
    }
    enterFrame_.dispatch(FrameEvent{frame_, t});
    for (auto& h : hooks_) h(t);
}

} // namespace plat
