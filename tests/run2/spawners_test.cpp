// Birds, waves, bombers, pedestrians, shoes and power-ups, and the level-ups.
#include <map>
#include <set>

#include "tests/run2/run2_fixture.h"

using World = run2::RunGame;

namespace {

// Looks only at the group's direct children, so the bomb a blue bird carries as its own part is
// not counted; a "missile" shows up here only once it has been placed in the group itself.
size_t countIn(World& w, const std::string& group, const std::string& id) {
    size_t n = 0;
    for (const auto& c : w.group(group)->children())
        if (c->id == id) ++n;
    return n;
}

} // namespace

// Each expected value is worked out from the speeds at the start of the run, not from the level
// before, so a rounding or double raise would add up and show. Level 1 is the start, hence level -
// 1 raises: at level 3 both speeds stand two SPEED_INC higher.
TEST(SpawnDifficulty, EachLevelUpRaisesBothSpeedsShortensTheBirdTimerAndStartsAWave) {
    World w;
    w.start();
    auto& e = w.engine();
    const double inc = e.getVariable("SPEED_INC")->get<double>();
    const double obs = e.getVariable("OBS_INC")->get<double>();
    const double low0 = e.lowSpeed, high0 = e.highSpeed;
    for (int level = 2; level <= 30; ++level) {
        e.increaseDifficulty();
        ASSERT_EQ(e.level(), level);
        EXPECT_DOUBLE_EQ(e.lowSpeed, low0 + inc * (level - 1));
        EXPECT_DOUBLE_EQ(e.highSpeed, high0 + inc * (level - 1));
        EXPECT_DOUBLE_EQ(e.runSpeed, e.lowSpeed);
        EXPECT_DOUBLE_EQ(e.birdInterval(), std::max(1000.0, 6500 - obs * (level - 1)));
        EXPECT_TRUE(e.birdTimerActive());
        EXPECT_TRUE(e.isBirdSequence());
    }
    // The floor has to be reached by level 30: 6500 less 29 times OBS_INC must come to 1000 or
    // below, which needs an OBS_INC of about 190 or more.
    EXPECT_DOUBLE_EQ(e.birdInterval(), 1000);

    // In super mode the run keeps the raised high speed.
    e.setToSpecial();
    e.increaseDifficulty();
    EXPECT_DOUBLE_EQ(e.runSpeed, e.highSpeed);
}

TEST(SpawnDifficulty, ALevelUpWhileKnockedOutChangesNothing) {
    World w;
    w.start();
    auto& e = w.engine();
    e.hitPlayer();
    ASSERT_TRUE(w.rider().isDead);
    // Taken after the hit, so whatever the knockout itself alters is already in these values and
    // the comparison below sees the level-up alone.
    const double low = e.lowSpeed, interval = e.birdInterval();
    const int tint = e.tintIndex(), waves = e.waveCount();
    e.increaseDifficulty();
    EXPECT_EQ(e.level(), 1);
    EXPECT_EQ(e.lowSpeed, low);
    EXPECT_EQ(e.birdInterval(), interval);
    EXPECT_EQ(e.tintIndex(), tint);
    EXPECT_EQ(e.waveCount(), waves);
    EXPECT_FALSE(e.birdTimerActive());
}

// setDistance takes world units while LEVEL_STEP is in feet, hence the division by the feet scale.
// One foot short of the second step the level is still 2, one foot past it 3. No frame runs in
// between, so the level-up has to happen inside setDistance.
TEST(SpawnDifficulty, TheHudLevelsUpEveryLevelStepFeet) {
    World w;
    w.start();
    auto& e = w.engine();
    const double step = e.getVariable("LEVEL_STEP")->get<double>();
    const double feetScale = w.gui().getFeetScale();
    for (int n = 1; n <= 4; ++n) {
        w.gui().setDistance(static_cast<float>((step * n - 1) / feetScale));
        EXPECT_EQ(e.level(), n);
        w.gui().setDistance(static_cast<float>((step * n + 1) / feetScale));
        EXPECT_EQ(e.level(), n + 1);
    }
}

