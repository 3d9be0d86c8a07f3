#pragma once
#include <string>

#include <nlohmann/json.hpp>

class Game;

// The analytics hook: the one place where events would leave the device.
class Tracking {
public:
    explicit Tracking(Game& game) : game_(game) {}
    // event: {section, action, element}. Nothing is sent.
    void trackEvent(const nlohmann::ordered_json& event);
    int eventsSeen() const { return seen_; }

private:
    Game& game_;
    int seen_ = 0;
};
