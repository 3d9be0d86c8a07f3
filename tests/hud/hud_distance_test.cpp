#include "tests/hud/hud_fixture.h"

using hudtest::HudTest;

TEST_F(HudTest, FeetComeFromTheRidersXThroughTheFeetScale) {
    // Feet are x times the scale with the fraction dropped: 1049 x 0.02 = 20.98 gives 20, and 1999
    // x 0.05 = 99.95 gives 99.
    struct Case {
        double scale;
        float x;
        int64_t feet;
        const char* shown;
    } cases[] = {
        {0.02, 0, 0, "0"}, {0.02, 1000, 20, "20"}, {0.02, 1049, 20, "20"}, {0.02, 123456, 2469, "2,469"},
        {0.05, 1999, 99, "99"}, {0.1, 10000000, 1000000, "1,000,000"},
    };
    for (const auto& c : cases) {
        // A fresh HUD per case keeps one case's distance out of the next; the list falls from
        // 2,469 feet back to 99.
        rebuild();
        gui->setVariables(300, c.scale, 1);
        gui->setDistance(c.x);
        EXPECT_EQ(gui->runFeet(), c.feet) << c.x;
        EXPECT_EQ(textOf("hud.txt_feet"), c.shown);
        auto feet = text("hud.txt_feet");
        // The expected place is computed from the number's current width, so it holds for "0" as
        // well as for "1,000,000".
        EXPECT_FLOAT_EQ(text("hud.txt_ft")->x, feet->x + feet->width() + 8) << "FT follows the number";
        EXPECT_EQ(gui->getResulsData()[0], c.feet);
    }
}

TEST_F(HudTest, OddTuningValuesKeepTheLastGoodOnes) {
    // A zero step, a negative scale and a NaN gem value arrive together. The scale stays 0.02, so
    // position 1000 still gives 20 feet.
    gui->setVariables(0, -1, std::nan(""));
    EXPECT_DOUBLE_EQ(gui->getFeetScale(), 0.02);
    gui->setDistance(1000);
    EXPECT_EQ(gui->runFeet(), 20);
    // Converting infinity to an integer is undefined in C++, so the position has to be rejected
    // before the feet are computed.
    gui->setDistance(std::numeric_limits<float>::infinity());
    EXPECT_EQ(gui->runFeet(), 20);
}

TEST_F(HudTest, LevelUpsComeJustPastEachStepOnePerFrame) {
    gui->setVariables(300, 1, 1);  // one foot per unit
    std::vector<int> upsAt;
    // One call per foot finds the exact foot of each level up. The comparison is strict: 300 feet
    // is still level 1, and 301 raises it.
    for (int feet = 0; feet <= 700; ++feet) {
        const int before = levelUps;
        gui->setDistance(static_cast<float>(feet));
        if (levelUps != before) upsAt.push_back(feet);
    }
    EXPECT_EQ(upsAt, (std::vector<int>{301, 601}));
    EXPECT_EQ(gui->level(), 3);

    // The tuning from setVariables outlives a rebuild: the steps below still count 1000 feet,
    // where a scale of 0.02 would give 20 and no level up.
    rebuild();
    levelUps = 0;
    gui->setDistance(1000);  // three steps behind: they come one frame at a time
    EXPECT_EQ(levelUps, 1);
    gui->setDistance(1000);
    gui->setDistance(1000);
    EXPECT_EQ(levelUps, 3);
    // 1000 is past 300, 600 and 900 but not 1200, so a fourth call finds nothing left to catch up.
    gui->setDistance(1000);
    EXPECT_EQ(levelUps, 3);
}