TEST(SpawnWaves, FormationsTimingAndTheFlag) {
    World w;
    w.start();
    w.rider().health = 1 << 20;  // a wave bird at his height must not end the run
    w.gui().run.increaseDifficulty = {};  // no level-up waves in between
    w.engine().runSpeed = w.engine().lowSpeed = 0;  // he stands, so no bird leaves the screen in time
    auto& e = w.engine();
    // The size of a wave follows its counter and stops growing at seven. Every startBirdSequence
    // adds one to the counter, so the waves must be played in the map's ascending order, and a
    // wave started from elsewhere would put the counts out of step.
    const std::map<int, size_t> birdsByCounter = {{2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 7}};
    for (const auto& [counter, birds] : birdsByCounter) {
        SCOPED_TRACE(counter);
        // The birds of the last wave are still on screen because the rider stands still; left
        // there they would be added to this wave's count.
        e.clearObstacles();
        e.startBirdSequence();
        ASSERT_EQ(e.waveCount(), counter);
        EXPECT_TRUE(e.isBirdSequence());
        // The first bird is due at 2500 ms: none at 2480, one at 2520. The others follow 800 ms
        // apart, and the 20 ms already run past the mark carry over into each later check.
        w.h.runMs(2500 - 20);
        EXPECT_EQ(countIn(w, "obstacle", "bird"), 0u);
        w.h.runMs(40);
        EXPECT_EQ(countIn(w, "obstacle", "bird"), 1u);
        w.h.runMs(800.0 * static_cast<double>(birds - 1));
        EXPECT_EQ(countIn(w, "obstacle", "bird"), birds);
        // Every bird of a wave is grey and flies on one of the seven rows.
        for (const auto& b : w.group("obstacle")->children()) {
            EXPECT_EQ(b->id, "bird");
            // Rows are 90 apart, counted either from -300 up to 240 or from 260 back to -280, k =
            // 0 to 6 in both. A bird at -120 passes as the third row of the first set, with 180 as
            // its offset. The cast is there because % needs whole numbers.
            const int down = static_cast<int>(b->y + 300), up = static_cast<int>(260 - b->y);
            EXPECT_TRUE((down % 90 == 0 && down >= 0 && down <= 540) || (up % 90 == 0 && up >= 0 && up <= 540)) << b->y;
        }
        // The flag falls 1800 ms after the last bird. With two birds that bird comes at 3300 and
        // the flag ends at 5100; the checks fall at 5060 and 5120.
        w.h.runMs(1800 - 60);
        EXPECT_TRUE(e.isBirdSequence());
        w.h.runMs(60);
        EXPECT_FALSE(e.isBirdSequence());
        EXPECT_EQ(e.pendingWaveTimers(), 0u);
    }
}

TEST(SpawnWaves, DuringAWaveTheTimerPedestriansAndTrucksPlaceNothing) {
    World w;
    w.start();
    auto& e = w.engine();
    // No frame is run in this test, so the wave's own first bird never comes due, and whatever is
    // in the group was put there by the direct calls below.
    e.startBirdSequence();
    e.clearObstacles();
    e.onBirdTimer();
    EXPECT_EQ(w.group("obstacle")->numChildren(), 0u);
    EXPECT_FALSE(e.addPedestrian(w.rider().body->x() + 1000, 200));
    EXPECT_FALSE(e.addTruck(w.rider().body->x() + 1000, 160));
    e.endBirdSequence();
    e.onBirdTimer();
    EXPECT_EQ(w.group("obstacle")->numChildren(), 1u);
    // The same truck at the same place is now accepted, which shows that the wave flag, not the
    // position, was what refused it above.
    EXPECT_TRUE(e.addTruck(w.rider().body->x() + 1000, 160));
}

TEST(SpawnBirds, KindsAndHeightsByLevel) {
    World w;
    w.start();
    auto& e = w.engine();
    // Clearing after each bird returns it to its pool, so hundreds of draws need only one at a
    // time. The height is read before the clearing.
    auto sample = [&](int n) {
        std::map<std::string, int> kinds;
        for (int i = 0; i < n; ++i) {
            auto b = e.addBird();
            if (!b) {
                ADD_FAILURE() << "no bird placed";
                continue;
            }
            ++kinds[b->id];
            const float y = b->y;
            if (b->id == "birdBlue") {
                EXPECT_FLOAT_EQ(y, -264);
            } else {
                EXPECT_TRUE(y >= -350 && y <= 200) << y;
            }
            e.clearObstacles();
        }
        return kinds;
    };
    auto low = sample(200);
    EXPECT_EQ(low.size(), 1u);
    EXPECT_EQ(low["bird"], 200);
    while (e.level() < 5) e.increaseDifficulty();
    // The level-ups have just started waves, and yet addBird must still place a bird each time:
    // the wave flag holds back onBirdTimer, not addBird.
    auto high = sample(600);
    // 45 % grey, 35 % red, 20 % blue.
    EXPECT_NEAR(high["bird"], 270, 60);
    // 600 draws give 270, 210 and 120 on average. The margins are between four and a half and just
    // over five standard deviations, so another random sequence should still pass while a changed
    // share of ten points or so would not.
    EXPECT_NEAR(high["birdRed"], 210, 60);
    EXPECT_NEAR(high["birdBlue"], 120, 45);
    // A given height is taken as it is.
    auto wave = e.addBird(1, 260);
    EXPECT_FLOAT_EQ(wave->y, 260);
}

