/*
 * Plays the dice popup and the prize wheel through simulated taps and takes a named screenshot at
 * each stage, for each shape in kShapes. Time moves only by runMs, so each wait picks the moment
 * of the animation that a picture shows. A failed tap ends the test, as later pictures depend on
 * it, while a failed screenshot lets it go on.
 */
#include <gtest/gtest.h>

#include <string>

#include "src/menus/title.h"
#include "src/common/owned_gear.h"
#include "tests/menus/menus_fixture.h"
#include "tests/review/review_shapes.h"

using menus_test::toTitle;
using review::kShapes;
using review::sized;
using test::Harness;

// The make-it-rain popup before and after a roll, and the title's running countdown.
TEST(DiceScreenshots, PopupAndCountdownAtBothShapes) {
    for (const auto& s : kShapes) {
        // A new harness for each shape, so cash, flags and spins do not carry over.
        Harness h(sized(s));
        auto& g = h.game();
        g.userdata["cash"] = 12345;
        toTitle(h);
        // With this flag set, the popup's first-visit card, due 500 ms after opening, stays out of
        // the picture.
        g.userdata["tutorials"]["multiplier"] = true;
        ASSERT_TRUE(h.tapAt(menus_test::kMain + "roll"));
        h.runMs(1200);
        EXPECT_TRUE(h.screenshot(std::string("dice_fresh_") + s.tag));
        ASSERT_TRUE(h.tapAt("layer_menus.grp_main.main.roll"));
        h.runMs(900);
        EXPECT_TRUE(h.screenshot(std::string("dice_rolling_") + s.tag));
        // 900 + 1700 = 2600 ms after the tap, when the result is showing.
        h.runMs(1700);
        EXPECT_TRUE(h.screenshot(std::string("dice_result_") + s.tag));
        ASSERT_TRUE(h.tapAt("layer_menus.grp_main.main.good"));
        h.runMs(2500);
        EXPECT_TRUE(h.screenshot(std::string("title_countdown_") + s.tag));
    }
}

// The prize wheel before, during and after a spin, its win popup (a board, then cash)
// and the not-enough-cash popup over it.
TEST(CasinoScreenshots, WheelSpinWinAndFundsAtBothShapes) {
    for (const auto& s : kShapes) {
        Harness h(sized(s));
        auto& g = h.game();
        toTitle(h);
        g.userdata["cash"] = 12345;
        g.userdata["tutorials"]["casino"] = true;
        ASSERT_TRUE(h.tapAt(menus_test::kCasino));
        h.runMs(2500);
        EXPECT_TRUE(h.screenshot(std::string("casino_free_") + s.tag));
        ASSERT_TRUE(h.tapAt("layer_menus.grp_main.main.spinbtn.hit"));
        h.runMs(3000);
        EXPECT_TRUE(h.screenshot(std::string("casino_spinning_") + s.tag));
        // The pictures fall 3000, 7600 and 10100 ms after the tap: turning, at rest, and with the
        // win popup open.
        h.runMs(4600);
        EXPECT_TRUE(h.screenshot(std::string("casino_rest_") + s.tag));
        h.runMs(2500);
        EXPECT_TRUE(h.screenshot(std::string("casino_win_gear_") + s.tag));
        ASSERT_TRUE(h.tapAt("layer_menus.grp_main.win.panel.close"));
        h.runMs(600);
        EXPECT_TRUE(h.screenshot(std::string("casino_priced_") + s.tag));
        // Every gear item owned: the paid spin pays currency.
        for (const char* kind : {"board", "shirt", "pants"})
            for (int i = 1; i <= 10; ++i) gear::acquire(g.userdata, kind, std::string(kind) + (i < 10 ? "0" : "") + std::to_string(i));
        // The ids above are padded to two digits, board09 and then board10.
        ASSERT_TRUE(h.tapAt("layer_menus.grp_main.main.spinbtn.hit"));
        h.runMs(7500 + 1000 + 1500);
        EXPECT_TRUE(h.screenshot(std::string("casino_win_cash_") + s.tag));
        ASSERT_TRUE(h.tapAt("layer_menus.grp_main.win.panel.close"));
        h.runMs(600);
        // Must stay below the price of a spin, or the wheel would turn instead of opening the
        // funds popup.
        g.userdata["cash"] = 10;
        ASSERT_TRUE(h.tapAt("layer_menus.grp_main.main.spinbtn.hit"));
        h.runMs(500);
        EXPECT_TRUE(h.screenshot(std::string("casino_funds_") + s.tag));
    }
}
