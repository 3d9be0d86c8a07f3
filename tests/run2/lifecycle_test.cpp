// The run's life: intro, start, pause, knockout, revive, reset and the start-up warm-up.
#include "tests/support/stand_in.h"
#include "tests/run2/run2_fixture.h"

#include "src/menus/billboard.h"
#include "src/menus/continue_screen.h"
#include "src/menus/recap.h"
#include "src/menus/title.h"
#include "src/rig/tovan.h"

using World = run2::RunGame;

namespace {

// Knocks the rider out and plays on until the death roll has stopped.
void knockOutAndRoll(World& w) {
    // One health makes a single hit enough whatever the gear gave. The rider must not be in super
    // mode, where the first hit would cost him the flight instead.
    w.rider().health = 1;
    w.engine().hitPlayer();
    ASSERT_TRUE(w.rider().isDead);
    // The ASSERT macros return from the function on failure, which is why this helper has to
    // return void.
    ASSERT_TRUE(w.stepUntil([&] { return w.rider().isStill; }, 600));
    w.h.step(2);
}

} // namespace

TEST(LifecycleWarmup, StartUpShowsEveryPoolOnceAndPutsItAllBack) {
    World w;  // ten seconds in: the loading screen has handed over
    auto& e = w.engine();
    EXPECT_GT(e.world()->x, -1000);  // the camera's place, not the warm-up's shifts
    // The lookup gives null for the fixed groups of the world, so a result here means a pooled
    // object was left directly among them.
    for (const auto& c : e.world()->children())
        EXPECT_FALSE(e.pooled(c.get())) << c->id << " was left in the world";
    EXPECT_EQ(e.poolSize("cash"), 200u);
    EXPECT_EQ(e.poolSize("truck"), 4u);
    EXPECT_EQ(e.poolSize("roll"), 3u);
    EXPECT_EQ(e.getFrameTick(), 0);  // no run has started since the app started
    ASSERT_TRUE(w.game().spineArt);
    // The rider has to use the very group of the loaded art, not a separate one.
    EXPECT_EQ(w.rider().art, w.game().spineArt->group());
}

TEST(LifecycleIntro, RollsInStartsAt3700MsAndCountsTheRun) {
    World w;
    auto& e = w.engine();
    auto& tracking = w.game().userdata["tracking"];
    // A count left over from an earlier run, so that the 0 below shows the intro cleared it.
    tracking["superModesInRun"] = 3;
    const int64_t runs = tracking.value("totalRuns", int64_t{0});
    const auto mark = w.soundMark();
    e.startIntro("title");
    EXPECT_EQ(tracking["totalRuns"], runs + 1);
    EXPECT_EQ(tracking["superModesInRun"], 0);
    EXPECT_EQ(tracking["timeAtStart"], w.game().platform.clock().epochSeconds());
    // One of the three voice lines is played, so the test counts matches instead of naming one.
    int voices = 0;
    for (const auto& s : w.soundsSince(mark)) voices += s == "krewzup" || s == "krewzo" || s == "letsrideout";
    EXPECT_EQ(voices, 1);
    // The picture starts 500 behind the body and rolls in to meet it.
    EXPECT_FLOAT_EQ(w.rider().art->x, w.rider().body->x() - 500);
    EXPECT_EQ(w.rider().animation, "run");
    // The waits add up from the start of the intro: at 2950 ms he is riding, at 3650 ms no run
    // frame has been counted, and at 3750 ms the run is on.
    w.h.runMs(2950);
    EXPECT_EQ(w.rider().animation, "run_ride");
    w.h.runMs(700);
    EXPECT_EQ(e.getFrameTick(), 0);
    EXPECT_FALSE(w.game().isInGame);
    w.h.runMs(100);
    EXPECT_GT(e.getFrameTick(), 0);
    EXPECT_TRUE(e.birdTimerActive());
    EXPECT_EQ(e.level(), 1);
    EXPECT_DOUBLE_EQ(e.birdInterval(), 6500);
    // The run starts before the game counts as in play; that follows within the next 600 ms.
    w.h.runMs(600);
    EXPECT_TRUE(w.game().isInGame);
    EXPECT_FLOAT_EQ(w.game().layer_modal->field("black")->alpha, 0);
}

