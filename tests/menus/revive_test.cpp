/*
 * Opens the offer to revive after a knockout and follows its ways out: paying, closing, letting
 * the countdown run out, or having too few diamonds. The calls into the run are replaced by
 * counters, revived for a paid revive and stopped for a decline, so a test can tell which way was
 * taken. Payment is booked at the touch, while the revive, the recap and the popup follow after
 * short delays; the tests therefore run the clock to just before and just after these moments.
 */
#include <gtest/gtest.h>

#include "platform/audio/null_audio_device.h"
#include "platform/display/shapes.h"
#include "src/game/engine/engine.h"
#include "src/menus/continue_screen.h"
#include "src/menus/recap.h"
#include "src/menus/title.h"
#include "tests/support/stand_in.h"
#include "tests/menus/menus_fixture.h"

using menus_test::fakeResults;
using menus_test::textOf;
using menus_test::toTitle;
using test::Harness;

namespace {

// Stage coordinates of the pay and close buttons. They are tapped by position, so moving either
// button on the panel means changing these too.
constexpr float kPayX = 0, kPayY = 92;
constexpr float kCloseX = 322, kCloseY = -182;

// A game past its title (taken away, as during a run) with the calls the offer
// makes into the run counted.
class Revive : public ::testing::Test {
protected:
    void SetUp() override {
        toTitle(h);
        // Also keeps lookups under layer_menus.grp_main.main, a path the title shares, from
        // finding the title's nodes.
        if (auto r = g.screens.get<Title>()->root()) r->removeSelf();
        g.links.resurrectPlayer = [this] { ++revived; };
        g.links.stopRender = [this] { ++stopped; };
        // A decline goes on to the recap, which needs results to show.
        fakeResults(g, {500, 2, 20, 1}, false);
    }
    void withPopup() {
        test::standIn(g, "lessDiamonds", [this](const std::string& from) { popups.push_back(from); });
    }
    // The countdown already runs during the 250 ms of the entrance, so tests that time its end
    // have to subtract them.
    void open(int64_t diamonds) {
        g.userdata["diamonds"] = diamonds;
        g.screens.get<ContinueScreen>()->buildModule();
        h.runMs(250);  // in place
    }
    bool offerUp() { return g.screens.get<ContinueScreen>()->isBuilt(); }

    Harness h;
    Game& g = h.game();
    int revived = 0, stopped = 0;
    std::vector<std::string> popups;
};

} // namespace

// The price is twice the number of offers seen in the run: the third costs 6, the sixth 12.
// SamePrice rebuilds with true and leaves both view and price alone. A new run sets them to 0, so
// its first offer costs 2 again.
TEST_F(Revive, PricePerOfferOfTheRun) {
    enum Step { Offer, SamePrice, NextRun };
    struct Case {
        Step step;
        int64_t view, price;
    } cases[] = {
        {Offer, 1, 2},     {Offer, 2, 4},  {SamePrice, 2, 4}, {Offer, 3, 6},  {Offer, 4, 8}, {Offer, 5, 10},
        {SamePrice, 5, 10}, {SamePrice, 5, 10}, {Offer, 6, 12}, {NextRun, 0, 0}, {Offer, 1, 2}, {Offer, 2, 4},
    };
    auto& c = *g.screens.get<ContinueScreen>();
    EXPECT_EQ(c.view, 0);  // as start-up loads it
    EXPECT_EQ(c.cash, 0);
    for (const auto& k : cases) {
        if (k.step == NextRun) {
            if (c.root()) c.root()->removeSelf();
            g.engine->resetGame("");  // the world's rebuild, 4 s later, starts the next run's count
            h.runMs(4100);
        } else {
            // Nothing removes the previous offer before this call; view still counts up when a new
            // offer is built over a standing one.
            c.buildModule(k.step == SamePrice);
            EXPECT_EQ(textOf(h, "layer_menus.grp_main.main.save.content.txt_value"), std::to_string(k.price));
        }
        EXPECT_EQ(c.view, k.view);
        EXPECT_EQ(c.cash, k.price);
    }
}

