#include <gtest/gtest.h>

#include <string>

#include "src/menus/title.h"
#include "tests/menus/menus_fixture.h"

using menus_test::toTitle;
using test::Harness;

namespace {

Harness::Options sized(int w, int h) {
    Harness::Options o;
    o.width = w;
    o.height = h;
    return o;
}

struct Shape {
    int w, h;
    const char* tag;
};
constexpr Shape kShapes[] = {{1366, 768, "16x9"}, {1024, 768, "4x3"}};

} // namespace

// The make-it-rain popup before and after a roll, and the title's running countdown.
TEST(DiceScreenshots, PopupAndCountdownAtBothShapes) {
    for (const auto& s : kShapes) {
        Harness h(sized(s.w, s.h));
        auto& g = h.game();
        g.userdata["cash"] = 12345;
        toTitle(h);
        g.userdata["tutorials"]["multiplier"] = true;
        ASSERT_TRUE(h.tapAt(menus_test::kMain + "roll"));
        h.runMs(1200);
        EXPECT_TRUE(h.screenshot(std::string("dice_fresh_") + s.tag));
        ASSERT_TRUE(h.tapAt("layer_menus.grp_main.main.roll"));
        h.runMs(900);
        EXPECT_TRUE(h.screenshot(std::string("dice_rolling_") + s.tag));
        h.runMs(1700);
        EXPECT_TRUE(h.screenshot(std::string("dice_result_") + s.tag));
        ASSERT_TRUE(h.tapAt("layer_menus.grp_main.main.good"));
        h.runMs(2500);
        EXPECT_TRUE(h.screenshot(std::string("title_countdown_") + s.tag));
    }
}
