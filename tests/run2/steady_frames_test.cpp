// The run's steady frames take nothing from the heap once it is warm, in a normal
// run and in super mode, through what a busy moment brings: bird waves, level-ups
// with their tint fades, muggings, cash and diamonds flying to the panel, explosions.
#include <gtest/gtest.h>

#include "platform/audio/null_audio_device.h"
#include "src/game/engine/engine.h"
#include "src/game/gui/gui.h"
#include "src/game/vfx/vfx.h"
#include "src/main/game.h"
#include "tests/support/busy_run.h"
#include "tests/support/count_allocations.h"
#include "tests/support/harness.h"

namespace {

struct Mode {
    const char* name;
    bool super;
};

void PrintTo(const Mode& m, std::ostream* os) { *os << m.name; }

class SteadyFrames : public ::testing::TestWithParam<Mode> {};

// The events of a busy stretch, each at its own frame of a 600-frame round.
void events(Game& g, int frame) {
    Engine& e = *g.engine;
    const auto& rider = e.player();
    const float x = e.getPlayerX();
    switch (frame) {
    case 100: e.increaseDifficulty(); break;  // a new wave and both tint fades
    case 200: g.gui->halfCash(rider.node); break;
    case 250: g.gui->halfCash(rider.node, true); break;
    case 300: g.gui->giveCash(x, 0); break;
    case 320: g.gui->giveDiamond(x, 0); break;
    case 400: g.vfx->showExplosion(x + 300, 0); break;
    default: break;
    }
}

TEST_P(SteadyFrames, AllocateNothingOnceWarm) {
    const bool super = GetParam().super;
    test::Harness h;
    h.runMs(7000 + 9200 + 1800);  // the title is up
    Game& g = h.game();
    test::startBusyRun(g, super, [&] { h.step(); });
    Engine& e = *g.engine;
    // The silent device's record of what played is the test's own; it grows without end.
    dynamic_cast<plat::NullAudioDevice&>(h.platform().audio()).reserveLog(1 << 16);
    // A badge earned (and its banner, which may wait for the one on show) builds its
    // picture; each is earned once for good, so those frames are told apart.
    auto badges = [&] {
        const auto earned = g.userdata.find("badges");
        const size_t n = earned != g.userdata.end() && earned->is_array() ? earned->size() : 0;
        return std::make_pair(n, g.gui->root() ? g.gui->root()->findPath("badges.badge") : nullptr);
    };
    long allocations = 0, badgeFrames = 0;
    std::string where;
    // Rounds of the moment: the first ones let the pools, timers and tweens grow to
    // what it needs and put every pooled object in play once; the last ones count.
    for (int round = 0; round < 9; ++round) {
        for (int f = 0; f < 600; ++f) {
            const auto before = badges();
            test::CountAllocations counter;
            test::keepBusy(e, super);
            events(g, f);
            h.step();
            if (round < 6) continue;
            if (badges() != before) {
                ++badgeFrames;
                continue;
            }
            if (counter.count() && where.size() < 4000) where += counter.where();
            allocations += counter.count();
        }
    }
    EXPECT_EQ(allocations, 0) << where;
    EXPECT_LE(badgeFrames, 6);
    // The moment was what it claims.
    EXPECT_GE(e.level(), 10);
    if (super) {
        EXPECT_TRUE(e.player().hasSpecial);
    }
    EXPECT_TRUE(e.isBirdSequence() || e.pendingWaveTimers() > 0);
}

INSTANTIATE_TEST_SUITE_P(Run, SteadyFrames, ::testing::Values(Mode{"Normal", false}, Mode{"SuperMode", true}),
                         [](const ::testing::TestParamInfo<Mode>& p) { return std::string(p.param.name); });

} // namespace