TEST_F(HudTest, TheRecordIsRaisedAsSoonAsItIsPassed) {
    gui->setVariables(300, 1, 1);
    userdata()["bestRun"] = 0;
    // The stored best has to be set before the build for the new HUD to start from it, as the
    // "500" label further down shows.
    rebuild();
    gui->setDistance(0);
    EXPECT_FALSE(gui->getIsNewRecord());
    gui->setDistance(1);  // a new player's first foot is a record
    EXPECT_TRUE(gui->getIsNewRecord());
    EXPECT_EQ(userdata()["bestRun"], 1);

    userdata()["bestRun"] = 500;
    rebuild();
    EXPECT_EQ(textOf("hud.txt_best"), "500");
    // Equalling the best is not a record; the distance has to exceed it.
    gui->setDistance(500);
    EXPECT_FALSE(gui->getIsNewRecord());
    gui->setDistance(1501);
    EXPECT_TRUE(gui->getIsNewRecord());
    EXPECT_EQ(userdata()["bestRun"], 1501);
    EXPECT_EQ(textOf("hud.txt_best"), "1,501");
    auto best = text("hud.txt_best");
    EXPECT_FLOAT_EQ(text("hud.txt_bestft")->x, best->x + best->width() + 4);
}

TEST_F(HudTest, ABestRaisedElsewhereDuringTheRunIsNeverLowered) {
    gui->setVariables(300, 1, 1);
    userdata()["bestRun"] = 100;
    rebuild();
    userdata()["bestRun"] = 2000;  // raised after the HUD was built
    // 1000 beats the 100 the HUD was built with but not the 2000 stored since. The stored value
    // therefore has to be read again before it is written.
    gui->setDistance(1000);
    EXPECT_EQ(userdata()["bestRun"], 2000);
    EXPECT_FALSE(gui->getIsNewRecord());
    gui->setDistance(2001);
    EXPECT_EQ(userdata()["bestRun"], 2001);
    EXPECT_TRUE(gui->getIsNewRecord());
}

TEST_F(HudTest, PowerUpsAreOrderedPast81FeetEvery200AndOnlyGemsInSuperMode) {
    gui->setVariables(300, 1, 1);
    for (int feet = 0; feet <= 900; ++feet) gui->setDistance(static_cast<float>(feet));
    ASSERT_EQ(orders.size(), 5u);
    const float at[] = {81, 281, 481, 681, 881};
    for (size_t i = 0; i < orders.size(); ++i) {
        // At scale 1 the feet are also the rider's x, so an order lands 2000 units ahead of the
        // rider: the first one, at 81 feet, at x 2081.
        EXPECT_FLOAT_EQ(orders[i].x, at[i] + 2000);
        EXPECT_FLOAT_EQ(orders[i].y, 62);
        EXPECT_TRUE(orders[i].kind == "roll" || orders[i].kind == "gem");
    }
    special = true;
    orders.clear();
    // The 200-foot rhythm carries on from the last order at 881: the next ones fall at 1081, 1281
    // and so on to 2881, which makes ten.
    for (int feet = 901; feet <= 3000; ++feet) gui->setDistance(static_cast<float>(feet));
    ASSERT_EQ(orders.size(), 10u);
    for (const auto& o : orders) EXPECT_EQ(o.kind, "gem");
}

TEST_F(HudTest, RollsOutnumberGemsThreeToOne) {
    gui->setVariables(300, 1, 1);
    for (int feet = 0; feet <= 200 * 2000; feet += 100) gui->setDistance(static_cast<float>(feet));
    int rolls = 0;
    for (const auto& o : orders) rolls += o.kind == "roll";
    // The ratio needs a large sample. For 1500 independent draws at 0.75 the standard deviation is
    // about 0.011, so the margin of 0.04 is more than three deviations wide.
    ASSERT_GT(orders.size(), 1500u);
    EXPECT_NEAR(static_cast<double>(rolls) / static_cast<double>(orders.size()), 0.75, 0.04);
}