TEST(SpawnBirds, ABlueBirdHoversDropsItsBombAndFliesOn) {
    World w;
    w.start();
    auto& e = w.engine();
    w.rider().health = 100;
    auto bird = e.addBird(3);
    ASSERT_TRUE(bird);
    auto* p = e.pooled(bird.get());
    p->f.didDrop = true;  // as the HUD marks it when it starts the hover
    e.holdBird(bird);
    // A bird's positive speed carries it left, so the negated run speed moves it right at the
    // rider's pace and it stays over him.
    EXPECT_EQ(*p->f.speed, static_cast<float>(-e.runSpeed));
    // The drop falls on exactly the 60th frame of the hover, and by the 120th the hover has ended
    // and the bird has its own speed of 225 back.
    w.h.step(59);
    EXPECT_EQ(countIn(w, "obstacle", "missile"), 0u);
    w.h.step(1);
    ASSERT_EQ(countIn(w, "obstacle", "missile"), 1u);
    // The bomb that falls is a separate pool object; the one drawn on the bird is only hidden, and
    // has to be shown again before the bird is reused.
    auto carried = std::static_pointer_cast<plat::Group>(bird)->field("missile");
    EXPECT_EQ(carried->alpha, 0);
    w.h.step(60);
    EXPECT_FALSE(p->f.holdTick);
    EXPECT_FLOAT_EQ(*p->f.speed, 225);
    // The bomb keeps pace, then flies straight left at 900.
    plat::NodePtr bomb;
    for (const auto& c : w.group("obstacle")->children())
        if (c->id == "missile") bomb = c;
    ASSERT_TRUE(bomb);
    EXPECT_FLOAT_EQ(*e.pooled(bomb.get())->f.speed, 900);
    // Back in its pool the bird shows its bomb again and has no hover left.
    e.clearObstacles();
    EXPECT_EQ(carried->alpha, 1);
    EXPECT_FALSE(p->f.dropTick);
}

TEST(SpawnBirds, TheKnockoutReleasesOnlyHoveringBirds) {
    World w;
    w.start();
    auto& e = w.engine();
    auto hovering = e.addBird(3);
    auto passing = e.addBird(3);
    e.holdBird(hovering);
    auto* ph = e.pooled(hovering.get());
    auto* pp = e.pooled(passing.get());
    // A release that went by a stored old speed instead of by a running hover would send this bird
    // off at 999 rather than leave it at 225.
    pp->f.oldSpeed = 999;  // left over from an earlier flight of this bird
    e.hitPlayer();
    ASSERT_TRUE(w.rider().isDead);
    EXPECT_FLOAT_EQ(*ph->f.speed, 225);
    EXPECT_FALSE(ph->f.holdTick);
    EXPECT_FALSE(ph->f.dropTick);
    EXPECT_FLOAT_EQ(*pp->f.speed, 225);
    e.holdBird(passing);  // a knocked-out rider is not hovered over
    EXPECT_FALSE(pp->f.holdTick);
}

TEST(SpawnPedestrians, TheBagGivesEachKindOncePerRoundWithItsShift) {
    World w;
    w.start();
    auto& e = w.engine();
    const std::map<std::string, float> shift = {
        {"cop", 10}, {"stickup", 20}, {"paparazzi", 24}, {"girl", 16}, {"trashcan", 20}};
    // One round would not show the refill. Five draws giving five different kinds, three times
    // over, means that no kind is left over from or borrowed by another round.
    for (int round = 0; round < 3; ++round) {
        std::set<std::string> seen;
        for (int i = 0; i < 5; ++i) {
            auto p = e.addPedestrian(w.rider().body->x() + 1500, 100);
            ASSERT_TRUE(p);
            seen.insert(p->id);
            EXPECT_FLOAT_EQ(p->y, 100 + shift.at(p->id));
            EXPECT_EQ(e.pooled(p.get())->f.mode, p->id);
        }
        EXPECT_EQ(seen.size(), 5u);
        e.clearObstacles();
    }
}

