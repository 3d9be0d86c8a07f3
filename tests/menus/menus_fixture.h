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
#include "src/menus/achievements/unlock_carousel.h"
#include "src/menus/recap.h"
#include "tests/support/harness.h"

namespace menus_test {

// The loading screen hands over to the title at the voice delay plus 9.2 s.
inline constexpr double kTitleAtMs = 7000 + 9200;
// The title's intro ends and its input unlocks 1.7 s after its build.
inline constexpr double kTitleUnlockMs = 1700;

// The buttons of the title, the revive offer and the recap, by name path from the
// display root, for Harness::tapAt.
inline const std::string kMain = "layer_menus.grp_main.main.";
inline const std::string kPlay = kMain + "play";          // PLAY, and PLAY AGAIN! on the recap
inline const std::string kSettings = kMain + "settings";  // the title's settings icon
inline const std::string kHome = kMain + "home";          // the recap's way back to the title
inline const std::string kGearUp = kMain + "gear";
inline const std::string kCasino = kMain + "casino";
inline const std::string kNoThanks = kMain + "close";     // the revive offer's close
inline const std::string kSaveMe = kMain + "save";

inline std::string textOf(const test::Harness& h, const std::string& path) {
    auto t = std::dynamic_pointer_cast<plat::Text>(h.find(path));
    return t ? t->text() : std::string("<no text at ") + path + ">";
}

// Boots a player who has seen the first-launch slides and waits until the title
// has taken input.
inline void toTitle(test::Harness& h) {
    auto& ud = h.game().userdata;
    if (ud.is_object() && ud["tutorials"].is_object()) ud["tutorials"]["main"] = true;
    h.runMs(kTitleAtMs + kTitleUnlockMs + 50);
}

// Results as the HUD would hand them over: feet, tricks, cash, diamonds.
inline void fakeResults(Game& g, std::array<int64_t, 4> r, bool newRecord) {
    g.links.getResulsData = [r] { return std::vector<int64_t>(r.begin(), r.end()); };
    g.links.getIsNewRecord = [newRecord] { return newRecord; };
}

// After the revive offer's decline: a run that unlocked something shows its
// unlocks over the badge screen first. Closes both as a player would and waits for
// the recap; false when it does not come within the time.
inline bool toRecapThroughUnlocks(test::Harness& h, double capMs = 6000) {
    Game& g = h.game();
    auto* ach = achievementsOf(g);
    for (double t = 0; t <= capMs; t += 50) {
        if (g.screens.get<Recap>()->isBuilt()) return true;
        if (ach && ach->carousel().isBuilt() && !ach->carousel().inputLocked())
            h.tapAt("layer_menus.carousel.close");
        else if (ach && ach->carousel().closed() && g.screens.isBuilt("badges") && t > 0)
            h.tapAt(kMain + "back");
        h.runMs(50);
    }
    return false;
}

} // namespace menus_test
