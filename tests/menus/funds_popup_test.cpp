#include <gtest/gtest.h>

#include <string>

#include "platform/display/shapes.h"
#include "src/menus/continue_screen.h"
#include "src/menus/less_funds.h"
#include "src/menus/title.h"
#include "tests/menus/menus_fixture.h"
#include "tests/support/stand_in.h"

using menus_test::textOf;
using menus_test::toTitle;
using test::Harness;

namespace {

const std::string kPopup = "layer_menus.grp_main.";

// A game past its title, with a prize wheel that stays on screen until it is closed.
class Funds : public ::testing::Test {
protected:
    void SetUp() override {
        toTitle(h);
        if (auto r = g.screens.get<Title>()->root()) r->removeSelf();
        wheel.staysOpen = true;
    }
    // Taps the middle of a part of the popup, found by its name path.
    void tapPart(const std::string& path) {
        // The node's own origin is taken to window pixels and back to stage units, so offsets and
        // rotation of the groups above it are counted in.
        auto n = h.find(kPopup + path);
        ASSERT_NE(n, nullptr) << path;
        float px, py, sx, sy;
        plat::App::toWindow(*n, 0, 0, px, py);
        g.windowToStage(px, py, sx, sy);
        h.tap(sx, sy);
    }
    void openWheelThenPopup() {
        g.screens.open("casino", "title");
        g.screens.open("lessMoney", "");
        h.runMs(320);  // in place
    }

    Harness h;
    Game& g = h.game();
    // Installed while the fixture is constructed, before SetUp brings the game to its title.
    test::StandInScreen& wheel = test::standIn(g, "casino");
    test::StandInScreen& multiplier = test::standIn(g, "multiplier");
};

} // namespace

TEST_F(Funds, EachPopupSaysWhatIsShortAndCarriesItsButtons) {
    struct Case {
        const char* alias;
        const char* title;
        const char* message;
        // Where the panel comes to rest. Larger y is lower, so the cash popup starts at 150 and
        // rises to -50.
        float panelY;
        bool buttons;
    } cases[] = {
        {"lessMoney", "OH SNAP!", "you don't have enough cash!", -50, true},
        {"lessDiamonds", "OH SNAP", "you don't have enough diamonds!", 0, false},
    };
    for (const auto& c : cases) {
        g.screens.open(c.alias, "");
        EXPECT_FLOAT_EQ(h.find(kPopup + "main")->y, c.panelY + 200) << c.alias;  // below its place at first
        EXPECT_FLOAT_EQ(h.find(kPopup + "main")->alpha, 0) << c.alias;
        h.runMs(320);
        auto main = h.find(kPopup + "main");
        EXPECT_FLOAT_EQ(main->y, c.panelY) << c.alias;
        EXPECT_FLOAT_EQ(main->alpha, 1) << c.alias;
        EXPECT_FLOAT_EQ(h.find(kPopup + "black")->alpha, 0.7f) << c.alias;
        EXPECT_EQ(textOf(h, kPopup + "main.message.txt_title"), c.title);
        EXPECT_EQ(textOf(h, kPopup + "main.message.txt_value"), c.message);
        EXPECT_FLOAT_EQ(h.find(kPopup + "main.message")->rotation, -7);
        EXPECT_NE(h.find(kPopup + "main.close"), nullptr);
        auto play = h.find(kPopup + "main.play"), roll = h.find(kPopup + "main.roll");
        EXPECT_EQ(play != nullptr, c.buttons) << c.alias;
        EXPECT_EQ(roll != nullptr, c.buttons) << c.alias;
        if (c.buttons) {
            EXPECT_EQ(textOf(h, kPopup + "main.roll.txt_value"), "MAKE IT RAIN!");
            EXPECT_LT(play->y, roll->y);  // PLAY above MAKE IT RAIN!
            EXPECT_GT(play->y, h.find(kPopup + "main.message")->y);  // both below the text
        }
        // Both popups use the same part names, so one has to go before the next is looked up.
        g.screens.killModule(c.alias);
    }
}

TEST_F(Funds, NotEnoughCashLeadsOnByTheButtonTouched) {
    struct Case {
        const char* part;
        // The next screen follows 300 ms after the close begins and the popup is gone at 400 ms.
        // For main.roll that makes 250 + 300 = 550 ms and 650 ms from the tap, and the waits below
        // look at 500, 600 and 660 ms.
        double closeAfterMs;         // from the tap to the close
        size_t multipliers, wheelCloses;
    } cases[] = {
        {"main.close", 0, 0, 0},
        {"main.roll", 250, 1, 0},
        {"main.play", 250, 0, 1},
    };
    for (const auto& c : cases) {
        multiplier.origins.clear();
        wheel.closes.clear();
        openWheelThenPopup();
        tapPart(c.part);
        tapPart(c.part);  // a second tap counts for nothing
        h.runMs(c.closeAfterMs + 250);
        EXPECT_TRUE(multiplier.origins.empty()) << c.part << ": nothing before 300 ms after the close";
        EXPECT_TRUE(wheel.closes.empty()) << c.part;
        h.runMs(100);
        ASSERT_EQ(multiplier.origins.size(), c.multipliers) << c.part;
        if (c.multipliers) {
            EXPECT_EQ(multiplier.origins[0], "");  // opened with no origin
        }
        ASSERT_EQ(wheel.closes.size(), c.wheelCloses) << c.part;
        if (c.wheelCloses) {
            EXPECT_EQ(wheel.closes[0], "play");
        }
        EXPECT_TRUE(g.screens.isBuilt("lessMoney")) << c.part;
        h.runMs(60);
        EXPECT_FALSE(g.screens.isBuilt("lessMoney")) << c.part << ": gone 400 ms after the close began";
        EXPECT_EQ(wheel.isBuilt(), c.wheelCloses == 0) << c.part << ": only PLAY takes the wheel away";
    }
}