TEST(LifecycleIntro, TheFirstIntroSpinsTheLogoLaterOnesShowTheNextGoal) {
    World w;
    auto& e = w.engine();
    auto& g = w.game();
    g.achData = nlohmann::ordered_json::array({
        {{"id", "ach01"}, {"type", "Rail"}, {"limit", 1200}},
        {{"id", "ach02"}, {"type", "Cash"}, {"limit", 5000}},
    });
    g.userdata["stats"]["rail"] = 50;
    g.userdata["stats"]["cash"] = 1000;
    // The callback reads this list by reference, so changing it further down changes the open
    // goals for the next intro.
    std::vector<std::string> open = {"ach01", "ach02"};
    test::achievements(g).closest = [&] { return open; };
    auto goalText = [&]() -> std::string {
        auto t = std::dynamic_pointer_cast<plat::Text>(g.layer_stage->findPath("achPrompt.info.txt_goal"));
        // A missing banner and a missing text both give an empty string, so the checks fail with a
        // readable difference instead of a crash.
        return t ? t->text() : "";
    };

    e.startIntro();
    EXPECT_FALSE(e.firstIntro());
    // The text shows what is left, limit minus progress: 1200 - 50 = 1150.
    EXPECT_EQ(goalText(), "1,150 RAILS LEFT TO GRIND!");
    w.h.runMs(600);
    EXPECT_GT(g.layer_stage->field("logo")->xScale, 0.5f);  // spinning in
    EXPECT_LT(g.layer_stage->findPath("achPrompt.bg")->xScale, 0.01f);  // the banner stays shut
    w.h.runMs(3500);

    // The same first goal again: the second one is shown, and it opens.
    e.resetGame("");
    // After a reset the world comes back at 4000 ms and the intro begins 2000 ms later; another
    // 600 ms let the banner open.
    w.h.runMs(4000 + 2000 + 600);
    // The goal shown last time is passed over for the next open one, so ach02 comes up with 5000 -
    // 1000 = 4000 left.
    EXPECT_EQ(goalText(), "$4,000 LEFT TO COLLECT!");
    EXPECT_EQ(e.lastGoalId(), "ach02");
    EXPECT_FLOAT_EQ(g.layer_stage->findPath("achPrompt.bg")->xScale, 1);
    w.h.runMs(3500);
    EXPECT_FLOAT_EQ(g.layer_stage->field("achPrompt")->alpha, 0);  // dropped away

    // A goal without its record: no banner at all.
    open = {"ach99"};
    e.resetGame("");
    w.h.runMs(4000 + 2000 + 100);
    EXPECT_FALSE(g.layer_stage->field("achPrompt"));
}

TEST(LifecyclePause, PauseFreezesTweensPhysicsAndTheBirdTimerButNotOneShotTimers) {
    World w;
    w.start();
    auto& e = w.engine();
    auto& app = w.game().app;
    w.h.runMs(1000);
    // Super mode gives the pause a running countdown to hold still.
    e.setToSpecial();
    w.h.step(10);

    auto probe = std::make_shared<plat::Rect>(1.f, 1.f);
    w.game().layer_stage->insert(probe);
    plat::TweenParams p;
    p.time = 1000;
    p.to.x = 1000;
    app.tweens().to(probe, p);
    bool fired = false;
    app.timers().performWithDelay(500, [&](const plat::TimerEvent&) { fired = true; });
    // The group is emptied so that an obstacle found in it later could have come from the bird
    // timer alone.
    e.clearObstacles();

    const float x = w.rider().body->x();
    const int tick = w.rider().specialTick, frames = e.getFrameTick();
    e.pauseEngine();
    EXPECT_TRUE(e.runPaused);
    EXPECT_TRUE(e.birdTimerPaused());
    auto black = w.game().layer_modal->field("black");
    w.h.runMs(100);
    EXPECT_GT(black->alpha, 0.3f);  // the dimmer fades in while every tween stands
    EXPECT_LT(black->alpha, 0.7f);
    // The first level's interval is 6500 ms, so a timer still running would have sent a bird by
    // now.
    w.h.runMs(8000);  // longer than a bird interval
    EXPECT_FLOAT_EQ(black->alpha, 0.7f);
    EXPECT_TRUE(fired);
    EXPECT_FLOAT_EQ(probe->x, 0);
    EXPECT_FLOAT_EQ(w.rider().body->x(), x);
    EXPECT_EQ(w.rider().specialTick, tick);
    EXPECT_EQ(e.getFrameTick(), frames);
    EXPECT_FALSE(w.game().spineArt->isRendering());
    EXPECT_EQ(w.group("obstacle")->numChildren(), 0u);  // no timer bird came

    e.resumeEngine();
    w.h.runMs(500);
    // The tween goes on from where it stood: 500 of its 1000 ms bring it about halfway, and the
    // paused seconds do not count.
    EXPECT_GT(probe->x, 400);
    EXPECT_GT(w.rider().body->x(), x);
    EXPECT_LT(w.rider().specialTick, tick);
    EXPECT_TRUE(w.game().spineArt->isRendering());
    EXPECT_FALSE(e.birdTimerPaused());
    EXPECT_TRUE(e.birdTimerActive());
    w.h.runMs(300);
    EXPECT_FLOAT_EQ(w.game().layer_modal->field("black")->alpha, 0);
}

