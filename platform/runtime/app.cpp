/*
 * Queues input and runs it through the display tree once a frame, then moves timers, tweens,
 * sprites, enterFrame listeners and hooks on, in that order. Touches and wheel turns become a hit
 * list, topmost first, which is offered along until a listener consumes the event. What a touch
 * does after it begins depends on state kept between events: a claimer takes everything that
 * follows, else a focused object does, else each event is hit tested afresh.
 */
#include "platform/runtime/app.h"

#include <algorithm>
#include <cmath>

namespace plat {

App::App(Clock& clock) : clock_(clock), root_(std::make_shared<Group>()) { root_->name = "root"; }

void App::queueTouch(TouchPhase phase, float px, float py, int touchId) {
    if (!std::isfinite(px) || !std::isfinite(py)) return;
    input_.push_back(Input{Input::Touch, TouchInput{phase, px, py, touchId}, {}, {}, {}});
}

void App::queueWheel(float px, float py, float dx, float dy) {
    if (!std::isfinite(px) || !std::isfinite(py) || !std::isfinite(dx) || !std::isfinite(dy)) return;
    // Only the position in this touch is read for a wheel turn; its phase and id are fillers.
    Input in{Input::Wheel, TouchInput{TouchPhase::Moved, px, py, 0}, {}, {}, {}};
    in.wheelDx = dx;
    in.wheelDy = dy;
    input_.push_back(std::move(in));
}

// The counter is shared by all prefixes, so "a" and then "b" give "a#1" and "b#2".
std::string App::uniqueTag(std::string_view prefix) {
    std::string tag(prefix);
    tag += '#';
    tag += std::to_string(nextTag_++);
    return tag;
}

void App::toLocal(const Node& n, float px, float py, float& lx, float& ly) {
    n.worldTransform().inverse().apply(px, py, lx, ly);
}

void App::toWindow(const Node& n, float lx, float ly, float& px, float& py) {
    n.worldTransform().apply(lx, ly, px, py);
}

void App::collectHits(const NodePtr& n, const Affine& parentT, float px, float py, std::vector<NodePtr>& out) const {
    // An object that is not seen still takes touches when isHitTestable is set; for a group that
    // decides for its whole subtree.
    const bool seen = n->visible && n->alpha > 0.f;
    if (!seen && !n->isHitTestable) return;
    const Affine t = parentT * n->localTransform();
    if (n->kind() == NodeKind::Group) {
        const auto& g = static_cast<const Group&>(*n);
        // The clip is in the group's own coordinates, so the point is brought there first. A miss
        // drops the whole subtree, even children whose bounds reach outside the clip.
        if (g.clip) {
            if (!t.invertible()) return;
            float lx, ly;
            t.inverse().apply(px, py, lx, ly);
            if (lx < g.clip->xMin || lx > g.clip->xMax || ly < g.clip->yMin || ly > g.clip->yMax) return;
        }
        const auto& kids = g.children();
        const size_t before = out.size();
        // Later children are drawn over earlier ones, hence the reverse walk. The group follows
        // its children in the list, so they are offered the event before it.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) collectHits(*it, t, px, py, out);
        if (out.size() > before) out.push_back(n);  // a group is touched through its children
        return;
    }
    // An object scaled to nothing has no inverse to bring the point through, and cannot be hit.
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

// Calls one object's listeners of a kind; true when one consumed the event.
template <class Event, class Listener>
bool callListeners(const NodePtr& n, std::vector<Listener> Node::*which, Event& ev) {
    // An earlier listener may have closed the screen this object was in.
    if (n->removedFromTree()) return false;
    // Copy: a listener may clear or replace the object's listeners.
    const auto listeners = (*n).*which;
    // Set afresh for each object, since one event travels along the whole hit list.
    ev.target = n;
    for (const auto& l : listeners)
        if (l && l(ev)) return true;
    return false;
}

// Topmost first; the first listener that consumes the event ends it.
template <class Event, class Listener>
bool deliverTo(const std::vector<NodePtr>& targets, std::vector<Listener> Node::*which, Event& ev) {
    for (const auto& n : targets)
        if (callListeners(n, which, ev)) return true;
    return false;
}

bool isInside(const Node& n, const Node& within) {
    if (&n == &within) return true;
    for (auto p = n.parent(); p; p = p->parent())
        if (p.get() == &within) return true;
    return false;
}

} // namespace

bool App::offerCapture(const std::vector<NodePtr>& targets, TouchEvent& ev) {
    // Only the groups above an object the touch actually reaches may claim it:
    // a popup's dimmer over a scrolling list keeps the list from seeing it.
    std::vector<const Node*> asked;
    // Runs from the hit object up to the root and is read backwards, so the outermost group is
    // asked to claim first. For hits button, panel, root: root and panel are asked, then the
    // button, then the button's touch listeners. When the panel's own turn comes, asked keeps it
    // and the root from being offered the claim twice.
    std::vector<NodePtr> chain;
    for (const auto& n : targets) {
        if (n->removedFromTree()) continue;
        chain.clear();
        for (NodePtr p = n; p; p = p->parent()) chain.push_back(p);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const NodePtr& c = *it;
            if (c->captureListeners.empty()) continue;
            if (std::find(asked.begin(), asked.end(), c.get()) != asked.end()) continue;
            asked.push_back(c.get());
            if (callListeners(c, &Node::captureListeners, ev)) {
                claimer_ = c;
                // Kept apart from the weak claimer_, so the touch still counts as claimed after
                // the claimer is destroyed and does not leak to other objects.
                claimed_ = true;
                return true;
            }
        }
        if (callListeners(n, &Node::touchListeners, ev)) return true;
    }
    return false;
}