TEST_F(Revive, OpensWithTheVoiceAndTheBalance) {
    auto& audio = dynamic_cast<plat::NullAudioDevice&>(h.platform().audio());
    // Only entries logged after this point count, so a sound from start-up cannot pass for the
    // voice.
    const size_t before = audio.log().size();
    open(1234);
    bool voice = false;
    for (size_t i = before; i < audio.log().size(); ++i)
        voice = voice || (audio.log()[i].event == "play" && audio.log()[i].name == "keepridin");
    EXPECT_TRUE(voice);
    EXPECT_EQ(textOf(h, "layer_menus.grp_main.main.txt_title"), "KEEP RIDIN'!");
    EXPECT_EQ(textOf(h, "layer_menus.grp_main.main.save.content.txt_title"), "Save me!");
    EXPECT_EQ(textOf(h, "layer_menus.grp_main.balance.txt_value"), "1,234");
}

TEST_F(Revive, PayingTheWholeBalanceRevives) {
    // Exactly the price of the first offer: a balance equal to the price is enough and leaves 0.
    open(2);
    h.tap(kPayX, kPayY);
    EXPECT_EQ(g.userdata["diamonds"], 0);
    EXPECT_EQ(textOf(h, "layer_menus.grp_main.balance.txt_value"), "0");
    h.runMs(250);
    EXPECT_EQ(revived, 0);
    h.runMs(100);  // 300 ms after the payment
    EXPECT_EQ(revived, 1);
    EXPECT_EQ(stopped, 0);
    h.runMs(100);
    EXPECT_FALSE(offerUp());
    // Longer than the whole 4500 ms countdown, so one that was still running would have raised
    // stopped by now.
    h.runMs(5000);  // the countdown is gone with it
    EXPECT_EQ(revived, 1);
    EXPECT_EQ(stopped, 0);
    EXPECT_FALSE(g.screens.get<Recap>()->isBuilt());
}

TEST_F(Revive, CountdownRunsDownFromTheRightAndDeclinesAtItsEnd) {
    open(0);
    auto fill = h.find("layer_menus.grp_main.main.fill");
    ASSERT_TRUE(fill);
    const float left = fill->x;
    // With the anchor on the left edge, shrinking xScale empties the bar from the right while x
    // stays put.
    EXPECT_FLOAT_EQ(fill->anchorX, 0);
    const int before = g.screens.get<ContinueScreen>()->ticksLeft();
    // A tick lasts 30 ms and the full bar has 150, so this should use up 70 of them. One tick of
    // tolerance allows for where the frames fall.
    h.runMs(30 * 70);
    const int ticked = before - g.screens.get<ContinueScreen>()->ticksLeft();
    EXPECT_NEAR(ticked, 70, 1);
    EXPECT_NEAR(fill->xScale, g.screens.get<ContinueScreen>()->ticksLeft() / 150.0, 1e-5);
    EXPECT_FLOAT_EQ(fill->x, left);
    // 250 ms for opening and 2100 ms of ticks are gone; these 2110 ms bring the total to 4460, 40
    // ms short of the end. The next 100 ms cross it.
    h.runMs(4500 - 30 * 70 - 250 - 40);  // just before the 150th tick
    EXPECT_EQ(stopped, 0);
    h.runMs(100);
    EXPECT_EQ(stopped, 1);  // the same as the close button
    h.runMs(350);
    EXPECT_TRUE(g.screens.get<Recap>()->isBuilt());
    EXPECT_FALSE(offerUp());
    EXPECT_EQ(revived, 0);
}