TEST(LifecycleKnockout, TheDeathRollEndsTheRunAndTheOfferOpens2200MsLater) {
    World w;
    w.start();
    w.h.runMs(1500);
    knockOutAndRoll(w);
    // The run's frame listener has to be gone, or the frame count would go on rising while the
    // offer is awaited.
    EXPECT_FALSE(w.game().app.enterFrame().has("engine.onRunFrame"));
    const int tick = w.engine().getFrameTick();
    // At 2100 ms the offer must still be closed, and at 2250 ms it must be open.
    w.h.runMs(2100);
    EXPECT_EQ(w.engine().getFrameTick(), tick);
    EXPECT_FALSE(w.game().screens.get<ContinueScreen>()->isBuilt());
    w.h.runMs(150);
    EXPECT_TRUE(w.game().screens.get<ContinueScreen>()->isBuilt());
    EXPECT_EQ(w.game().screens.get<ContinueScreen>()->cash, 2);
}

TEST(LifecycleKnockout, AKnockoutInSuperModeEndsItWithoutTheFlashAndTheReviveRidesNormally) {
    World w;
    w.start();
    auto& e = w.engine();
    e.setToSpecial();
    w.h.runMs(700);
    auto white = w.game().layer_stage->field("white");
    e.hitPlayer();  // the flight goes first
    ASSERT_FALSE(w.rider().isDead);
    e.hitPlayer();  // then the knockout
    ASSERT_TRUE(w.rider().isDead);
    EXPECT_FALSE(w.rider().hasSpecial);
    EXPECT_EQ(w.rider().specialTick, 0);
    EXPECT_DOUBLE_EQ(e.runSpeed, e.lowSpeed);
    EXPECT_FLOAT_EQ(w.rider().vehicle->alpha, 0);
    EXPECT_FLOAT_EQ(w.rider().art->alpha, 1);
    EXPECT_FLOAT_EQ(w.rider().body->gravityScale(), 1);
    // Super mode flashes the screen when its time runs out; ended by a knockout it must not.
    EXPECT_LT(white->alpha, 0.01f);
    ASSERT_TRUE(w.stepUntil([&] { return w.rider().isStill; }, 600));
    e.resurrectPlayer();
    w.h.runMs(600);
    EXPECT_FALSE(w.rider().isDead);
    EXPECT_FALSE(w.rider().hasSpecial);
    EXPECT_DOUBLE_EQ(e.runSpeed, e.lowSpeed);
}

