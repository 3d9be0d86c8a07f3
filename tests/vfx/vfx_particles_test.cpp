/*
 * Runs the particle effects in a fresh World per test and checks what they draw, how long it stays
 * and whether the particles go back to their pools. An effect takes nodes from the pools and puts
 * them in backFX, backFXB or the parent given to a burst; stepping the clock lets them fade and
 * leave. An untouched pool holds 100 nodes, which is where expected counts such as 90 or 70 come
 * from.
 */
#include <cmath>

#include "tests/vfx/vfx_fixture.h"

using vfxtest::World;

TEST(VfxParticles, EveryEffectGivesItsParticlesBack) {
    World w;
    auto body = w.rider().node;
    auto missile = w.engine().getImageCache("missile");
    w.engine().putInWorld(missile, w.group("obstacle"), 200, 0);
    missile->visible = true;
    auto gem = std::make_shared<plat::Circle>(10.f);
    gem->x = 100;
    w.group("powerups")->insert(gem);
    // Taken after the missile and the gem are in place, so only the effects can change the counts.
    const auto before = w.pools();
    for (int i = 0; i < 1000; ++i) {
        switch (i % 5) {
        case 0: w.vfx().explodeStarsNew(0, 0, "yellow", 10, w.backFX()); break;
        case 1: w.vfx().showExplosion(50, 50, 1.7f); break;
        case 2: w.vfx().addTrail(missile, 10); break;
        case 3: w.vfx().addVehicleTrail(body, 100, "purple", 110); break;
        case 4: w.vfx().explodeStarsNew(0, 0, "pink", 20, w.backFX()); break;
        }
        w.vfx().addImageTrail(gem, 10, "p-gem");
        w.h.step();
    }
    w.ms(1000);
    // Equality catches both a particle that was lost and one that was given back twice.
    EXPECT_EQ(w.pools(), before);
    EXPECT_EQ(w.backFX()->numChildren(), 0u);
    EXPECT_EQ(w.backFXB()->numChildren(), 0u);
}

TEST(VfxParticles, BurstFliesOutOnAFlatEllipseFadesAndReturns) {
    World w;
    w.vfx().explodeStarsNew(100, 50, "white", 10, w.backFX());
    ASSERT_EQ(w.backFX()->numChildren(), 10u);
    EXPECT_EQ(w.pool("stars"), 90u);
    std::vector<plat::NodePtr> parts(w.backFX()->children().begin(), w.backFX()->children().end());
    for (const auto& p : parts) {
        EXPECT_FLOAT_EQ(p->x, 100);
        EXPECT_FLOAT_EQ(p->alpha, 1);
        EXPECT_GE(p->xScale, 0.25f);
        EXPECT_LT(p->xScale, 0.75f);
    }
    w.ms(450);
    for (const auto& p : parts) {
        EXPECT_FLOAT_EQ(p->alpha, 1) << "the fade starts at 500 ms";
        // Smaller particles fly further: distance scaled by 1/s on radii 150 and 100.
        const float s = p->xScale, dx = (p->x - 100) * s / 150, dy = (p->y - 50) * s / 100;
        // Multiplying by s undoes each particle's own reach, so a finished flight sums to 1: with
        // s = 0.5, a particle at x = 400, y = 50 gives 300 * 0.5 / 150 = 1. The lower bound shows
        // that the flight is nearly over at 450 ms, the upper one that no particle shoots past its
        // ellipse.
        EXPECT_LT(dx * dx + dy * dy, 1.05f);
        EXPECT_GT(dx * dx + dy * dy, 0.8f);
    }
    w.ms(200);
    EXPECT_EQ(w.backFX()->numChildren(), 0u);
    EXPECT_EQ(w.pool("stars"), 100u);
}

TEST(VfxParticles, BurstColours) {
    World w;
    w.vfx().explodeStarsNew(0, 0, "yellow", 30, w.backFX());
    for (const auto& p : w.backFX()->children()) {
        EXPECT_FLOAT_EQ(p->fill.r, 1);
        EXPECT_FLOAT_EQ(p->fill.g, 1);
        EXPECT_GE(p->fill.b, 0);
        EXPECT_LT(p->fill.b, 1);
    }
    w.vfx().explodeStarsNew(0, 0, "pink", 20, w.backFX());
    // Pink has a pool of its own, so 20 leave it (100 - 20) while the stars stay at the 70 left by
    // the yellow burst.
    EXPECT_EQ(w.pool("pink"), 80u);
    EXPECT_EQ(w.pool("stars"), 70u);
}

