#pragma once
#include <functional>
#include <memory>

#include "platform/display/node.h"
#include "platform/runtime/app.h"

namespace plat {

// Where a claimed touch is, in the coordinates the gate measures in.
struct DragPoint {
    float x = 0, y = 0;            // now
    float startX = 0, startY = 0;  // where it went down
    float vx = 0, vy = 0;          // release speed in units per ms (ended only)
    bool cancelled = false;        // the touch was cancelled rather than lifted
};

// The rule every gesture widget shares: it claims each touch that lands on its
// object, and the touch stays a tap while it moves no more than `threshold`
// units from where it went down. A tap is handed on, on release, to what lies
// under it inside the object (began, ended and tap, as if the widget were not
// there); a touch that moves further becomes a drag and those objects never
// hear of it.
class DragGate {
public:
    struct Handlers {
        // A new touch: false lets it pass on untouched (a paused widget).
        std::function<bool()> accept;
        // The touch went down; returning false keeps it from becoming a tap
        // (a scroll view that was caught while moving).
        std::function<bool(const DragPoint&)> pressed;
        // The first move past the threshold, then every move after it.
        std::function<void(const DragPoint&)> dragStarted;
        std::function<void(const DragPoint&)> dragged;
        // The touch ended; `wasDrag` tells a drag from a tap or a held touch.
        std::function<void(const DragPoint&, bool wasDrag)> released;
    };

    // The owner hands the gate the capture phase of its object
    // (Node::addCaptureListener). The gate measures in that object's own
    // coordinates (parentSpace false) or in its parent's (true: for objects
    // that may move under the finger).
    DragGate(App& app, Handlers h, float threshold, bool parentSpace = false);
    DragGate(const DragGate&) = delete;
    DragGate& operator=(const DragGate&) = delete;

    bool onTouch(const TouchEvent& ev);

    // Forgets the current touch: its later phases are ignored.
    void drop() { tracking_ = false; }
    bool tracking() const { return tracking_; }
    bool dragging() const { return tracking_ && dragging_; }
    float threshold() const { return threshold_; }

private:
    bool toSpace(const TouchEvent& ev, float& x, float& y) const;
    void sample(float x, float y);

    App& app_;
    std::weak_ptr<Node> on_;
    Handlers h_;
    float threshold_;
    bool parentSpace_;
    bool tracking_ = false, dragging_ = false, mayTap_ = true;
    int touchId_ = 0;
    DragPoint p_;
    TouchEvent down_;
    // Recent positions for the release speed.
    struct Sample {
        double t;
        float x, y;
    };
    static constexpr int kSamples = 8;
    Sample samples_[kSamples]{};
    int nSamples_ = 0, head_ = 0;
};

} // namespace plat
