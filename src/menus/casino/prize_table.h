#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The prize wheel's table and the arithmetic of its 40 wedges. Nothing here draws.
namespace wheel {

inline constexpr int kWedges = 40;
inline constexpr double kWedgeDegrees = 9;

// One row of the prize file: gear ("board", "shirt", "pants") or currency ("cash",
// "diamond", with an amount).
struct Prize {
    std::string type, id;
    int64_t value = 0;
    bool isGear() const { return type == "board" || type == "shirt" || type == "pants"; }
};

using Log = std::function<void(const std::string&)>;
// Whether a gear row names a catalogue item of its kind.
using KnownGear = std::function<bool(const std::string& type, const std::string& id)>;

// The rows of the prize file's text worth a wedge, in file order; one line for
// each row left out and one when the text itself is damaged.
std::vector<Prize> readPrizes(std::string_view text, const KnownGear& known, const Log& log);

// The wedges' prizes: gear in cycles of board, shirt, pants, and a currency row on
// every s-th place (s = rows / currency rows). Every row finds a place; a table
// shorter than the wheel repeats around it; an empty one leaves it empty.
std::vector<Prize> layWedges(const std::vector<Prize>& rows);

// Numbers (from 1) of the wedges a spin may land on: currency, and gear not owned.
std::vector<int> eligibleWedges(const std::vector<Prize>& wedges, const std::function<bool(const Prize&)>& owned);

// The wedge a spin lands on: a uniform pick among the eligible, or wedge 2 on a
// player's first spin when it may be won. Nothing when nothing may be won.
std::optional<int> chooseWedge(const std::vector<int>& eligible, int64_t totalSpins,
                               const std::function<size_t(size_t)>& pickBelow);

// The rotation (degrees, clockwise) that rests wedge n's middle on the reading line.
inline double restingRotation(int n) { return -3600 + kWedgeDegrees / 2 - kWedgeDegrees * n; }
// The wedge that covers the reading line at a rotation.
int wedgeAt(double rotation);
// A rotation brought into [0, 360).
double withinOneTurn(double rotation);

// The four tweens of a spin from rotation r0: target rotation, start and length (ms).
struct Step {
    double target, startMs, ms;
};
std::vector<Step> spinSteps(double r0, int n);

// "22:07:23": hours (not capped), minutes and seconds, two digits each at least.
std::string countdownText(int64_t seconds);

} // namespace wheel
