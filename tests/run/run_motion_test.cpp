#include <cmath>
#include <vector>

#include "tests/run/run_fixture.h"

namespace {

// A rail of a pool taken out and placed at (x, y), flat or sloped, maybe locked.
plat::NodePtr placeRail(runtest::RunWorld& w, const std::string& id, float x, float y, float angle = 0,
                        bool lock = false) {
    auto rail = w.engine().getImageCache(id);
    EXPECT_TRUE(rail);
    if (!rail) return nullptr;
    rail->rotation = angle;
    w.engine().putInWorld(rail, w.group("rails"), x, y);
    rail->alpha = 1;
    auto* p = w.engine().pooled(rail.get());
    if (angle != 0) p->f.angle = angle;
    else p->f.angle.reset();
    p->f.lock = lock;
    return rail;
}

} // namespace

TEST(RunMotion, RollsForwardAtTheRunSpeedAndFasterWhenItRises) {
    runtest::RunWorld w;
    w.start();
    w.h.step(30);  // settle on the floor
    const float x0 = w.x();
    w.h.step(60);
    EXPECT_NEAR(w.x() - x0, 800, 20);  // one second at BASE_SPEED_LOW
    EXPECT_TRUE(w.rider().isDown);

    w.engine().lowSpeed = w.engine().runSpeed = 1200;  // what a level-up does
    const float x1 = w.x();
    w.h.step(60);
    EXPECT_NEAR(w.x() - x1, 1200, 25);
    // The camera keeps the rider at screen x -308.
    // (the loop placed it before this frame's step moved him on by a frame's run).
    EXPECT_NEAR(w.engine().world()->x + w.x() - 1200.f / 60, -308, 0.5);
}

TEST(RunMotion, TouchJumpsSecondTouchTricksThirdDoesNothing) {
    runtest::RunWorld w;
    w.start();
    w.h.step(30);
    const auto& tricks = w.engine().trickList();
    ASSERT_FALSE(tricks.empty());

    w.tap();
    EXPECT_EQ(w.rider().animation, "jump");
    EXPECT_EQ(w.rider().curJump, 1);
    EXPECT_FALSE(w.rider().isDown);
    EXPECT_LT(w.vy(), -900);  // 1050 up, less one frame of gravity

    w.h.step(10);
    w.tap();
    EXPECT_EQ(w.rider().animation, tricks[0]);
    EXPECT_EQ(w.engine().comboList(), std::vector<std::string>{"trick"});
    EXPECT_NEAR(w.vy(), -840, 40);
    EXPECT_FALSE(w.rider().canJump);

    w.h.step(5);
    const float before = w.vy();
    w.tap();
    EXPECT_GT(w.vy(), before);  // still falling back, no third lift
    EXPECT_EQ(w.engine().comboList().size(), 1u);

    // Landing closes the combo: a lone trick goes to the HUD's tally, which drops it unpaid.
    ASSERT_TRUE(w.stepUntil([&] { return w.rider().isDown; }, 200));
    EXPECT_TRUE(w.rider().canJump);
    EXPECT_EQ(w.rider().curJump, 0);
    EXPECT_TRUE(w.engine().comboList().empty());
    EXPECT_EQ(w.engine().lastTally(), std::vector<std::string>{"trick"});
}

TEST(RunMotion, TrickCursorRunsThroughTheListAndWraps) {
    runtest::RunWorld w;
    w.start();
    const auto tricks = w.engine().trickList();
    ASSERT_GE(tricks.size(), 3u);
    std::vector<std::string> played;
    for (size_t i = 0; i < tricks.size() + 1; ++i) {
        auto& r = w.rider();
        r.canJump = true;
        r.curJump = 1;
        w.engine().playerJump();
        played.push_back(r.animation);
    }
    for (size_t i = 0; i < tricks.size(); ++i) EXPECT_EQ(played[i], tricks[i]);
    EXPECT_EQ(played.back(), tricks.front());
}

