/*
 * Walks one harness per window shape through title, revive offer, recap and billboard, saving a
 * picture at each stop. Balances, countdown and multiplier travel between the steps in userdata,
 * so the order of writes, builds and pictures matters. Screens are built directly, and the title
 * and recap are taken down before the next one goes up.
 */
#include <gtest/gtest.h>

#include "src/menus/billboard.h"
#include "src/menus/continue_screen.h"
#include "src/menus/recap.h"
#include "src/menus/title.h"
#include "tests/menus/menus_fixture.h"
#include "tests/review/review_shapes.h"

using menus_test::fakeResults;
using menus_test::toTitle;
using review::kShapes;
using review::sized;
using test::Harness;

// Pictures for review: every screen of the loop at both screen shapes.
TEST(TitleScreenshots, EveryScreenAtBothShapes) {
    for (const auto& s : kShapes) {
        Harness h(sized(s));
        auto& g = h.game();
        g.userdata["cash"] = 12345;
        g.userdata["diamonds"] = 87;
        g.userdata["bestRun"] = 4321;
        toTitle(h);
        EXPECT_TRUE(h.screenshot(std::string("title_") + s.tag));

        // The countdown is an absolute time on the platform's clock, 600 seconds ahead, so the
        // title is rebuilt with a multiplier still running.
        g.userdata["rollCountdown"] = g.platform.clock().epochSeconds() + 600;
        g.userdata["curMulti"] = 2.3;
        g.screens.get<Title>()->buildModule();
        h.runMs(1800);
        EXPECT_TRUE(h.screenshot(std::string("title_multiplier_") + s.tag));
        // Cleared again so the revive and record pictures start without a multiplier.
        g.userdata["rollCountdown"] = 0;
        g.userdata["curMulti"] = 0;

        if (g.screens.get<Title>()->root()) g.screens.get<Title>()->root()->removeSelf();
        g.screens.get<ContinueScreen>()->buildModule();
        h.runMs(400);
        EXPECT_TRUE(h.screenshot(std::string("revive_") + s.tag));
        EXPECT_TRUE(h.tapAt(menus_test::kNoThanks));  // declined, the recap follows
        h.runMs(500);
        // Takes down the recap that followed the declined offer, so the next one is built from the
        // faked results.
        g.screens.get<Recap>()->killModule();

        fakeResults(g, {4321, 12, 56, 3}, true);
        g.screens.get<Recap>()->buildModule();
        h.runMs(1700);
        EXPECT_TRUE(h.screenshot(std::string("recap_record_") + s.tag));
        g.screens.get<Recap>()->killModule();

        fakeResults(g, {1000, 3, 1234, 15}, false);
        g.userdata["rollCountdown"] = g.platform.clock().epochSeconds() + 600;
        g.userdata["curMulti"] = 4.6;
        g.screens.get<Recap>()->buildModule();
        h.runMs(1700);
        EXPECT_TRUE(h.screenshot(std::string("recap_") + s.tag));
        g.screens.get<Recap>()->killModule();

        g.screens.get<Billboard>()->buildModule();
        h.runMs(2000);
        EXPECT_TRUE(h.screenshot(std::string("billboard_") + s.tag));
    }
}
