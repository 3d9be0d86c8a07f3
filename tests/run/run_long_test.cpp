// A long live run with every spawner at work: it rolls faster level by level,
// and no pooled object is ever lost or left out when the run is cleared.
#include <map>

#include "tests/run/run_fixture.h"

namespace {

const char* const kPools[] = {"cash",     "rail01",  "rail02",   "rail03",    "rail04",    "rail05", "graff01",
                              "graff02",  "graff03", "rail-cap", "rail-pole", "rail-base", "cop",    "stickup",
                              "girl",     "paparazzi", "trashcan", "truck",   "bird",      "birdRed", "birdBlue",
                              "missile",  "shoes",   "gem",      "roll",      "stars",     "pink",   "spark",
                              "fire",     "p-roll",  "smoke",    "p-gem"};

// Pooled objects anywhere in the display tree, by pool.
void countPooled(const Engine& e, const plat::Node& n, std::map<std::string, size_t>& out) {
    if (const auto* p = e.pooled(&n)) ++out[p->pool];
    if (n.kind() == plat::NodeKind::Group)
        for (const auto& c : static_cast<const plat::Group&>(n).children()) countPooled(e, *c, out);
}

} // namespace

TEST(RunLong, SpeedsUpAndKeepsEveryPoolWholeOver20000Frames) {
    runtest::RunWorld w;
    auto& e = w.engine();
    auto& g = w.h.game();
    std::map<std::string, size_t> built;
    for (const char* id : kPools) built[id] = e.poolSize(id);
    for (const char* id : kPools) EXPECT_GT(built[id], 0u) << id;

    e.startGame();
    w.rider().health = 1 << 20;  // birds, trucks and bombs must not end this ride
    w.h.step(60);
    const float x0 = w.x();
    w.h.step(60);
    const float firstSecond = w.x() - x0;

    for (int chunk = 0; chunk < 40; ++chunk) {
        SCOPED_TRACE(chunk);
        w.h.step(500);
        std::map<std::string, size_t> seen;
        countPooled(e, *g.app.root(), seen);
        for (const char* id : kPools) EXPECT_EQ(seen[id], built[id]) << id << " lost from the tree";
        EXPECT_EQ(e.segmentListSize(3), 0u);
        if (::testing::Test::HasFailure()) break;
    }
    ASSERT_FALSE(w.rider().isDead);
    EXPECT_GT(e.segmentCount(), 100);

    // Level-ups raised the speed, and the rider really rolls faster.
    const double inc = e.tuning().SPEED_INC;
    EXPECT_GT(e.level(), 5);
    EXPECT_DOUBLE_EQ(e.lowSpeed, e.tuning().BASE_SPEED_LOW + inc * (e.level() - 1));
    w.rider().hasSpecial = false;
    e.runSpeed = e.lowSpeed;
    const float x1 = w.x();
    w.h.step(60);
    EXPECT_GT(w.x() - x1, firstSecond + 0.5 * inc * (e.level() - 1));

    // Cleared: every object is back in its pool.
    e.runPaused = true;
    e.releaseSequences();
    for (int i = 0; i < 4; ++i) e.placeSequence();  // the last lists go home
    w.h.runMs(3000);  // particles in flight land; the bird timer runs on
    for (const char* group : {"obstacle", "powerups"})
        for (const auto& n : std::vector<plat::NodePtr>(w.group(group)->children())) e.returnToCache(n);
    for (const char* id : kPools) EXPECT_EQ(e.poolSize(id), built[id]) << id;
}
