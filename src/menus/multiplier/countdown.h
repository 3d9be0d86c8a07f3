#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "src/main/module_calls.h"

class Game;

// The cash multiplier's time: `rollCountdown` is its end on the device clock (epoch
// seconds, 0 for none) and `curMulti` its value (1.1 to 6.6, 0 for none).
namespace multi {

inline constexpr int64_t kRollSeconds = 180;

// The end after one more roll: three minutes on top of what is left, counted from
// now when nothing runs (or what is stored has already passed).
int64_t extendedEnd(int64_t rollCountdown, int64_t now);

// The multiplier two dice make: 4 and 6 give 4.6.
double valueOf(int die1, int die2);

// Minutes within the hour and seconds, as four digits: 1 h 5 min reads 0,5,0,0.
std::array<int, 4> digitsOf(int64_t secondsLeft);

// One frame of the countdown: ends a multiplier whose time is up (or whose fields
// are unreadable, with one console line) and says how many seconds are left.
int64_t tick(nlohmann::ordered_json& userdata, int64_t now, const std::function<void(const std::string&)>& log);

} // namespace multi

// `multiplier`'s per-frame countdown. It lives for the whole app and writes the
// digits of whichever counter is up: the dice popup's, the title's or the recap's.
class MultiplierTimer : public MultiplierCalls {
public:
    explicit MultiplierTimer(Game& game) : game_(game) {}
    void startMutliTimer() override;
    // The frame's work (what the registered handler runs).
    void onFrame();

private:
    Game& game_;
};
