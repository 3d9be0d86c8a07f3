// The whole loop as a player goes through it: title, run, knockout, revive offer,
// recap, and the next run through the billboard. Needs the run's lifecycle and
// HUD to be wired into the menus; until then the cases are skipped.
#include <gtest/gtest.h>

#include "src/game/engine/engine.h"
#include "src/menus/billboard.h"
#include "src/menus/continue_screen.h"
#include "src/menus/recap.h"
#include "src/menus/title.h"
#include "tests/menus/menus_fixture.h"

using menus_test::toTitle;
using test::Harness;

namespace {

bool runWired(Game& g) {
    const auto& l = g.links;
    return g.engine && l.startIntro && l.resurrectPlayer && l.resetGame && l.getResulsData && l.getIsNewRecord;
}

// Plays with a jump now and then until the revive offer shows (or time runs out).
bool playUntilKnockout(Harness& h, double capMs = 180000) {
    auto& g = h.game();
    for (double t = 0; t < capMs; t += 600) {
        if (g.screens.get<ContinueScreen>()->isBuilt()) return true;
        h.tap(0, 150);
        h.runMs(600);
    }
    return g.screens.get<ContinueScreen>()->isBuilt();
}

nlohmann::ordered_json saved(const Harness& h) {
    return nlohmann::ordered_json::parse(h.readFile("userdata.json"), nullptr, false);
}

} // namespace

TEST(RecapLoop, DeclineTheReviveThenRunAgainThroughTheBillboard) {
    Harness h;
    auto& g = h.game();
    toTitle(h);
    if (!runWired(g)) GTEST_SKIP() << "the run's lifecycle and HUD are not wired into the menus yet";

    EXPECT_TRUE(h.tapAt(menus_test::kPlay));  // PLAY
    h.runMs(700);
    EXPECT_FALSE(g.screens.get<Title>()->isBuilt());
    ASSERT_TRUE(playUntilKnockout(h));
    EXPECT_EQ(g.screens.get<ContinueScreen>()->cash, 2);
    h.runMs(250);
    EXPECT_TRUE(h.tapAt(menus_test::kNoThanks));  // no thanks
    ASSERT_TRUE(menus_test::toRecapThroughUnlocks(h));

    const auto r = g.links.getResulsData();
    ASSERT_EQ(r.size(), 4u);
    const auto file = saved(h);
    EXPECT_EQ(file["cash"], r[2]);  // a fresh record: the balances are this run's takings
    EXPECT_EQ(file["diamonds"], r[3]);
    EXPECT_EQ(file["bestRun"], r[0]);

    h.runMs(1700);
    const int tickBefore = g.engine->getFrameTick();
    EXPECT_TRUE(h.tapAt(menus_test::kPlay));  // PLAY AGAIN!
    h.runMs(150);
    EXPECT_TRUE(g.screens.get<Billboard>()->isBuilt());
    h.runMs(1000);
    h.runMs(3000);
    EXPECT_FALSE(g.screens.get<Recap>()->isBuilt());  // the rebuild took it away under the card
    h.runMs(2000 + 600);
    EXPECT_FALSE(g.screens.get<Billboard>()->isBuilt());  // the intro closed it
    h.runMs(3700);
    const int t = g.engine->getFrameTick();
    EXPECT_GT(t, 0);
    EXPECT_LT(t, tickBefore);  // a new run counts from its own start
}

TEST(RecapLoop, PayTheReviveAndRideOn) {
    Harness h;
    auto& g = h.game();
    toTitle(h);
    if (!runWired(g)) GTEST_SKIP() << "the run's lifecycle and HUD are not wired into the menus yet";
    g.userdata["diamonds"] = 10;

    EXPECT_TRUE(h.tapAt(menus_test::kPlay));
    h.runMs(700);
    ASSERT_TRUE(playUntilKnockout(h));
    const int64_t diamonds = g.userdata["diamonds"].get<int64_t>();
    h.runMs(250);
    EXPECT_TRUE(h.tapAt(menus_test::kSaveMe));  // Save me!
    EXPECT_EQ(g.userdata["diamonds"], diamonds - 2);
    h.runMs(1000);
    EXPECT_FALSE(g.screens.get<ContinueScreen>()->isBuilt());
    EXPECT_FALSE(g.screens.get<Recap>()->isBuilt());
    const int tick = g.engine->getFrameTick();
    h.runMs(500);
    EXPECT_GT(g.engine->getFrameTick(), tick);  // the run goes on
    ASSERT_TRUE(playUntilKnockout(h));
    EXPECT_EQ(g.screens.get<ContinueScreen>()->cash, 4);  // the second offer of the run
}
