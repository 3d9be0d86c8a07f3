/*
 * Checks the two full-screen effects on the stage itself: the flash through the colour and alpha
 * of the stage's "white" node, the shake through the stage's x and y. Both must settle exactly, at
 * alpha 0 and at the rest point (512, 384), and a second call made during the first must take over
 * from it.
 */
#include <algorithm>

#include "tests/vfx/vfx_fixture.h"

using vfxtest::World;

TEST(VfxScreen, FlashDefaultsToWhiteFadingIn500Ms) {
    World w;
    auto white = w.game().layer_stage->field("white");
    ASSERT_TRUE(white);
    w.vfx().flashGameScreen();
    EXPECT_FLOAT_EQ(white->alpha, 1);
    EXPECT_FLOAT_EQ(white->fill.g, 1);
    w.ms(250);
    // Quadratic in: a quarter gone at half time.
    EXPECT_NEAR(white->alpha, 0.75f, 0.06f);
    w.ms(300);
    EXPECT_FLOAT_EQ(white->alpha, 0);
}

TEST(VfxScreen, PurpleFlashWaitsItsDelayAndASecondFlashRestarts) {
    World w;
    auto white = w.game().layer_stage->field("white");
    w.vfx().flashGameScreen(150, 2000, "purple");
    EXPECT_FLOAT_EQ(white->fill.r, 1);
    EXPECT_FLOAT_EQ(white->fill.g, 0);
    EXPECT_FLOAT_EQ(white->fill.b, 1);
    w.ms(140);
    EXPECT_FLOAT_EQ(white->alpha, 1);
    w.ms(1000);
    EXPECT_LT(white->alpha, 1);
    EXPECT_GT(white->alpha, 0);
    // At about 1140 ms the first fade still has until 2150 ms to run, so a dark node 550 ms later,
    // at 1690, proves that the new flash cancelled it.
    w.vfx().flashGameScreen();
    EXPECT_FLOAT_EQ(white->alpha, 1);
    EXPECT_FLOAT_EQ(white->fill.g, 1);
    w.ms(550);
    EXPECT_FLOAT_EQ(white->alpha, 0) << "the first flash's long fade no longer runs";
}

TEST(VfxScreen, ShakeSwingsBothWaysAndComesHome) {
    for (float a : {25.f, 50.f}) {
        World w;
        auto stage = w.game().layer_stage;
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        w.vfx().shakeGameScreen(a);
        for (int i = 0; i < 40; ++i) {
            w.h.step();
            minX = std::min(minX, stage->x);
            maxX = std::max(maxX, stage->x);
            minY = std::min(minY, stage->y);
            maxY = std::max(maxY, stage->y);
        }
        // With a = 25 the stage must reach 537 and 487 in x, and 409 and 359 in y.
        EXPECT_NEAR(maxX, 512 + a, 0.5f);
        EXPECT_NEAR(minX, 512 - a, 0.5f);
        EXPECT_NEAR(maxY, 384 + a, 0.5f);
        EXPECT_NEAR(minY, 384 - a, 0.5f);
        EXPECT_FLOAT_EQ(stage->x, 512);
        EXPECT_FLOAT_EQ(stage->y, 384);
    }
}

TEST(VfxScreen, ShakeDuringAShakeStartsOverAndStillEndsAtRest) {
    World w;
    auto stage = w.game().layer_stage;
    w.vfx().shakeGameScreen();
    w.ms(250);
    w.vfx().shakeGameScreen(25);
    w.ms(300);
    // The new swing is measured from the rest point, not from where the first shake had left the
    // stage.
    EXPECT_LE(std::abs(stage->x - 512), 25.5f);
    w.ms(400);
    EXPECT_FLOAT_EQ(stage->x, 512);
    EXPECT_FLOAT_EQ(stage->y, 384);
}