TEST(VfxParticles, BurstWithoutAParentInTheTreeDrawsNothing) {
    World w;
    const auto before = w.pools();
    w.vfx().explodeStarsNew(0, 0, "white", 10, nullptr);
    auto gone = std::make_shared<plat::Group>();
    w.vfx().explodeStarsNew(0, 0, "white", 10, gone);  // never inserted
    auto removed = w.game().util->addGroup(w.game().layer_gui, "gone");
    removed->removeSelf();
    w.vfx().explodeStarsNew(0, 0, "white", 10, removed);
    // Child counts would not show particles taken and then stranded, so the pools are compared
    // after a null parent, a group never inserted and one that was removed.
    EXPECT_EQ(w.pools(), before);
}

TEST(VfxParticles, BurstStopsAtTheFirstParticleThePoolCannotGive) {
    World w;
    auto park = w.drain("stars", 5);
    const auto out = vfxtest::consoleOf([&] { w.vfx().explodeStarsNew(0, 0, "white", 20, w.backFX()); });
    EXPECT_EQ(w.backFX()->numChildren(), 5u);
    EXPECT_NE(out.find("stop particles"), std::string::npos);
    w.ms(700);
    // The pool returns to the 5 it had after the drain, not to 100, so only the burst's own
    // particles come back.
    EXPECT_EQ(w.pool("stars"), 5u);
}

TEST(VfxParticles, ExplosionPlaysTheSpriteWithASoundAndABurst) {
    World w;
    auto boom = w.rider().explosion;
    ASSERT_TRUE(boom);
    w.vfx().showExplosion(300, 120);
    EXPECT_TRUE(boom->visible);
    EXPECT_TRUE(boom->playing);
    EXPECT_FLOAT_EQ(boom->x, 300);
    EXPECT_FLOAT_EQ(boom->xScale, 0.8f);
    EXPECT_GE(boom->rotation, 1);
    EXPECT_LE(boom->rotation, 360);
    EXPECT_EQ(boom->parent()->children().back(), boom);
    EXPECT_EQ(w.backFX()->numChildren(), 10u);
    w.vfx().showExplosion(0, 0, 1.7f);
    EXPECT_FLOAT_EQ(boom->xScale, 1.7f);
    w.ms(500);
    EXPECT_FALSE(boom->playing) << "the explosion plays once";
}

TEST(VfxParticles, BombTrailPuffs) {
    World w;
    auto missile = w.engine().getImageCache("missile");
    w.engine().putInWorld(missile, w.group("obstacle"), 200, -40);
    missile->visible = true;
    w.vfx().addTrail(missile, 10);
    ASSERT_EQ(w.backFX()->numChildren(), 1u);
    ASSERT_EQ(w.backFXB()->numChildren(), 1u);
    auto smoke = w.backFX()->children()[0];
    auto fire = w.backFXB()->children()[0];
    // The 10 passed in shifts only the smoke: -40 + 10 = -30, while the fire stays at the bomb's
    // own y.
    EXPECT_FLOAT_EQ(smoke->y, -30);
    EXPECT_FLOAT_EQ(smoke->xScale, 0.3f);
    EXPECT_FLOAT_EQ(fire->y, -40);
    EXPECT_FLOAT_EQ(fire->xScale, 0.5f);
    w.ms(150);
    EXPECT_EQ(w.backFX()->numChildren(), 1u);
    w.ms(200);
    EXPECT_EQ(w.backFX()->numChildren() + w.backFXB()->numChildren(), 0u);

    missile->visible = false;
    w.vfx().addTrail(missile, 10);
    EXPECT_EQ(w.backFX()->numChildren(), 0u) << "a hidden bomb leaves no trail";
}

TEST(VfxParticles, OnePuffIsDrawnWhenTheOtherPoolIsEmpty) {
    World w;
    // Smoke goes to backFX and fire to backFXB, so the two child counts tell which puff was drawn.
    auto park = w.drain("smoke", 0);
    w.vfx().addVehicleTrail(w.rider().node, 0, "purple");
    EXPECT_EQ(w.backFX()->numChildren(), 0u);
    EXPECT_EQ(w.backFXB()->numChildren(), 1u);
}