TEST(SpawnShoes, OnlySkatersNotOwnedAndGoldUntilTheFirstShoe) {
    struct Case {
        const char* owned;
        int64_t collected;
        std::set<std::string> colours;
    };
    // Gold belongs to skater07: it is the only colour when he alone is missing, and is absent once
    // he is owned. With no shoe collected yet the first case gives gold only, although six skaters
    // are missing. When all seven are owned, no shoe is placed at all.
    const Case cases[] = {
        {"skater01", 0, {"gold"}},
        {"skater01,skater02,skater03,skater04,skater05,skater06", 3, {"gold"}},
        {"skater01,skater02,skater03,skater04,skater05,skater06,skater07", 3, {}},
        {"skater01,skater07", 1, {"red", "purple", "blue", "green", "yellow"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.owned);
        World w;
        w.game().userdata["shop"]["skater"] = c.owned;
        w.game().userdata["shoes"]["skater03"] = c.collected;
        w.start();
        std::set<std::string> colours;
        for (int i = 0; i < 60; ++i) {
            auto shoe = w.engine().addShoe(w.rider().body->x() + 1500, 200);
            // A refused shoe is no failure here: in the case where everyone is owned each try
            // comes back empty, and the set must stay empty too.
            if (!shoe) continue;
            EXPECT_FLOAT_EQ(shoe->y, 194);
            EXPECT_EQ(shoe->id, "shoes");
            colours.insert(w.engine().pooled(shoe.get())->color);
            w.engine().clearPowerups();
        }
        EXPECT_EQ(colours, c.colours);
    }
}

TEST(SpawnPowerups, RollsAndGemsFloatAt250AndDriftRight) {
    World w;
    w.start();
    auto& e = w.engine();
    for (const char* kind : {"roll", "gem"}) {
        auto p = e.addPowerup(w.rider().body->x() + 2000, 62, kind);
        ASSERT_TRUE(p);
        // The height passed in, 62, is ignored for these two kinds.
        EXPECT_FLOAT_EQ(p->y, 250);
        EXPECT_FLOAT_EQ(*e.pooled(p.get())->f.speed, 600);
        EXPECT_TRUE(e.hasPowerup(kind));
    }
    const float x0 = w.group("powerups")->children().front()->x;
    // Sixty frames are one second, so the first one placed moves its full 600 units to the right.
    w.h.step(60);
    EXPECT_NEAR(w.group("powerups")->children().front()->x - x0, 600, 30);
    EXPECT_FALSE(e.addPowerup(0, 0, "speed"));
    e.clearPowerups();
    EXPECT_FALSE(e.hasPowerup("roll"));
}

TEST(SpawnClearing, ClearingObstaclesLeavesTrucks) {
    World w;
    w.start();
    auto& e = w.engine();
    // A wave still running would refuse both the truck and the pedestrian, and the count below
    // would then prove nothing.
    e.endBirdSequence();
    auto truck = e.addTruck(w.rider().body->x() + 1500, 162);
    e.addBird(1);
    e.addPedestrian(w.rider().body->x() + 1800, 200);
    // Entering super mode does the clearing itself; the bird and the pedestrian go, the truck
    // stays.
    e.setToSpecial();
    ASSERT_EQ(w.group("obstacle")->numChildren(), 1u);
    EXPECT_EQ(w.group("obstacle")->children().front(), truck);
}

// A wave is plain one-shot timers: neither a pause nor a knockout stops it,
// while the bird timer stands still or is gone.
TEST(SpawnWaves, AWaveGoesOnThroughAPauseAndADeathRoll) {
    for (bool knockout : {false, true}) {
        SCOPED_TRACE(knockout ? "knockout" : "pause");
        World w;
        w.start();
        auto& e = w.engine();
        // A level-up by distance would start a second wave and spoil the bird count and the end
        // time.
        w.gui().run.increaseDifficulty = {};
        e.clearObstacles();
        e.startBirdSequence();  // counter 2: two birds
        if (knockout) e.hitPlayer();
        else e.pauseEngine();
        // The two cases differ: a pause may leave the bird timer active but paused, a knockout may
        // remove it. Only a timer that is active and running is wrong.
        EXPECT_FALSE(e.birdTimerActive() && !e.birdTimerPaused());
        // The second bird is due at 3300 ms, so both are out by 3350. A further 1800 ms ends at
        // 5150, just past the flag's end at 5100.
        w.h.runMs(2500 + 800 + 50);
        ASSERT_EQ(countIn(w, "obstacle", "bird"), 2u);
        const float x = w.group("obstacle")->children().front()->x;
        w.h.runMs(1800);
        EXPECT_FALSE(e.isBirdSequence());  // cleared on time
        EXPECT_EQ(e.pendingWaveTimers(), 0u);
        EXPECT_EQ(countIn(w, "obstacle", "bird"), 2u);  // and no timer bird joined them
        if (knockout) continue;
        EXPECT_FLOAT_EQ(w.group("obstacle")->children().front()->x, x);  // they wait for the run
        e.resumeEngine();
        w.h.runMs(500);
        EXPECT_LT(w.group("obstacle")->children().front()->x, x - 100);
    }
}
