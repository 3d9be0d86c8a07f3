#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/timers.h"
#include "platform/anim/tweens.h"
#include "platform/display/node.h"
#include "platform/display/shapes.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/events.h"
#include "platform/runtime/listeners.h"

namespace plat {

// The app loop: a fixed 60 Hz frame on a clock, event dispatch, timers, tweens,
// and hooks for the engine's other services (physics, network, audio).
class App {
public:
    static constexpr double kFrameMs = 1000.0 / 60.0;

    explicit App(Clock& clock);

    Clock& clock() { return clock_; }
    double now() const { return clock_.nowMs(); }
    int frameCount() const { return frame_; }

    // The root of the display tree; its transform maps content units to window pixels.
    const GroupPtr& root() const { return root_; }

    Timers& timers() { return timers_; }
    Tweens& tweens() { return tweens_; }

    ListenerList<const FrameEvent&>& enterFrame() { return enterFrame_; }
    ListenerList<SystemEventType>& systemEvents() { return system_; }
    ListenerList<const KeyEvent&>& keyEvents() { return keys_; }
    ListenerList<const NotificationEvent&>& notifications() { return notifications_; }

    // Services run after the enterFrame listeners, in the order added.
    void addFrameHook(std::function<void(double nowMs)> hook) { hooks_.push_back(std::move(hook)); }

    // Sprites advance with the clock while they live.
    void trackSprite(const std::shared_ptr<Sprite>& s) { sprites_.push_back(s); }

    // Input, delivered at the start of the next frame. Positions in window pixels.
    void queueTouch(TouchPhase phase, float px, float py, int touchId = 0);
    void queueKey(KeyEvent k) { input_.push_back(Input{Input::Key, {}, std::move(k), {}, {}}); }
    void queueSystem(SystemEventType t) { input_.push_back(Input{Input::System, {}, {}, t, {}}); }
    void queueNotification(NotificationEvent n) { input_.push_back(Input{Input::Notification, {}, {}, {}, std::move(n)}); }
    // A mouse-wheel turn over a window point; goes to the wheel listeners of the
    // objects under it, topmost first, until one consumes it.
    void queueWheel(float px, float py, float dx, float dy);

    // Touch hit testing: the objects under a window point, topmost first.
    std::vector<NodePtr> hitTest(float px, float py) const;
    // Later phases of this touch go to the object only (nullptr clears).
    void setFocus(const NodePtr& n) { focus_ = n; }
    // Hands a touch (content coordinates) to the objects under it that lie
    // inside `within` (itself included), topmost first, as the loop would: their touch listeners,
    // or their tap listeners when `tap`. True when one consumed it. Widgets
    // that claimed a touch pass a tap on to their content this way.
    bool dispatchTouch(const Node& within, TouchEvent ev, bool tap);

    // A listener tag no other caller of this app gets.
    std::string uniqueTag(std::string_view prefix);

    // Runs one frame at the clock's current time.
    void step();

    // Converts between window pixels and the coordinates of any node.
    static void toLocal(const Node& n, float px, float py, float& lx, float& ly);
    static void toWindow(const Node& n, float lx, float ly, float& px, float& py);

private:
    struct TouchInput {
        TouchPhase phase;
        float px, py;
        int id;
    };
    struct Input {
        enum Kind { Touch, Key, System, Notification, Wheel } kind;
        TouchInput touch;
        KeyEvent key;
        SystemEventType system;
        NotificationEvent note;
        float wheelDx = 0, wheelDy = 0;
    };
    void deliverTouch(const TouchInput& t);
    void deliverWheel(const Input& in);
    bool offerCapture(const std::vector<NodePtr>& targets, TouchEvent& ev);
    void collectHits(const NodePtr& n, const Affine& parentT, float px, float py, std::vector<NodePtr>& out) const;

    Clock& clock_;
    GroupPtr root_;
    Timers timers_;
    Tweens tweens_;
    ListenerList<const FrameEvent&> enterFrame_;
    ListenerList<SystemEventType> system_;
    ListenerList<const KeyEvent&> keys_;
    ListenerList<const NotificationEvent&> notifications_;
    std::vector<std::function<void(double)>> hooks_;
    std::vector<std::weak_ptr<Sprite>> sprites_;
    std::deque<Input> input_;
    std::weak_ptr<Node> focus_;
    std::weak_ptr<Node> claimer_;  // the object that claimed the current touch
    bool claimed_ = false;
    uint64_t nextTag_ = 1;
    struct TouchStart {
        float px = 0, py = 0, sx = 0, sy = 0;
        double at = 0;
        bool active = false;
    } touchStart_;
    int frame_ = 0;
};

} // namespace plat