TEST(VfxParticles, CrowdLimitStopsTheBombAndGhostTrailsButNotTheVehicle) {
    World w;
    // Plain empty groups are enough, because the limit counts the layer's children and not just
    // particles. At 41 the bomb and ghost trails already hold back.
    for (int i = 0; i < 41; ++i) w.backFX()->insert(std::make_shared<plat::Group>());
    auto gem = std::make_shared<plat::Circle>(10.f);
    w.group("powerups")->insert(gem);
    auto missile = w.engine().getImageCache("missile");
    w.engine().putInWorld(missile, w.group("obstacle"), 0, 0);
    missile->visible = true;
    w.start();
    // Ghosts appear only on even ticks; on an odd one the gem's trail would be missing for that
    // reason and the crowd limit would go untested.
    w.stepUntil([&] { return w.engine().getFrameTick() % 2 == 0; }, 3);
    w.vfx().addImageTrail(gem, 10, "p-gem");
    w.vfx().addTrail(missile, 10);
    EXPECT_EQ(w.backFX()->numChildren(), 41u);
    w.vfx().addVehicleTrail(w.rider().node, 100, "purple", 110);
    EXPECT_EQ(w.backFX()->numChildren(), 42u);
    auto puff = w.backFX()->children().back();
    // The last argument shifts x and the second shifts y, so the puff lands at the rider's x - 50
    // (-160 + 110) and y + 10 (-90 + 100).
    EXPECT_FLOAT_EQ(puff->x, w.rider().node->x - 160 + 110);
    EXPECT_FLOAT_EQ(puff->y, w.rider().node->y - 90 + 100);
    EXPECT_FLOAT_EQ(puff->fill.g, 0) << "purple";
}

TEST(VfxParticles, GhostTrailEverySecondFrameAndOnlyNearTheScreen) {
    World w;
    w.start();
    auto gem = std::make_shared<plat::Circle>(10.f);
    gem->xScale = gem->yScale = 0.8f;
    w.group("powerups")->insert(gem);
    auto world = w.engine().world();
    int ghosts = 0;
    for (int i = 0; i < 10; ++i) {
        // Cancelling the world's offset keeps the gem at 100 on the screen even as the world
        // moves.
        gem->x = -world->x + 100;  // on screen
        const size_t n = w.backFX()->numChildren();
        w.vfx().addImageTrail(gem, 10, "p-gem");
        if (w.backFX()->numChildren() > n) {
            ++ghosts;
            EXPECT_EQ(w.engine().getFrameTick() % 2, 0);
            auto g = w.backFX()->children().back();
            EXPECT_FLOAT_EQ(g->alpha, 0.7f);
            EXPECT_FLOAT_EQ(g->xScale, 0.8f);
            EXPECT_EQ(g->id, "p-gem");
        }
        w.h.step();
    }
    EXPECT_EQ(ghosts, 5);
    // Back on an even tick, so that position or visibility alone can be what stops the trail. The
    // three calls try 800 and -800 on the screen, then a hidden gem at 0.
    w.stepUntil([&] { return w.engine().getFrameTick() % 2 == 0; }, 3);
    const size_t n = w.backFX()->numChildren();
    gem->x = -world->x + 800;
    w.vfx().addImageTrail(gem, 10, "p-gem");
    gem->x = -world->x - 800;
    w.vfx().addImageTrail(gem, 10, "p-gem");
    gem->x = -world->x;
    gem->visible = false;
    w.vfx().addImageTrail(gem, 10, "p-gem");
    EXPECT_EQ(w.backFX()->numChildren(), n);
}

TEST(VfxParticles, AWorldRebuildMidEffectLeavesTheNewPoolsWhole) {
    World w;
    w.vfx().explodeStarsNew(0, 0, "white", 30, w.backFX());
    w.vfx().addVehicleTrail(w.rider().node, 0, "purple");
    w.ms(100);
    w.engine().buildModule();
    w.vfx().setGroupMain(w.engine().world());
    w.ms(1000);
    // An old particle that returned to a new pool would lift it above 100.
    for (const char* id : vfxtest::kParticlePools) EXPECT_EQ(w.pool(id), 100u) << id;
}

TEST(VfxParticles, BurstOnAScreenOutlivesAWorldRebuildWithoutJoiningTheNewPools) {
    World w;
    // The screen hangs under the menu layer, outside the world, so the rebuild does not take it
    // away.
    auto screen = w.game().util->addGroup(w.game().layer_menus, "bonus");
    w.vfx().explodeStarsNew(0, 0, "pink", 20, screen);
    EXPECT_EQ(screen->numChildren(), 20u);
    w.ms(200);
    w.engine().buildModule();
    w.ms(600);
    EXPECT_EQ(screen->numChildren(), 0u) << "the old world's particles leave when they land";
    // 120 here would mean that the 20 old particles had joined the rebuilt pool.
    EXPECT_EQ(w.pool("pink"), 100u);
}