TEST(LifecycleRevive, TheRiderGoesOnWithOneHealthHisDodgesAndAClearRoad) {
    World w;
    w.game().shopData = nlohmann::ordered_json::array(
        {{{"id", "pantsM"}, {"abilities", "mug=2"}}, {{"id", "shirtD"}, {"abilities", "damage=2"}}});
    w.game().userdata["pants"] = "pantsM";
    w.game().userdata["shirt"] = "shirtD";
    w.engine().buildModule();
    w.gui().buildModule();
    w.start();
    auto& e = w.engine();
    w.h.runMs(2000);
    // One of the two dodges is spent here. The revive must keep the 1 that is left and not deal
    // the gear's 2 again, and health comes back as 1 although the shirt would give 3.
    w.contact(w.place("cop", w.rider().body->x() + 3000, -900));
    // Two steps move level, interval and speed away from their start values, so a revive that
    // reset them would be noticed.
    for (int i = 0; i < 2; ++i) e.increaseDifficulty();
    const int level = e.level();
    const double interval = e.birdInterval(), speed = e.lowSpeed;
    // Stopped by hand, so that the running timer found later shows the revive started it again.
    e.endBirdSequence();
    knockOutAndRoll(w);
    // The road is filled with one thing that must survive the revive, the truck, and two that must
    // go, the bird and the gem.
    auto truck = e.addTruck(w.rider().body->x() + 2500, 162);
    e.addBird(1);
    e.addPowerup(w.rider().body->x() + 1000, 0, "gem");
    e.resurrectPlayer();
    // The revive takes about half a second: he is still out at 450 ms and back at 550 ms.
    w.h.runMs(450);
    EXPECT_TRUE(w.rider().isDead);
    w.h.runMs(100);
    EXPECT_FALSE(w.rider().isDead);
    EXPECT_EQ(w.rider().health, 1);
    EXPECT_TRUE(w.rider().canJump);
    EXPECT_EQ(e.getPowerupData().second, 1);
    EXPECT_EQ(e.level(), level);
    EXPECT_DOUBLE_EQ(e.birdInterval(), interval);
    EXPECT_DOUBLE_EQ(e.lowSpeed, speed);
    EXPECT_TRUE(e.birdTimerActive());
    EXPECT_TRUE(w.game().isInGame);
    ASSERT_EQ(w.group("obstacle")->numChildren(), 1u);
    EXPECT_EQ(w.group("obstacle")->children().front(), truck);
    EXPECT_EQ(w.group("powerups")->numChildren(), 0u);
    // Listeners are registered once each.
    const size_t frames = w.game().app.enterFrame().count();
    // A second revive on a running game must not add its listeners again, or each frame would be
    // handled twice.
    e.reviveGame();
    EXPECT_EQ(w.game().app.enterFrame().count(), frames);
    const float x = w.rider().body->x();
    w.h.runMs(500);
    EXPECT_GT(w.rider().body->x(), x + 300);
}

TEST(LifecycleReset, ModesTitleNextRunAndAnythingElse) {
    World w;
    w.start();
    auto& e = w.engine();
    w.h.runMs(500);
    // A mode the reset does not know must leave the world standing.
    e.resetGame("later");
    EXPECT_TRUE(e.hasWorld());

    e.resetGame("title");
    // The old world goes at once and the new one is built a moment later, so code that runs in
    // between finds no world.
    EXPECT_FALSE(e.hasWorld());
    EXPECT_FALSE(w.game().gui->root());
    w.h.runMs(20);
    EXPECT_TRUE(e.hasWorld());
    EXPECT_TRUE(w.game().gui->root());
    EXPECT_FLOAT_EQ(w.game().layer_modal->field("black")->alpha, 0);
    w.h.runMs(1600);
    EXPECT_TRUE(w.game().screens.get<Title>()->isBuilt());
    const int tick = e.getFrameTick();
    EXPECT_GT(tick, 0);  // counted since the first run of the app, across resets

    e.resetGame("");
    // For the next run the world stays away until 4000 ms, checked just before and just after. The
    // intro follows at 6000 ms and the run itself at 9700 ms.
    w.h.runMs(3990);
    EXPECT_FALSE(e.hasWorld());
    w.h.runMs(20);
    EXPECT_TRUE(e.hasWorld());
    w.h.runMs(1990);
    EXPECT_FALSE(e.birdTimerActive());
    w.h.runMs(20 + 3700 + 50);
    EXPECT_TRUE(e.birdTimerActive());
    // Of the nearly ten seconds that passed, just the few frames since the start of the run were
    // counted; the waiting and the intro add none.
    EXPECT_LT(e.getFrameTick(), tick + 10);
}