bool App::dispatchTouch(const Node& within, TouchEvent ev, bool tap) {
    // The event carries content coordinates while hitTest wants window pixels, so the point goes
    // back through the root's transform.
    float px, py;
    toWindow(*root_, ev.x, ev.y, px, py);
    std::vector<NodePtr> hits = hitTest(px, py);
    hits.erase(std::remove_if(hits.begin(), hits.end(), [&](const NodePtr& n) { return !isInside(*n, within); }),
               hits.end());
    return deliverTo(hits, tap ? &Node::tapListeners : &Node::touchListeners, ev);
}

void App::deliverWheel(const Input& in) {
    WheelEvent ev;
    toLocal(*root_, in.touch.px, in.touch.py, ev.x, ev.y);
    ev.dx = in.wheelDx;
    ev.dy = in.wheelDy;
    deliverTo(hitTest(in.touch.px, in.touch.py), &Node::wheelListeners, ev);
}

void App::deliverTouch(const TouchInput& in) {
    float cx, cy;
    toLocal(*root_, in.px, in.py, cx, cy);
    // The start is kept twice: window pixels for measuring a tap, content coordinates for xStart
    // and yStart.
    if (in.phase == TouchPhase::Began) touchStart_ = {in.px, in.py, cx, cy, now(), true};
    TouchEvent ev;
    ev.phase = in.phase;
    ev.x = cx;
    ev.y = cy;
    ev.xStart = touchStart_.sx;
    ev.yStart = touchStart_.sy;
    ev.touchId = in.id;

    const bool last = in.phase == TouchPhase::Ended || in.phase == TouchPhase::Cancelled;
    if (in.phase == TouchPhase::Began) {
        claimer_.reset();
        claimed_ = false;
    } else if (claimed_) {
        // A claimed touch belongs to its claimer to the end, also once it was removed.
        if (auto c = claimer_.lock()) callListeners(c, &Node::captureListeners, ev);
        // Returning from here also means that a claimed touch never yields a tap; a claimer that
        // wants one passed on calls dispatchTouch.
        if (last) {
            claimer_.reset();
            claimed_ = false;
            focus_.reset();
            touchStart_.active = false;
        }
        return;
    }

    if (in.phase == TouchPhase::Began) {
        if (offerCapture(hitTest(in.px, in.py), ev)) return;
    } else if (auto f = focus_.lock(); f && !f->removedFromTree()) {
        callListeners(f, &Node::touchListeners, ev);
    } else {
        // Also the way out when the focused object has gone or left the tree.
        deliverTo(hitTest(in.px, in.py), &Node::touchListeners, ev);
    }

    if (last) {
        focus_.reset();
        // Only the start and end points count, not the path between. Ending 15 pixels across and
        // 18 down is about 23.4 away and taps; 24 straight down does not.
        const bool tap = in.phase == TouchPhase::Ended && touchStart_.active &&
                         std::hypot(in.px - touchStart_.px, in.py - touchStart_.py) < 24.f;
        touchStart_.active = false;
        if (!tap) return;
        // Hit tested again, because the touch listeners just called may have changed the tree.
        deliverTo(hitTest(in.px, in.py), &Node::tapListeners, ev);
    }
}

void App::step() {
    ++frame_;
    // Read once, so that timers, tweens, sprites and hooks all work with the same time.
    const double t = now();
    while (!input_.empty()) {
        Input in = std::move(input_.front());
        // Taken off the queue before delivery, since listeners may queue more input; the loop
        // delivers that in this same frame.
        input_.pop_front();
        switch (in.kind) {
        case Input::Touch: deliverTouch(in.touch); break;
        case Input::Key: keys_.dispatch(in.key); break;
        case Input::System: system_.dispatch(in.system); break;
        case Input::Notification: notifications_.dispatch(in.note); break;
        case Input::Wheel: deliverWheel(in); break;
        }
    }
    timers_.update(t);
    tweens_.update(t);
    for (size_t i = 0; i < sprites_.size();) {
        if (auto s = sprites_[i].lock()) {
            s->advance(t);
            ++i;
        } else {
            // The last sprite fills the gap and i stays put, so the one moved here is advanced
            // too. The order of sprites is not kept.
            sprites_[i] = sprites_.back();
            sprites_.pop_back();
        }
    }
    enterFrame_.dispatch(FrameEvent{frame_, t});
    for (auto& h : hooks_) h(t);
}

} // namespace plat
