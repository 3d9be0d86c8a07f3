/*
 * Joins touches, the wheel and timed scrolls to two ScrollAxis objects and shows their positions
 * by moving the content. Touches reach the gate through a capture listener, and the gate calls
 * back into pressed, dragged and released; a frame listener then steps the axes until both rest.
 * Position changes are shown through apply, which also reports Moved, while scrolling_ stays set
 * from Began to Ended. Lengths are measured again before input is used, so the limits follow
 * content that has grown.
 */
#include "platform/widgets/scroll_view.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/display/shapes.h"

namespace plat {
namespace {

constexpr double kWheelGlideMs = 120;

float sane(float v) { return std::isfinite(v) && v > 0 ? v : 0; }

} // namespace

std::shared_ptr<ScrollView> ScrollView::create(App& app, const ScrollViewOptions& o) {
    std::shared_ptr<ScrollView> v(new ScrollView(app, o));
    // init needs shared_from_this, which works once a shared_ptr owns the view, so it can't run in
    // the constructor.
    v->init();
    return v;
}

ScrollView::ScrollView(App& app, const ScrollViewOptions& o)
    : app_(app), opt_(o), content_(std::make_shared<Group>()),
      gate_(app,
            DragGate::Handlers{[this] { return !paused_; }, [this](const DragPoint& p) { return pressed(p); },
                               [this](const DragPoint& p) { dragStarted(p); },
                               [this](const DragPoint& p) { dragged(p); },
                               [this](const DragPoint& p, bool wasDrag) { released(p, wasDrag); }},
            o.dragThreshold) {
    opt_.width = sane(o.width);
    opt_.height = sane(o.height);
    opt_.scrollWidth = sane(o.scrollWidth);
    opt_.scrollHeight = sane(o.scrollHeight);
    opt_.wheelStep = sane(o.wheelStep);
    x_.setPage(sane(o.pageWidth));
    y_.setPage(sane(o.pageHeight));
    frameTag_ = app.uniqueTag("scrollView");
}

void ScrollView::init() {
    const float w = opt_.width, h = opt_.height;
    clip = Bounds{-w / 2, -h / 2, w / 2, h / 2};
    // The whole area takes touches, also where the content leaves gaps.
    auto hit = std::make_shared<Rect>(w, h);
    hit->name = "hit";
    hit->visible = false;
    hit->isHitTestable = true;
    insert(hit);
    content_->name = "content";
    insert(content_);
    setField("content", content_);
    // Weak: the listeners live on the view itself.
    std::weak_ptr<ScrollView> self = std::static_pointer_cast<ScrollView>(shared_from_this());
    addCaptureListener([self](const TouchEvent& ev) {
        auto v = self.lock();
        return v && v->gate_.onTouch(ev);
    });
    addWheelListener([self](const WheelEvent& ev) {
        auto v = self.lock();
        return v && v->wheel(ev);
    });
    measure();
    apply();
}

// A direction that is off gets length 0 and so limit 0. Own bounds count from the content's
// origin: bounds from -20 to 900 in a view of 400 scroll to 500, and the part left of 0 adds
// nothing.
void ScrollView::measure() {
    const Bounds b = content_->localBounds();
    const float cw = opt_.scrollWidth > 0 ? opt_.scrollWidth : (b.empty() ? 0 : std::max(0.f, b.xMax));
    const float ch = opt_.scrollHeight > 0 ? opt_.scrollHeight : (b.empty() ? 0 : std::max(0.f, b.yMax));
    x_.setLengths(opt_.width, opt_.horizontal ? cw : 0);
    y_.setLengths(opt_.height, opt_.vertical ? ch : 0);
}

float ScrollView::maxScrollX() {
    measure();
    return x_.limit();
}

float ScrollView::maxScrollY() {
    measure();
    return y_.limit();
}

void ScrollView::setScrollSize(float width, float height) {
    opt_.scrollWidth = sane(width);
    opt_.scrollHeight = sane(height);
    measure();
    // Content that shrank under a resting view pulls it back into bounds.
    if (!x_.moving()) x_.stop();
    if (!y_.moving()) y_.stop();
    apply();
}

void ScrollView::notify(ScrollPhase phase) {
    if (phase == ScrollPhase::Began) {
        if (scrolling_) return;
        scrolling_ = true;
    }
    ScrollEvent ev{phase, x_.pos(), y_.pos(), gate_.dragging()};
    const auto ls = listeners_;  // a listener may add another
    for (const auto& l : ls)
        if (l) l(ev);
}

void ScrollView::apply() {
    content_->x = -opt_.width / 2 - x_.pos();
    content_->y = -opt_.height / 2 - y_.pos();
    if (x_.pos() == lastX_ && y_.pos() == lastY_) return;
    // Stored before the callbacks, so a listener that calls scrollTo compares with the position
    // just reported.
    lastX_ = x_.pos();
    lastY_ = y_.pos();
    scrolled();
    if (scrolling_) notify(ScrollPhase::Moved);
}

void ScrollView::endIfResting() {
    if (!scrolling_ || moving() || gate_.dragging()) return;
    // Cleared first: a listener that scrolls again on Ended then gets its own Began.
    scrolling_ = false;
    notify(ScrollPhase::Ended);
}

bool ScrollView::pressed(const DragPoint&) {
    measure();
    dragFromX_ = x_.pos();
    dragFromY_ = y_.pos();
    if (!moving()) return true;
    // A finger on moving content stops it; that touch is no tap.
    stopFrames();
    // Holding puts the axis in Drag mode, so moving() stays true and released() knows it must
    // settle a view that was caught but not dragged.
    if (opt_.horizontal) x_.hold();
    if (opt_.vertical) y_.hold();
    return false;
}

void ScrollView::dragStarted(const DragPoint& p) {
    notify(ScrollPhase::Began);
    dragged(p);
}

// Works from where the touch went down, not from the last move, so the stretch past an end isn't
// applied twice. Going down at scroll 200 and moving 30 units left asks for 230.
void ScrollView::dragged(const DragPoint& p) {
    if (opt_.horizontal) x_.dragTo(dragFromX_ - (p.x - p.startX));
    if (opt_.vertical) y_.dragTo(dragFromY_ - (p.y - p.startY));
    apply();
}

void ScrollView::released(const DragPoint& p, bool wasDrag) {
    // A throw, or a caught view let go: either way it settles from here.
    if (wasDrag || moving()) {
        // The signs flip because a finger going left scrolls further right. A caught view let go
        // without a drag has speed 0, so it springs back, snaps to a page or rests.
        const float vx = wasDrag ? -p.vx : 0, vy = wasDrag ? -p.vy : 0;
        if (opt_.horizontal) x_.release(vx);
        if (opt_.vertical) y_.release(vy);
        apply();
    }
    if (moving()) startFrames();
    else endIfResting();
}

bool ScrollView::wheel(const WheelEvent& ev) {
    if (paused_ || gate_.tracking()) return false;
    measure();
    if (x_.limit() <= 0 && y_.limit() <= 0) return false;  // nothing to scroll: let it pass
    // A view that scrolls only sideways turns the common up-down wheel sideways too.
    const float dx = opt_.horizontal ? (opt_.vertical ? ev.dx : ev.dx - ev.dy) : 0;
    const float dy = opt_.vertical ? -ev.dy : 0;
    auto turn = [this](ScrollAxis& a, float notches) {
        if (notches == 0 || a.limit() <= 0) return;
        // Counting from the heading rather than the position lets quick notches add up: with a
        // step of 60, two from rest at 0 aim for 120 even while the first glide is under way, if
        // the limit allows.
        if (a.page() > 0) {
            const float page = std::round(a.heading() / a.page()) + (notches > 0 ? 1.f : -1.f);
            a.glideTo(page * a.page(), ScrollAxis::kSnapMs);
        } else {
            a.glideTo(a.heading() + notches * opt_.wheelStep, kWheelGlideMs);
        }
    };
    // If the view was already moving, its frame listener is still on and sends Ended from the
    // frame that finds it at rest.
    const bool was = moving();
    notify(ScrollPhase::Began);
    turn(x_, dx);
    turn(y_, dy);
    apply();
    if (moving()) startFrames();
    else if (!was) endIfResting();
    return true;
}

void ScrollView::scrollTo(float x, float y, double timeMs) {
    // The finger loses its hold, or its next move would pull the content away from the target.
    gate_.drop();
    measure();
    notify(ScrollPhase::Began);
    x_.glideTo(x, timeMs);
    y_.glideTo(y, timeMs);
    apply();
    if (moving()) startFrames();
    else endIfResting();
}

void ScrollView::pause() {
    if (paused_) return;
    paused_ = true;
    // A drag in progress lets go; what it leaves waits for resume().
    if (gate_.tracking()) {
        gate_.drop();
        // No release comes after drop(), so an axis left in Drag would not come to rest by itself.
        if (x_.mode() == ScrollAxis::Mode::Drag) x_.settle();
        if (y_.mode() == ScrollAxis::Mode::Drag) y_.settle();
    }
    stopFrames();
    if (!moving()) endIfResting();
}

void ScrollView::resume() {
    if (!paused_) return;
    paused_ = false;
    if (moving()) startFrames();
}

void ScrollView::startFrames() {
    if (paused_) return;
    // Time spent resting or paused must not count, or the first step would leap ahead by all of
    // it.
    lastFrameMs_ = app_.now();
    if (framing_) return;
    framing_ = true;
    std::weak_ptr<ScrollView> self = std::static_pointer_cast<ScrollView>(shared_from_this());
    App& app = app_;
    const std::string tag = frameTag_;
    app_.enterFrame().add(tag, [self, &app, tag](const FrameEvent& e) {
        if (auto v = self.lock()) v->frame(e.timeMs);
        else app.enterFrame().remove(tag);
    });
}

void ScrollView::stopFrames() {
    if (!framing_) return;
    framing_ = false;
    app_.enterFrame().remove(frameTag_);
}

void ScrollView::frame(double nowMs) {
    if (removedFromTree()) {
        // A closed screen's list stops where it is and lets go of the loop.
        gate_.drop();
        x_.stop();
        y_.stop();
        // Cleared directly, so no Ended is sent for a removed view.
        scrolling_ = false;
        stopFrames();
        return;
    }
    const double dt = nowMs - lastFrameMs_;
    lastFrameMs_ = nowMs;
    x_.step(dt);
    y_.step(dt);
    apply();
    if (!moving()) {
        stopFrames();
        endIfResting();
    }
}

void ScrollView::describe(nlohmann::ordered_json& entry) const {
    entry["scrollX"] = x_.pos();
    entry["scrollY"] = y_.pos();
}

} // namespace plat
