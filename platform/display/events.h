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

} // namespace plat
