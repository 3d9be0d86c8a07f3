// Whole runs back to back through the title, the revive offer, the recap and the
// billboard: nothing the run takes (pool objects, bodies, listeners, timers,
// tweens) is left behind, and long random play keeps the records sound.
#include <random>

#include "tests/run2/run2_fixture.h"

#include "src/menus/billboard.h"
#include "src/menus/continue_screen.h"
#include "src/menus/recap.h"
#include "src/menus/title.h"
#include "tests/menus/menus_fixture.h"

namespace {

constexpr int kSoakGames = 10;
constexpr int kRunsPerGame = 20;

const char* const kPools[] = {"cash",  "rail01", "rail02",   "rail03", "rail04",    "rail05",  "graff01", "graff02",
                              "graff03", "rail-cap", "rail-pole", "rail-base", "cop", "stickup", "girl", "paparazzi",
                              "trashcan", "truck", "bird",   "birdRed", "birdBlue", "missile", "shoes",   "gem",
                              "roll",  "stars",  "pink",   "spark",  "fire",      "p-roll",  "smoke",   "p-gem"};

struct Counts {
    size_t timers, tweens, frames, bodies, stageNodes;
    std::vector<size_t> pools;
    bool operator==(const Counts&) const = default;
};

Counts counts(Game& g) {
    Counts c{g.app.timers().count(), g.app.tweens().count(), g.app.enterFrame().count(),
             g.platform.physics().bodyCount(), plat::countNodes(*g.layer_stage), {}};
    for (const char* id : kPools) c.pools.push_back(g.engine->poolSize(id));
    return c;
}

std::ostream& operator<<(std::ostream& os, const Counts& c) {
    os << "timers " << c.timers << ", tweens " << c.tweens << ", frame listeners " << c.frames << ", bodies "
       << c.bodies << ", stage nodes " << c.stageNodes << ", pools";
    for (auto n : c.pools) os << " " << n;
    return os;
}

bool liveRun(Game& g) { return g.engine->hasWorld() && g.app.enterFrame().has("engine.onRunFrame") && !g.engine->player().isDead; }

// Runs until the predicate holds, at most capMs; false when it never did.
template <class Pred>
bool waitFor(test::Harness& h, Pred pred, double capMs) {
    for (double t = 0; t < capMs; t += 50) {
        if (pred()) return true;
        h.runMs(50);
    }
    return pred();
}

// From the title: PLAY, then the run until it is live.
bool play(test::Harness& h) {
    auto& g = h.game();
    EXPECT_TRUE(h.tapAt(menus_test::kPlay));
    return waitFor(h, [&] { return liveRun(g); }, 8000);
}

// The revive offer is up: pay or let it go.
void answerOffer(test::Harness& h, bool revive) {
    auto& g = h.game();
    h.runMs(250);
    if (revive) {
        g.userdata["diamonds"] = 1000;
        EXPECT_TRUE(h.tapAt(menus_test::kSaveMe));  // Save me!
    } else {
        EXPECT_TRUE(h.tapAt(menus_test::kNoThanks));  // no thanks
    }
}

} // namespace

// Knockouts, one and two revives and both ways back (home and play again)
// leave nothing behind: the counts at the idle title match after 20 runs.
TEST(RunLoop, TwentyRunsLeaveNoObjectListenerTimerOrBodyBehind) {
    test::Harness h;
    auto& g = h.game();
    menus_test::toTitle(h);
    g.userdata["ratedApp"] = true;  // the rating prompt would stand over the recap's buttons
    std::optional<Counts> first;
    for (int run = 0; run < kRunsPerGame; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(play(h));
        const int revives = run % 3;
        for (int k = 0; k <= revives; ++k) {
            h.runMs(700);
            EngineTestAccess::rider(*g.engine).health = 1;
            g.engine->hitPlayer();
            ASSERT_TRUE(waitFor(h, [&] { return g.screens.get<ContinueScreen>()->isBuilt(); }, 10000));
            EXPECT_EQ(g.screens.get<ContinueScreen>()->cash, 2 * (k + 1));
            answerOffer(h, k < revives);
            if (k < revives) {
                ASSERT_TRUE(waitFor(h, [&] { return liveRun(g); }, 2000));
            }
        }
        ASSERT_TRUE(menus_test::toRecapThroughUnlocks(h));
        h.runMs(1700);
        if (run % 2 == 0) {
            EXPECT_TRUE(h.tapAt(menus_test::kPlay));  // PLAY AGAIN!: the billboard, the rebuild and the next intro
            ASSERT_TRUE(waitFor(h, [&] { return liveRun(g); }, 12000));
            h.runMs(700);
            EngineTestAccess::rider(*g.engine).health = 1;
            g.engine->hitPlayer();
            ASSERT_TRUE(waitFor(h, [&] { return g.screens.get<ContinueScreen>()->isBuilt(); }, 10000));
            answerOffer(h, false);
            ASSERT_TRUE(menus_test::toRecapThroughUnlocks(h));
            h.runMs(1700);
        }
        EXPECT_TRUE(h.tapAt(menus_test::kHome));
        ASSERT_TRUE(waitFor(h, [&] { return g.screens.get<Title>()->isBuilt(); }, 4000));
        h.runMs(3000);
        const Counts now = counts(g);
        if (!first) first = now;
        else EXPECT_EQ(now, *first);
    }
    EXPECT_FALSE(g.isInGame);
    EXPECT_EQ(g.userdata["tracking"]["totalRuns"], kRunsPerGame + kRunsPerGame / 2);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->pools[0], 200u);  // every bill back home
}

