#include "src/game/gui/multiplier.h"

#include <cmath>
#include <limits>

namespace gui {

int multiplierTenths(const nlohmann::ordered_json& curMulti) {
    if (!curMulti.is_number()) return 0;
    const double v = curMulti.get<double>();
    if (!std::isfinite(v)) return 0;
    const long tenths = std::lround(v * 10);
    return tenths >= 11 && tenths <= 66 ? static_cast<int>(tenths) : 0;
}

int64_t applyMultiplier(int64_t amount, int tenths) {
    if (tenths <= 0) return amount;
    // Guard the product; amounts this large never come from a run.
    constexpr int64_t kLimit = std::numeric_limits<int64_t>::max() / 100;
    if (amount > kLimit) amount = kLimit;
    const int64_t scaled = amount * tenths;
    // Rounded down also for a negative amount.
    return scaled >= 0 ? scaled / 10 : -((-scaled + 9) / 10);
}

std::pair<int, int> diceFaces(int tenths) { return {tenths / 10, tenths % 10}; }

} // namespace gui