TEST_F(Revive, CloseLeadsToTheRecapOrToTheCarouselWhenSomethingUnlocked) {
    for (size_t unlocked : {size_t{0}, size_t{2}}) {
        test::achievements(g).unlocks = unlocked;
        // The first pass ends with a recap up; left standing, it would spoil the second pass,
        // where none may appear.
        g.screens.get<Recap>()->killModule();
        test::achievements(g).carousels = 0;
        open(50);
        h.tap(kCloseX, kCloseY);
        EXPECT_EQ(g.userdata["diamonds"], 50);
        h.runMs(350);
        EXPECT_EQ(test::achievements(g).carousels, unlocked ? 1 : 0);
        EXPECT_EQ(g.screens.get<Recap>()->isBuilt(), unlocked == 0);
        h.runMs(100);
        EXPECT_FALSE(offerUp());
    }
}

TEST_F(Revive, TooFewDiamondsGoesToThePopupAndBackAtTheSamePrice) {
    withPopup();
    g.screens.get<ContinueScreen>()->buildModule();  // 2
    g.screens.get<ContinueScreen>()->root()->removeSelf();
    // Three diamonds would have paid the first offer's 2 but not the second's 4.
    open(3);                          // 4
    ASSERT_EQ(g.screens.get<ContinueScreen>()->cash, 4);
    h.tap(kPayX, kPayY);
    EXPECT_EQ(g.userdata["diamonds"], 3);
    // The popup is due after 550 ms in all, so it is still absent at 500 ms and there at 700 ms.
    h.runMs(500);
    EXPECT_TRUE(popups.empty());  // 250 ms to close, 300 ms more to the popup
    h.runMs(200);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0], "continue");
    EXPECT_FALSE(offerUp());
    // Going to the popup is not a decline, so the run must not have been stopped.
    EXPECT_EQ(stopped, 0);
    // The popup's close brings the offer back: same price, full bar.
    g.screens.get<ContinueScreen>()->buildModule(true);
    EXPECT_EQ(g.screens.get<ContinueScreen>()->cash, 4);
    EXPECT_EQ(g.screens.get<ContinueScreen>()->view, 2);
    EXPECT_EQ(g.screens.get<ContinueScreen>()->ticksLeft(), 150);
    h.runMs(600);
    EXPECT_TRUE(offerUp());  // the first offer's removal does not take the new one
}

TEST_F(Revive, OnlyTheFirstChoiceCounts) {
    open(10);
    auto& app = h.platform().app();
    float px, py, cx, cy;
    // Touches queued directly on the app are in window coordinates, so the stage positions are
    // converted first.
    g.stageToWindow(kPayX, kPayY, px, py);
    g.stageToWindow(kCloseX, kCloseY, cx, cy);
    app.queueTouch(plat::TouchPhase::Began, px, py);
    app.queueTouch(plat::TouchPhase::Ended, px, py);
    app.queueTouch(plat::TouchPhase::Began, cx, cy);
    app.queueTouch(plat::TouchPhase::Ended, cx, cy);
    // Both touches are handled in this one step, before any delayed closing could take the second
    // button away. Paying came first and wins: 10 - 2 leaves 8, and no decline follows.
    h.step();
    h.runMs(600);
    EXPECT_EQ(revived, 1);
    EXPECT_EQ(stopped, 0);
    EXPECT_EQ(g.userdata["diamonds"], 8);
    EXPECT_FALSE(g.screens.get<Recap>()->isBuilt());
}

TEST_F(Revive, TouchesAroundThePanelReachNothingBehind) {
    int behind = 0;
    // A stage-wide probe below the menus; it would count a touch that got past the offer.
    auto under = g.util->addFill(g.layer_stage, "probe", 1, 0, 0, 1, 0, 0, 1366, 768);
    under->addTouchListener([&behind](const plat::TouchEvent&) {
        ++behind;
        return true;
    });
    open(10);
    h.tap(-600, 300);
    h.tap(600, 0);
    EXPECT_EQ(behind, 0);
    EXPECT_TRUE(offerUp());
    EXPECT_EQ(g.userdata["diamonds"], 10);
    // The listener refers to the local counter, so the probe has to go before the test body ends.
    under->removeSelf();
}