TEST_F(Funds, PlayWithTheWheelGoneStartsNothing) {
    openWheelThenPopup();
    wheel.built = false;  // taken off while the popup was up
    tapPart("main.play");
    // Well past the 250 + 400 ms in which the popup goes, so a late call to the wheel would be
    // seen.
    h.runMs(1000);
    EXPECT_TRUE(wheel.closes.empty());
    EXPECT_FALSE(g.screens.isBuilt("lessMoney"));
}

TEST_F(Funds, TheDimmerTakesEveryTouchMeantForTheWheel) {
    int beneath = 0;
    auto probe = g.util->addFill(g.layer_stage, "probe", 1, 1, 1, 1, 0, 0, 1366, 768);
    probe->addTouchListener([&](const plat::TouchEvent& e) {
        if (e.phase == plat::TouchPhase::Began) ++beneath;
        return true;
    });
    g.screens.open("lessMoney", "");
    h.tap(-600, 300);  // at once, while the dimmer is still clear
    h.runMs(320);
    h.tap(600, 300);
    EXPECT_EQ(beneath, 0);
    g.screens.killModule("lessMoney");
    h.tap(600, 300);
    // The same tap now arrives, which shows that the zero above was the dimmer's doing and not a
    // deaf probe.
    EXPECT_EQ(beneath, 1);
}

TEST_F(Funds, TooFewDiamondsForTheReviveShowsOhSnapAndComesBackAtThePrice) {
    auto& offer = *g.screens.get<ContinueScreen>();
    // Enough for the first price of 2 but not for the second of 4, so the second offer is the one
    // that fails.
    g.userdata["diamonds"] = 3;
    offer.buildModule();  // priced 2
    offer.root()->removeSelf();
    offer.buildModule();  // priced 4
    h.runMs(250);
    ASSERT_EQ(offer.cash, 4);
    ASSERT_TRUE(h.tapAt(menus_test::kSaveMe));
    h.runMs(700);  // the offer closes 250 ms after the tap and is gone 400 ms later
    EXPECT_FALSE(offer.isBuilt());
    ASSERT_TRUE(g.screens.isBuilt("lessDiamonds"));
    EXPECT_EQ(textOf(h, kPopup + "main.message.txt_title"), "OH SNAP");
    EXPECT_EQ(g.userdata["diamonds"], 3);
    tapPart("main.close");
    h.runMs(260);
    EXPECT_FALSE(offer.isBuilt());
    h.runMs(40);
    ASSERT_TRUE(offer.isBuilt()) << "the offer comes back 300 ms after the tap";
    // Still 4: coming back after the popup does not count as another offer, which would have
    // raised the price.
    EXPECT_EQ(offer.cash, 4);
    EXPECT_EQ(offer.view, 2);
    EXPECT_GE(offer.ticksLeft(), ContinueScreen::kTicks - 1);  // a full countdown
    // 500 ms after the tap in all, past the 400 ms the popup needs to go.
    h.runMs(200);
    EXPECT_FALSE(g.screens.isBuilt("lessDiamonds"));
}

TEST_F(Funds, NotEnoughDiamondsFromAnywhereElseLeadsNowhere) {
    // Opened with an origin of its own and no revive offer behind it, so the close has nothing to
    // bring back.
    g.screens.open("lessDiamonds", "title");
    h.runMs(320);
    tapPart("main.close");
    h.runMs(1000);
    EXPECT_FALSE(g.screens.isBuilt("lessDiamonds"));
    EXPECT_FALSE(g.screens.isBuilt("continue"));
}

// Pictures for review: both popups over the revive offer's backdrop of the run.
TEST(FundsScreenshots, BothPopups) {
    Harness h;
    auto& g = h.game();
    toTitle(h);
    g.screens.killModule("title");
    for (const char* alias : {"lessMoney", "lessDiamonds"}) {
        g.screens.open(alias, "");
        // The panel is in place by 320 ms; a much earlier picture would catch it still moving.
        h.runMs(400);
        EXPECT_TRUE(h.screenshot(std::string("funds_") + alias));
        g.screens.killModule(alias);
    }
}
