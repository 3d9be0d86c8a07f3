#pragma once
// Shared set-up of the menu tests: boot to the title, and stand-ins for the run's
// results where a test needs a recap without playing a run.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/text.h"
#include "src/common/utilities.h"
#include "src/main/game.h"
#include "tests/support/harness.h"

namespace menus_test {

// The loading screen hands over to the title at the voice delay plus 9.2 s.
inline constexpr double kTitleAtMs = 7000 + 9200;
// The title's intro ends and its input unlocks 1.7 s after its build.
inline constexpr double kTitleUnlockMs = 1700;

inline std::string textOf(const test::Harness& h, const std::string& path) {
    auto t = std::dynamic_pointer_cast<plat::Text>(h.find(path));
    return t ? t->text() : std::string("<no text at ") + path + ">";
}

// Boots and waits until the title has taken input.
inline void toTitle(test::Harness& h) { h.runMs(kTitleAtMs + kTitleUnlockMs + 50); }

// Results as the HUD would hand them over: feet, tricks, cash, diamonds.
inline void fakeResults(Game& g, std::array<int64_t, 4> r, bool newRecord) {
    g.links.getResulsData = [r] { return std::vector<int64_t>(r.begin(), r.end()); };
    g.links.getIsNewRecord = [newRecord] { return newRecord; };
}

} // namespace menus_test
