#pragma once
#include <functional>
#include <memory>
#include <string>

namespace plat {

class Node;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// A touch in content coordinates (the display root's space). `target` is the
// object whose listener is being called.
struct TouchEvent {
    TouchPhase phase = TouchPhase::Began;
    float x = 0, y = 0;
    float xStart = 0, yStart = 0;
    int touchId = 0;
    std::weak_ptr<Node> target;
};

// A listener returns true to consume the event: nothing below it receives it.
using TouchListener = std::function<bool(const TouchEvent&)>;

// A turn of the mouse wheel over a point (content coordinates). dy > 0 is a
// turn away from the player (the view should go up), dx > 0 to the right; one
// notch is 1.
struct WheelEvent {
    float x = 0, y = 0;
    float dx = 0, dy = 0;
    std::weak_ptr<Node> target;
};

using WheelListener = std::function<bool(const WheelEvent&)>;

} // namespace plat
