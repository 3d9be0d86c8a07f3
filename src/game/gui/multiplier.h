#pragma once
#include <cstdint>
#include <utility>

#include <nlohmann/json.hpp>

namespace gui {

// The cash multiplier in whole tenths (3.4 -> 34), so that payouts are exact:
// binary fractions make 45 x 1.4 floor to 62. 0 means no multiplier; so does
// any stored value that no roll of two dice can give (below 1.1 or above 6.6,
// or not a number).
int multiplierTenths(const nlohmann::ordered_json& curMulti);

// amount x multiplier, rounded down; the amount itself without a multiplier.
int64_t applyMultiplier(int64_t amount, int tenths);

// The two dice the multiplier shows: its whole part and its tenths digit.
std::pair<int, int> diceFaces(int tenths);

} // namespace gui