// Random play on random seeds: taps at random moments and places, the offer
// paid or declined at random, home or play again at random.
TEST(RunLoop, SoakOfRandomRunsOnRandomSeeds) {
    std::mt19937 pick(20270101);
    int runs = 0;
    for (int game = 0; game < kSoakGames; ++game) {
        test::Harness::Options o;
        o.seed = pick();
        test::Harness h(o);
        auto& g = h.game();
        SCOPED_TRACE("seed " + std::to_string(o.seed));
        menus_test::toTitle(h);
        g.userdata["ratedApp"] = true;  // the rating prompt would stand over the recap's buttons
        std::uniform_real_distribution<float> sx(-600, 600), sy(-350, 350);
        std::uniform_int_distribution<int> ms(30, 900);
        bool atTitle = true;
        for (int r = 0; r < kRunsPerGame; ++r, ++runs) {
            const bool live = atTitle ? play(h) : waitFor(h, [&] { return liveRun(g); }, 12000);
            ASSERT_TRUE(live);
            int revives = 0;
            for (;;) {
                // Play until the revive offer shows; a rider who never falls is helped after a minute.
                double t = 0;
                while (!g.screens.get<ContinueScreen>()->isBuilt() && t < 60000) {
                    // Anywhere but the pause button: its panel is another screen's test.
                    const float x = sx(pick), y = sy(pick);
                    const bool clear = !(x > 520 && y < -200);
                    if (clear && pick() % 3 == 0) h.tap(x, y);
                    else if (clear && pick() % 5 == 0) h.touch(plat::TouchPhase::Began, x, y);
                    else if (pick() % 5 == 0) h.touch(plat::TouchPhase::Ended, 0, 0);
                    const int step = ms(pick);
                    h.runMs(step);
                    t += step;
                }
                // A drone in super mode takes the first hit itself, so hit until he is down.
                for (int hit = 0; hit < 3 && !g.screens.get<ContinueScreen>()->isBuilt(); ++hit) {
                    EngineTestAccess::rider(*g.engine).health = 1;
                    g.engine->hitPlayer();
                    waitFor(h, [&] { return g.screens.get<ContinueScreen>()->isBuilt(); }, 10000);
                }
                ASSERT_TRUE(g.screens.get<ContinueScreen>()->isBuilt());
                const bool revive = revives < 2 && pick() % 2 == 0;
                answerOffer(h, revive);
                if (!revive) break;
                ++revives;
                ASSERT_TRUE(waitFor(h, [&] { return liveRun(g); }, 2000));
            }
            ASSERT_TRUE(menus_test::toRecapThroughUnlocks(h));
            h.runMs(1700);
            atTitle = pick() % 2 == 0;
            if (atTitle) {
                EXPECT_TRUE(h.tapAt(menus_test::kHome));
                ASSERT_TRUE(waitFor(h, [&] { return g.screens.get<Title>()->isBuilt(); }, 4000));
                h.runMs(1800);
            } else {
                EXPECT_TRUE(h.tapAt(menus_test::kPlay));
            }
        }
        h.runMs(8000);
        const auto saved = nlohmann::ordered_json::parse(h.readFile("userdata.json"), nullptr, false);
        ASSERT_FALSE(saved.is_discarded());
        ASSERT_TRUE(saved.is_object());
        EXPECT_GE(saved.value("cash", int64_t{-1}), 0);
        EXPECT_GE(saved.value("diamonds", int64_t{-1}), 0);
        EXPECT_GE(saved["tracking"].value("totalRuns", int64_t{0}), kRunsPerGame);
    }
    EXPECT_EQ(runs, kSoakGames * kRunsPerGame);
}
