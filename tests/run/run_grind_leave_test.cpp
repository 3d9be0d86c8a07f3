// Leaving what the rider grinds, by kind, and switching from one rail to another.
#include "platform/audio/audio_device.h"
#include "tests/run/run_fixture.h"

namespace {

// Starts and ends grinds through direct engine calls on a booted run and checks the rider's jump
// state, the grind loop's audio channel and the combo list. Objects come from the engine's pools
// and are placed near the rider first.
constexpr int kGrindChannel = 2;

// The angle goes to both the node's rotation and the pooled record. For zero the record is reset,
// so an angle it already held does not make a flat rail count as sloped. A null return must be
// asserted by the caller, as EXPECT does not stop.
plat::NodePtr placeAt(runtest::RunWorld& w, const char* pool, float x, float y, float angle, const char* group) {
    auto& e = w.engine();
    auto obj = e.getImageCache(pool);
    EXPECT_TRUE(obj) << pool;
    if (!obj) return nullptr;
    obj->rotation = angle;
    e.putInWorld(obj, w.group(group), x, y);
    auto* p = e.pooled(obj.get());
    if (angle != 0) p->f.angle = angle;
    else p->f.angle.reset();
    return obj;
}

} // namespace

TEST(RunGrindLeave, EachKindLeavesItsJumpsAndItsLoop) {
    struct Case {
        const char* pool;
        float angle;
        const char* group;
        int curJump;     // after leaving
        bool loopPlays;  // the grind loop goes on to its end
    };
    const Case cases[] = {
        {"rail04", 0, "rails", 0, false},
        {"rail05", -45, "rails", 1, false},
        {"rail05", 22, "rails", 1, false},
        {"trashcan", 0, "obstacle", 0, true},
        {"bird", 0, "obstacle", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pool) + " at " + std::to_string(c.angle));
        runtest::RunWorld w;
        auto& e = w.engine();
        w.start();
        w.h.step(30);
        auto obj = placeAt(w, c.pool, w.x() + 40, 150, c.angle, c.group);
        ASSERT_TRUE(obj);
        // Both fields start away from the values expected after startGrind, so its reset shows.
        w.rider().curJump = 2;
        w.rider().canJump = false;
        e.startGrind(obj);
        EXPECT_TRUE(w.rider().canJump);
        EXPECT_EQ(w.rider().curJump, 0);
        EXPECT_TRUE(w.h.platform().audio().isPlaying(kGrindChannel));

        e.leaveGrind(obj);
        EXPECT_EQ(w.rider().grind, nullptr);
        EXPECT_EQ(w.rider().curJump, c.curJump);
        EXPECT_TRUE(w.rider().canJump);
        EXPECT_EQ(w.h.platform().audio().isPlaying(kGrindChannel), c.loopPlays);
        // A leave of something no longer ground changes nothing.
        w.rider().curJump = 0;
        // For a sloped rail the first leave gave 1, so with curJump back at 0 a second one taking
        // effect would show.
        e.leaveGrind(obj);
        EXPECT_EQ(w.rider().curJump, 0);
    }
}

TEST(RunGrindLeave, TouchingAnotherRailWhileGrindingSwitchesToIt) {
    runtest::RunWorld w;
    auto& e = w.engine();
    w.start();
    w.h.step(30);
    auto a = placeAt(w, "rail04", w.x() + 560, 150, 0, "rails");
    w.tap();
    ASSERT_TRUE(w.stepUntil([&] { return w.rider().grind == a; }, 120));
    w.h.step(2);
    auto b = placeAt(w, "rail02", w.x() + 20, 150, 0, "rails");
    ASSERT_TRUE(e.canGrind(b));
    EXPECT_FALSE(e.canGrind(a));  // the one being ground
    // The contact is built by hand, so the switch does not wait for the physics to report one.
    plat::Contact c{plat::ContactPhase::Began, w.rider().body, e.pooled(b.get())->body};
    e.onPlayerCollision(c);
    EXPECT_EQ(w.rider().grind, b);
    EXPECT_EQ(e.comboList(), (std::vector<std::string>{"rail", "rail"}));
    // The end of the old rail's contact no longer ends the grind.
    e.leaveGrind(a);
    EXPECT_EQ(w.rider().grind, b);
}
