#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/display/shapes.h"
#include "src/main/screen_router.h"
#include "src/menus/screen_module.h"
#include "src/menus/title.h"
#include "src/rig/tovan.h"
#include "tests/menus/menus_fixture.h"
#include "tests/support/stand_in.h"

using menus_test::fakeResults;
using menus_test::kTitleAtMs;
using menus_test::toTitle;
using test::Harness;

namespace {

struct Expect {
    const char* origin;
    bool swallows;   // nothing beneath reacts while it is up
    double closeMs;  // from hideMenu to gone, with its work stopped
};

// Every screen the game registers. A new screen joins here with what it promises.
const std::map<std::string, Expect> kScreens = {
    {"loader", {"boot", true, 9200 + 400}},  // its close is the timeline's end
    {"title", {"engine", false, 600}},
    {"continue", {"engine", true, 400}},
    {"lessMoney", {"", true, 400}},
    // Its first-visit card covers it; the popup itself lets touches through (its own test).
    {"multiplier", {"", true, 600}},
    {"casino", {"title", true, 500}},
    {"recap", {"continue", true, 800}},
    {"shop", {"title", true, 400}},
    {"billboard", {"recap", true, 500}},
    {"options", {"title", true, 400}},
    {"lessDiamonds", {"continue", true, 400}},
    {"login", {"title", true, 400}},
    {"badges", {"title", true, 400}},
    {"slides", {"title", true, 400}},
    {"leaderboard", {"", false, 400}},  // only its panel takes touches
    {"sweepstakes", {"", true, 400}},
};

// A rectangle over the world that counts the touches reaching it.
int* addProbe(Game& g) {
    static int count;
    count = 0;
    auto probe = g.util->addFill(g.layer_stage, "probe", 1, 1, 1, 1, 0, 0, 1366, 768);
    probe->addTouchListener([](const plat::TouchEvent& e) {
        if (e.phase == plat::TouchPhase::Began) ++count;
        return true;
    });
    return &count;
}

} // namespace

TEST(Screens, RegisteredInLoadOrder) {
    Harness h;
    const std::vector<std::string> order = {"loader",  "title",   "continue", "lessMoney", "multiplier", "casino",
                                            "recap",   "shop",      "billboard", "options", "lessDiamonds",
                                            "login",   "badges",    "slides",
                                            "leaderboard", "sweepstakes"};
    EXPECT_EQ(h.game().screens.aliases(), order);
    for (const auto& alias : order) EXPECT_TRUE(kScreens.count(alias)) << alias << " needs its row above";
}

TEST(Screens, EachTakesTouchesItPromisesClosesInTimeAndLeavesNothingRunning) {
    for (const auto& alias : Harness().game().screens.aliases()) {
        SCOPED_TRACE(alias);
        ASSERT_TRUE(kScreens.count(alias));
        const Expect& e = kScreens.at(alias);
        Harness h;
        Game& g = h.game();
        auto* screen = dynamic_cast<ScreenModule*>(g.screens.find(alias));
        ASSERT_NE(screen, nullptr);
        int* beneath = nullptr;
        if (alias == "loader") {
            // Boot opened it; it closes itself when the start-up timeline ends.
            h.runMs(1000);
            beneath = addProbe(g);
            h.tap(-600, 300);
            EXPECT_EQ(*beneath, 0);
            h.runMs(kTitleAtMs - 1000 + e.closeMs - 9200 + 50);
        } else {
            toTitle(h);
            fakeResults(g, {100, 0, 1, 0}, false);
            if (alias != "title") g.screens.killModule("title");
            // The shop parks the rider, whose drawing stops until the next run takes him back.
            const bool parksRider = alias == "shop" && g.spineArt && g.spineArt->isRendering();
            const size_t framesBefore = g.app.enterFrame().count() - (parksRider ? 1 : 0);
            g.sweepsActive = true;  // the card is built only behind its switch
            g.userdata["tutorials"]["leaderboard"] = true;  // no first-visit card over the leaderboard
            g.screens.open(alias, e.origin);
            h.runMs(2000);  // the entrance is over
            ASSERT_TRUE(screen->isBuilt());
            beneath = addProbe(g);
            h.tap(-640, 250);
            EXPECT_EQ(*beneath == 0, e.swallows);
            g.screens.hideMenu(alias);
            h.runMs(e.closeMs + 20);
            EXPECT_EQ(g.app.enterFrame().count(), framesBefore) << "a frame listener stayed behind";
        }
        EXPECT_FALSE(screen->isBuilt());
        EXPECT_EQ(screen->liveWork(), 0u) << "a timer, tween or listener of its build still runs";
    }
}

TEST(Screens, AnAliasNotInTheBuildSaysSoOnceAndAStandInTakesItsPlace) {
    Harness h;
    Game& g = h.game();
    toTitle(h);
    g.screens.standIn("casino", nullptr);  // a build without the prize wheel
    EXPECT_FALSE(g.screens.has("casino"));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(h.tapAt(menus_test::kCasino));  // CASINO, three times
    EXPECT_EQ(g.console.count(LogLevel::Warning, "casino is not in this build"), 1u);
    EXPECT_FALSE(g.screens.open("casino", "title"));

    auto& casino = test::standIn(g, "casino");
    EXPECT_TRUE(g.screens.has("casino"));
    EXPECT_TRUE(h.tapAt(menus_test::kCasino));
    h.runMs(700);
    ASSERT_EQ(casino.origins.size(), 1u);
    EXPECT_EQ(casino.origins[0], "title");

    // A stand-in over a registered screen hands the real one back.
    auto real = g.screens.standIn("title", std::make_unique<test::StandInScreen>());
    EXPECT_NE(dynamic_cast<Title*>(real.get()), nullptr);
    EXPECT_EQ(g.screens.get<Title>(), nullptr);
    g.screens.standIn("title", std::move(real));
    EXPECT_NE(g.screens.get<Title>(), nullptr);
}
