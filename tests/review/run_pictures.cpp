// Screenshots of the running scene for review (build/screenshots/run_*.png).
#include "tests/run/run_fixture.h"

TEST(RunLook, SceneAtDistancesAndTints) {
    runtest::RunWorld w;
    w.start();
    EXPECT_TRUE(w.h.screenshot("run_start"));
    // Steps are frames at 60 a second, so 600 of them give the ten seconds in the picture's name.
    w.h.step(600);
    EXPECT_TRUE(w.h.screenshot("run_10s"));
    // Three tint changes with five seconds after each, so the last one has had time to show before
    // the picture.
    for (int level = 0; level < 3; ++level) {
        w.engine().setNextTint();
        w.h.runMs(5000);
    }
    EXPECT_TRUE(w.h.screenshot("run_night"));
}

TEST(RunLook, WideWindow) {
    runtest::RunWorld w(runtest::options(2560, 1080));
    w.start();
    w.h.step(1200);
    EXPECT_TRUE(w.h.screenshot("run_wide"));
}

TEST(RunLook, Grind) {
    runtest::RunWorld w;
    w.start();
    w.h.step(30);
    auto& e = w.engine();
    auto rail = e.getImageCache("rail04");
    ASSERT_TRUE(rail);
    e.putInWorld(rail, w.group("rails"), w.x() + 560, 150);
    w.tap();
    // The jump must reach the rail within 120 frames, two seconds; twelve more frames then show
    // the grind under way.
    ASSERT_TRUE(w.stepUntil([&] { return w.rider().grind != nullptr; }, 120));
    w.h.step(12);
    EXPECT_TRUE(w.h.screenshot("run_grind"));
}