TEST(RunMotion, TouchesIgnoredWhilePausedOrDeadAndDroneTouchLifts) {
    runtest::RunWorld w;
    w.start();
    w.h.step(30);
    w.engine().runPaused = true;
    w.tap();
    EXPECT_EQ(w.rider().curJump, 0);
    w.engine().runPaused = false;

    w.rider().isDead = true;
    w.tap();
    EXPECT_EQ(w.rider().curJump, 0);
    w.rider().isDead = false;

    w.rider().hasDrone = true;
    w.h.touch(plat::TouchPhase::Began, 0, 0);
    EXPECT_TRUE(w.rider().droneBoost);
    EXPECT_EQ(w.rider().curJump, 0);
    w.h.step(2);
    EXPECT_NEAR(w.vy(), -0.55 * 1050 + 38, 1);  // set by the loop, then one step of gravity
    w.h.touch(plat::TouchPhase::Ended, 0, 0);
    EXPECT_FALSE(w.rider().droneBoost);
}

TEST(RunMotion, LandingOnARailGrindsItAndTheComboPaysOnLanding) {
    runtest::RunWorld w;
    w.start();
    w.h.step(30);
    // Jump, trick, and come down on a long rail ahead.
    const auto rail = placeRail(w, "rail04", w.x() + 560, 150);
    w.tap();
    w.h.step(8);
    w.tap();
    ASSERT_TRUE(w.stepUntil([&] { return w.rider().grind != nullptr; }, 120));
    EXPECT_EQ(w.rider().grind, rail);
    EXPECT_TRUE(w.rider().canJump);
    EXPECT_EQ(w.rider().curJump, 0);
    EXPECT_EQ(w.engine().comboList(), (std::vector<std::string>{"trick", "rail"}));
    w.h.step(3);
    EXPECT_NEAR(w.y(), 150 - 70, 1);  // snapped onto the line every frame, whatever gravity did
    EXPECT_NEAR(w.vy(), 38, 1);
    EXPECT_TRUE(w.rider().spark->visible);
    EXPECT_TRUE(w.rider().spark->playing);

    // Off the end, down to the floor: the two entries are handed to the tally.
    ASSERT_TRUE(w.stepUntil([&] { return w.rider().grind == nullptr; }, 120));
    EXPECT_TRUE(w.rider().canJump);
    EXPECT_EQ(w.rider().curJump, 0);  // a flat rail leaves both jumps
    ASSERT_TRUE(w.stepUntil([&] { return w.rider().isDown; }, 120));
    EXPECT_EQ(w.engine().lastTally(), (std::vector<std::string>{"trick", "rail"}));
    EXPECT_FALSE(w.rider().spark->visible);
}

TEST(RunMotion, FirstTouchOnARailIsAPlainJump) {
    runtest::RunWorld w;
    w.start();
    w.h.step(30);
    placeRail(w, "rail04", w.x() + 560, 150);
    w.tap();
    ASSERT_TRUE(w.stepUntil([&] { return w.rider().grind != nullptr; }, 120));
    w.tap();
    EXPECT_EQ(w.rider().animation, "jump");
    EXPECT_EQ(w.rider().grind, nullptr);
    w.h.step(5);
    w.tap();
    EXPECT_EQ(w.rider().animation, w.engine().trickList()[0]);
}

TEST(RunMotion, LeavingASlopedRailLeavesOnlyTheTrick) {
    runtest::RunWorld w;
    w.start();
    w.h.step(30);
    // A locked ramp up and to the right, caught from the floor.
    const auto ramp = placeRail(w, "rail05", w.x() + 300, 250, -45, true);
    ASSERT_TRUE(w.stepUntil([&] { return w.rider().grind == ramp; }, 60));
    w.h.step(2);
    EXPECT_LT(w.vy(), -700);  // climbing at the run speed times the slope
    ASSERT_TRUE(w.stepUntil([&] { return w.rider().grind == nullptr; }, 60));
    EXPECT_EQ(w.rider().curJump, 1);
    w.tap();
    EXPECT_EQ(w.rider().animation, w.engine().trickList()[0]);
    EXPECT_NEAR(w.vy(), -840, 40);
    const int jumps = w.rider().curJump;
    w.tap();
    EXPECT_EQ(w.rider().curJump, jumps);
}