TEST_F(HudTest, DistanceIsCountedForAchievementsAndForSuperModeWhileItLasts) {
    gui->setVariables(300, 1, 1);
    gui->setDistance(10);  // the first step only sets the mark
    gui->setDistance(25);
    special = true;
    // In super mode the same 5 feet (30 - 25) are reported twice, once as distance and once as
    // special.
    gui->setDistance(30);
    gui->setDistance(30);  // nothing gained
    using P = std::pair<std::string, int64_t>;
    EXPECT_EQ(counted, (std::vector<P>{{"distance", 15}, {"distance", 5}, {"special", 5}}));
}

TEST_F(HudTest, TheSkyTurnsOncePer1800FeetWithSunAndMoonUpright) {
    auto wheel = std::make_shared<plat::Group>();
    auto sun = std::make_shared<plat::Group>(), moon = std::make_shared<plat::Group>();
    wheel->setField("sun", sun);
    wheel->setField("moon", moon);
    wheel->setProp("baseR", 30);
    gui->run.getSunMoon = [wheel] { return wheel; };
    gui->setVariables(300, 1, 1);
    gui->setDistance(450);
    // 450 of 1800 feet is a quarter turn, so the wheel goes from its base of 30 to -60. Sun and
    // moon turn by +60 inside it, which cancels out and keeps them upright.
    EXPECT_FLOAT_EQ(wheel->rotation, 30 - 90);
    EXPECT_FLOAT_EQ(sun->rotation, 60);
    EXPECT_FLOAT_EQ(moon->rotation, 60);
}

TEST_F(HudTest, TheFrameStepRunsFromShowUntilTeardownRegisteredOnce) {
    float x = 0;
    gui->run.getPlayerX = [&x] { return x; };
    gui->setVariables(300, 1, 1);
    EXPECT_FALSE(gui->frameHandlerOn());
    gui->showGUI();
    // A repeated start must not add a second frame handler; the single killModule below has to
    // leave none.
    gui->showGUI();
    EXPECT_TRUE(game().isInGame);
    x = 42;
    h->step();
    EXPECT_EQ(gui->runFeet(), 42);
    // Also while the run's tweens stand still.
    game().app.tweens().pauseAll();
    x = 43;
    h->step();
    EXPECT_EQ(gui->runFeet(), 43);
    game().app.tweens().resumeAll();
    // The panel, meter, icons and button slide into their places.
    runMs(700);
    EXPECT_FLOAT_EQ(find("hud")->x, -683);
    EXPECT_FLOAT_EQ(find("hud.special")->x, static_cast<float>(find("hud.special")->prop("endX")));
    EXPECT_FLOAT_EQ(find("health.h3")->y, 0);
    EXPECT_FLOAT_EQ(find("dodge.c3")->y, 0);
    EXPECT_FLOAT_EQ(find("pause")->x, 673);

    gui->killModule();
    EXPECT_FALSE(gui->frameHandlerOn());
    EXPECT_EQ(gui->root(), nullptr);
    EXPECT_EQ(game().layer_gui->field("gui"), nullptr);
    x = 99;
    h->step();
    // The feet come first in the results. 43 instead of 99 shows that the frame after the teardown
    // no longer read the rider.
    EXPECT_EQ(gui->getResulsData(), (std::vector<int64_t>{43, 0, 0, 0})) << "results stay readable after the teardown";
}

TEST_F(HudTest, AFreshBuildReplacesTheOldHudAndItsPools) {
    // The count includes the HUD built by the fixture, so a node left over from any of the three
    // rebuilds would raise it.
    const size_t before = plat::countNodes(*game().app.root());
    for (int i = 0; i < 3; ++i) rebuild();
    EXPECT_EQ(plat::countNodes(*game().app.root()), before);
    EXPECT_EQ(gui->poolCount("cash"), 100u);
    EXPECT_EQ(gui->poolCount("marker"), 30u);
    EXPECT_EQ(gui->poolCount("marker-truck"), 30u);
    EXPECT_EQ(gui->poolCount("marker-person"), 30u);
    EXPECT_EQ(gui->poolCount("p-gem"), 10u);
}
