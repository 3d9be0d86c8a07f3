#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/node.h"
#include "platform/runtime/app.h"
#include "platform/widgets/drag_gate.h"
#include "platform/widgets/scroll_axis.h"

namespace plat {

struct ScrollViewOptions {
    float width = 0, height = 0;  // the visible area, centred on the view's position
    bool horizontal = true, vertical = true;  // the directions it scrolls in
    // How far the content reaches from its top-left corner; 0 takes the content's
    // own bounds (measured whenever a scroll starts).
    float scrollWidth = 0, scrollHeight = 0;
    float pageWidth = 0, pageHeight = 0;  // snap to pages of this size; 0: no paging
    float dragThreshold = 10;             // a touch that moves no more stays a tap
    float wheelStep = 60;                 // units per wheel notch
};

enum class ScrollPhase { Began, Moved, Ended };

struct ScrollEvent {
    ScrollPhase phase = ScrollPhase::Moved;
    float x = 0, y = 0;     // the scroll position
    bool dragging = false;  // the player's finger moves it
};

// A clipped area whose content the player drags along its directions, with
// momentum after release, a short elastic overshoot past the ends, optional
// page snapping and mouse-wheel scrolling. Content goes into content(): its
// (0, 0) is the view's top-left corner when scrolled to (0, 0), x right and y
// down. A touch that moves no more than the threshold is a tap on the content
// under it (handed on when it lifts); one that moves further scrolls, and the
// content never hears of it. Scroll listeners hear began when the content
// starts to move (a drag, a throw, scrollTo, the wheel), moved at each change
// and ended once it rests again. Lives inside its app's display tree; when it
// is removed, its motion stops and its frame listener goes at the next frame.
class ScrollView : public Group {
public:
    static std::shared_ptr<ScrollView> create(App& app, const ScrollViewOptions& o);
    ~ScrollView() override = default;

    const GroupPtr& content() const { return content_; }
    float scrollX() const { return x_.pos(); }
    float scrollY() const { return y_.pos(); }
    float viewWidth() const { return opt_.width; }
    float viewHeight() const { return opt_.height; }
    // The furthest in-bounds scroll position on each axis.
    float maxScrollX();
    float maxScrollY();
    bool moving() const { return x_.moving() || y_.moving(); }

    // Scrolls to a position (clamped to the bounds) over timeMs; 0 jumps.
    void scrollTo(float x, float y, double timeMs = 0);
    // Sets how far the content reaches (0 again: its own bounds).
    void setScrollSize(float width, float height);

    using Listener = std::function<void(const ScrollEvent&)>;
    void addScrollListener(Listener l) { listeners_.push_back(std::move(l)); }

    // While paused the content holds still wherever it is (a throw or glide
    // goes on from there on resume) and touches and the wheel pass through.
    void pause();
    void resume();
    bool paused() const { return paused_; }

    void describe(nlohmann::ordered_json& entry) const override;

protected:
    ScrollView(App& app, const ScrollViewOptions& o);
    void init();
    App& app() { return app_; }
    // After every change of the scroll position.
    virtual void scrolled() {}
    // Measures the scroll lengths again (the content may have grown).
    void measure();

private:
    bool pressed(const DragPoint& p);
    void dragStarted(const DragPoint& p);
    void dragged(const DragPoint& p);
    void released(const DragPoint& p, bool wasDrag);
    bool wheel(const WheelEvent& ev);
    void frame(double nowMs);
    void startFrames();
    void stopFrames();
    void apply();
    void notify(ScrollPhase phase);
    void endIfResting();

    App& app_;
    ScrollViewOptions opt_;
    GroupPtr content_;
    ScrollAxis x_, y_;
    DragGate gate_;
    std::vector<Listener> listeners_;
    std::string frameTag_;
    bool framing_ = false;
    bool scrolling_ = false;  // between began and ended
    bool paused_ = false;
    double lastFrameMs_ = 0;
    float dragFromX_ = 0, dragFromY_ = 0;  // the scroll position when the touch went down
    float lastX_ = 0, lastY_ = 0;
};

using ScrollViewPtr = std::shared_ptr<ScrollView>;

} // namespace plat
