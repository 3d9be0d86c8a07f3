#include <algorithm>
#include <map>

#include "tests/run/run_fixture.h"

namespace {

// Screen span of every tile of a ring; fails when the visible stage has a hole.
void expectCovered(runtest::RunWorld& w, const char* layer, float half, int frame) {
    const auto* ring = w.engine().ring(layer);
    ASSERT_TRUE(ring);
    std::vector<std::pair<float, float>> spans;
    for (const auto& t : ring->tiles) {
        const float right = t->x + w.engine().world()->x + ring->layer->x;
        spans.emplace_back(right - t->width() * t->xScale, right);
    }
    std::sort(spans.begin(), spans.end());
    float reach = -half;
    for (const auto& [l, r] : spans) {
        if (l > reach + 0.5f) break;
        reach = std::max(reach, r);
    }
    EXPECT_GE(reach, half) << layer << " leaves a gap at frame " << frame;
}

} // namespace

TEST(RunScene, ParallaxAtBuildAndWhileRolling) {
    runtest::RunWorld w;
    auto world = w.engine().world();
    auto layer = [&](const char* n) { return world->field(n); };
    EXPECT_FLOAT_EQ(world->x, -308);
    EXPECT_FLOAT_EQ(layer("bgD")->x, 0.9f * 308);
    EXPECT_FLOAT_EQ(layer("bgC")->x, 0.5f * 308);
    EXPECT_FLOAT_EQ(layer("bgB")->x, 0.4f * 308);
    EXPECT_FLOAT_EQ(layer("bgE")->x, 308);
    EXPECT_FLOAT_EQ(layer("bgA")->x, 0);
    w.start();
    w.h.step(120);
    const float offset = -world->x;
    EXPECT_FLOAT_EQ(layer("floor")->x, offset);
    EXPECT_FLOAT_EQ(layer("ceil")->x, offset);
    EXPECT_FLOAT_EQ(layer("bgEE")->x, offset);
    EXPECT_FLOAT_EQ(layer("bgC")->x, 0.5f * offset);
    // Paused: the camera stays.
    w.engine().runPaused = true;
    w.h.step(10);
    EXPECT_FLOAT_EQ(-world->x, offset);
}

TEST(RunScene, TilesWrapWithoutGapsOnAWideWindow) {
    runtest::RunWorld w(runtest::options(2560, 1080));
    const float half = w.h.game().deviceWidth / w.h.game().layerScale / 2;
    ASSERT_GT(half, 900);  // 21:9 shows more than the 1366-unit stage
    w.start();
    w.engine().lowSpeed = w.engine().runSpeed = 2400;  // faster than any run gets
    const auto home = w.engine().world()->fieldAs<plat::Group>("bgA2")->field("home");
    for (int f = 0; f < 20000; f += 7) {
        w.h.step(7);
        if (f < 120) continue;  // the start house stands at the left at first
        for (const char* layer : {"bgD", "bgC", "bgB", "bgA", "bgAA"}) expectCovered(w, layer, half, f);
        if (::testing::Test::HasFailure()) break;
    }
    // The start house scrolled away for good.
    EXPECT_LT(home->x + w.engine().world()->x, -half);
}

TEST(RunScene, StreetRowIsThreeBlocksOfFencesAndHousesWithEveryEnd) {
    runtest::RunWorld w;
    const auto row = w.engine().buildStreetRow();
    ASSERT_EQ(row.size(), 129u);
    std::map<std::string, int> c;
    for (const auto& n : row) ++c[n];
    EXPECT_EQ(c["school01"], 1);
    EXPECT_EQ(c["theater02"], 1);
    EXPECT_EQ(c["fq06"], 1);
    EXPECT_EQ(c["house02"], 6);  // two house sets of it, three blocks
    EXPECT_EQ(c["house09"], 3);
    EXPECT_EQ(c.count("house07") + c.count("house08") + c.count("house00"), 0u);
    EXPECT_EQ(w.engine().ring("bgA")->tiles.size(), 129u);
    EXPECT_EQ(w.engine().sceneTintCount(), 151u);
}

TEST(RunScene, TintsFadeLevelByLevelAndNeverColourALaterWorld) {
    runtest::RunWorld w;
    auto& e = w.engine();
    w.start();
    auto street = e.world()->fieldAs<plat::Group>("bgE")->field("street");
    auto sky = e.world()->fieldAs<plat::Group>("bgE")->field("sky");
    e.setNextTint();
    EXPECT_EQ(e.tintIndex(), 2);
    EXPECT_DOUBLE_EQ(w.h.game().curR, 0.82f);  // set at once
    w.h.runMs(2400);
    EXPECT_GT(street->fill.r, 0.82f);
    EXPECT_LT(street->fill.r, 1.f);
    w.h.runMs(2500);
    EXPECT_NEAR(street->fill.r, 0.82f, 1e-4);
    EXPECT_NEAR(street->fill.b, 0.69f, 1e-4);
    EXPECT_NEAR(sky->fill.b, 0.44f, 1e-4);

    // A second level-up inside the fade: the colours end on the second target.
    e.setNextTint();
    w.h.runMs(1000);
    e.setNextTint();
    w.h.runMs(6000);
    EXPECT_EQ(e.tintIndex(), 4);
    EXPECT_NEAR(street->fill.r, 0.3f, 1e-4);

    // Level 7 is full colour again.
    for (int i = 0; i < 3; ++i) e.setNextTint();
    EXPECT_EQ(e.tintIndex(), 1);

    // A fade still running when the world is rebuilt leaves the new world white.
    e.setNextTint();
    w.h.runMs(100);
    e.buildModule();
    auto fresh = e.world()->fieldAs<plat::Group>("bgE")->field("street");
    w.h.runMs(5000);
    EXPECT_FLOAT_EQ(fresh->fill.r, 1);
}

TEST(RunScene, SunTurnsEveryFrameEvenWhenPaused) {
    runtest::RunWorld w;
    auto sun = w.engine().getSunMoon()->fieldAs<plat::Group>("sun")->field("img");
    const float r0 = sun->rotation;
    w.engine().runPaused = true;
    w.h.step(60);
    EXPECT_NEAR(sun->rotation - r0, 12, 0.01);
    EXPECT_FLOAT_EQ(w.engine().getSunMoon()->rotation, 35);
}