TEST(RunMotion, LockedRailCatchesARiderRisingThroughIt) {
    runtest::RunWorld w;
    w.start();
    w.h.step(30);
    const auto rail = placeRail(w, "rail04", w.x() + 200, 150, 0, true);
    w.tap();
    ASSERT_TRUE(w.stepUntil([&] { return w.rider().grind != nullptr; }, 30));
    EXPECT_EQ(w.rider().grind, rail);
}

TEST(RunMotion, GrindTestWindows) {
    runtest::RunWorld w;
    w.start();
    auto& e = w.engine();
    auto& r = w.rider();
    struct Case {
        const char* what;
        const char* pool;
        float angle;
        float gap;  // grind line minus feet
        float vy;
        bool lock, current, special;
        bool expect;
    };
    const Case cases[] = {
        {"flat, level", "rail01", 0, 0, 0, false, false, false, true},
        {"flat, 39 below", "rail01", 0, 39, 0, false, false, false, true},
        {"flat, 40 below", "rail01", 0, 40, 0, false, false, false, false},
        {"flat, 39 above", "rail01", 0, -39, 0, false, false, false, true},
        {"flat, 41 above", "rail01", 0, -41, 0, false, false, false, false},
        {"sloped, 59 above", "rail05", 45, -59, 0, false, false, false, true},
        {"sloped, 61 above", "rail05", 45, -61, 0, false, false, false, false},
        {"rising too fast", "rail01", 0, 0, -11, false, false, false, false},
        {"rising at 10", "rail01", 0, 0, -10, false, false, false, true},
        {"bird, 79 above", "bird", 0, -79, 0, false, false, false, true},
        {"bird, 41 below", "bird", 0, 41, 0, false, false, false, false},
        {"locked, far and rising", "rail01", 0, 300, -900, true, false, false, true},
        {"locked but current", "rail01", 0, 0, 0, true, true, false, false},
        {"locked in super mode", "rail01", 0, 0, 0, true, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto obj = e.getImageCache(c.pool);
        ASSERT_TRUE(obj);
        obj->rotation = c.angle;
        e.putInWorld(obj, w.group("rails"), 5000, 0);
        auto* p = e.pooled(obj.get());
        p->f.angle.reset();
        if (c.angle != 0) p->f.angle = c.angle;
        p->f.lock = c.lock;
        const float line = std::string(c.pool) == "bird" ? -10 : -10;
        // feet = body y + 64; put the body straight under/over the object's centre.
        r.body->placeAt(5000, line - c.gap - 64);
        r.body->setVelocity(0, c.vy);
        r.grind = c.current ? obj : nullptr;
        r.hasSpecial = c.special;
        EXPECT_EQ(e.canGrind(obj), c.expect);
        r.grind = nullptr;
        r.hasSpecial = false;
        e.returnToCache(obj);
    }
}

TEST(RunMotion, LandingSoftUpToAThousandHardAbove) {
    runtest::RunWorld w;
    w.start();
    w.engine().landPlayer(1000);
    EXPECT_EQ(w.rider().animation, "landing_soft");
    w.engine().landPlayer(1000.5f);
    EXPECT_EQ(w.rider().animation, "landing_hard");
}

TEST(RunMotion, DeathRollStepsDownByTenToAHundredThenStopsAndHoldsStill) {
    // From a level-up's odd speed as well as the start speed: each frame on the floor
    // takes 10 off, the last step rolls at 100 and the next one stops.
    for (const double from : {800.0, 880.0}) {
        SCOPED_TRACE(from);
        runtest::RunWorld w;
        w.start();
        w.engine().lowSpeed = w.engine().runSpeed = from;
        w.h.step(30);
        auto& r = w.rider();
        r.isDead = true;
        r.isDown = true;
        std::vector<long> steps, expected;
        for (double v = from - 10; v >= 100; v -= 10) expected.push_back(std::lround(v));
        expected.push_back(0);
        while (!r.isDone && steps.size() < 200) {
            w.h.step();
            float vx, vy;
            r.body->getVelocity(vx, vy);
            steps.push_back(std::lround(vx));
        }
        EXPECT_EQ(steps, expected);
        w.h.step();
        EXPECT_TRUE(r.isStill);
        EXPECT_EQ(r.animation, "death_roll_end");
        w.h.step(2);
        float vx, vy;
        r.body->getVelocity(vx, vy);
        EXPECT_EQ(vx, 0);
    }
}
