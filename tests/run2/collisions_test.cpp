// What each contact of the rider does to his record, the saved record and the sounds.
#include "tests/support/stand_in.h"
#include "tests/run2/run2_fixture.h"

#include "platform/display/shapes.h"
#include "src/game/engine/engine.h"

using World = run2::RunGame;

namespace {

// Gives the rider cash to lose: n bills collected.
void collectBills(World& w, int n) {
    // Each bill is placed far from the rider and its contact is reported by hand, so the payment
    // does not depend on the physics reaching it. The bills are not sent home afterwards, so n has
    // to stay within the cash pool.
    for (int i = 0; i < n; ++i) {
        auto bill = w.place("cash", w.rider().body->x() + 3000, -900, "cash");
        w.contact(bill);
    }
}

// Trucks (the given one among them) are all that is left in the obstacle group.
bool onlyTrucksLeft(World& w, const plat::NodePtr& truck) {
    // An empty group yields false, because the given truck has to be seen; a single object of
    // another kind ends the search at once.
    bool found = false;
    for (const auto& c : w.group("obstacle")->children()) {
        if (c->id != "truck") return false;
        found = found || c == truck;
    }
    return found;
}

} // namespace

TEST(CollisionPickups, EachPickupPaysOnceAndPlaysItsSound) {
    struct Case {
        const char* pool;
        const char* group;
        const char* sound;
        int64_t cash, diamonds;
        int meter;
    };
    // The cash column is checked against both the run's counter and the saved record, which must
    // move together. A fresh world for each case lets the expected numbers be plain totals.
    const Case cases[] = {
        {"cash", "cash", "cashCollect", 1, 0, 0},
        {"gem", "powerups", "powerUpCollect", 0, 1, 0},
        {"roll", "powerups", "powerUpCollect", 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pool);
        World w;
        w.start();
        auto obj = w.place(c.pool, w.rider().body->x() + 3000, -900, c.group);
        ASSERT_TRUE(obj);
        // The mark is set after placing the object, so the list that follows holds just what the
        // two contacts started.
        const auto mark = w.soundMark();
        w.contact(obj);
        w.contact(obj);  // hidden now: the second touch of the same object pays nothing
        EXPECT_FALSE(obj->visible);
        EXPECT_EQ(w.ud("cash"), c.cash);
        EXPECT_EQ(w.gui().runCash(), c.cash);
        EXPECT_EQ(w.ud("diamonds"), c.diamonds);
        // The roll is the one pickup here that moves the super mode meter; cash and gems have to
        // leave it at 0.
        EXPECT_EQ(w.game().layer_gui->findPath("gui.hud.special")->prop("total"), c.meter);
        EXPECT_TRUE(w.played(mark, c.sound));
        auto sounds = w.soundsSince(mark);
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), c.sound), 1);
    }
}

TEST(CollisionPickups, HiddenBillsPayNothingAndAKnockedOutRiderStillCollects) {
    World w;
    w.start();
    auto hidden = w.place("cash", w.rider().body->x() + 3000, -900, "cash");
    hidden->visible = false;
    w.contact(hidden);
    EXPECT_EQ(w.ud("cash"), 0);

    w.engine().hitPlayer();  // health 1: knocked out
    ASSERT_TRUE(w.rider().isDead);
    collectBills(w, 1);
    EXPECT_EQ(w.ud("cash"), 1);
    auto bird = w.place("bird", w.rider().body->x() + 3000, -900);
    w.contact(bird);
    EXPECT_TRUE(bird->visible);  // everything else is ignored
}

TEST(CollisionPickups, ShoesCountOnlyWhenFullyShownAndCarryTheirRow) {
    World w;
    w.start();
    std::vector<std::string> counted;
    // The callback keeps a reference to the local list, so the list has to outlive every contact
    // made in this test.
    test::achievements(w.game()).onShoes = [&](const ShoeRow& row) { counted.push_back(row.skater); };
    auto shoe = w.engine().addShoe(w.rider().body->x() + 3000, -900);
    ASSERT_TRUE(shoe);
    // A half-faded shoe must be ignored without being used up: the same shoe still counts once its
    // alpha is back at 1.
    shoe->alpha = 0.5f;
    w.contact(shoe);
    EXPECT_TRUE(counted.empty());
    shoe->alpha = 1;
    const auto mark = w.soundMark();
    w.contact(shoe);
    EXPECT_EQ(counted, std::vector<std::string>{"skater07"});  // nothing collected yet: the gold shoe
    EXPECT_FALSE(shoe->visible);
    // The whole list is compared, so a shoe that also played the general pickup sound would fail
    // here.
    EXPECT_EQ(w.soundsSince(mark), std::vector<std::string>{"shoeCollect"});
}

TEST(CollisionMugging, DodgesSpareTheCashThenHalfIsTaken) {
    World w;
    // Pants that dodge two muggings, equipped before the world is built.
    w.game().shopData = nlohmann::ordered_json::array({{{"id", "pantsM"}, {"abilities", "mug=2"}}});
    // The fixture's world was built without this gear, so engine and screen are both built again
    // before the start.
    w.game().userdata["pants"] = "pantsM";
    w.engine().buildModule();
    w.gui().buildModule();
    w.start();
    ASSERT_EQ(w.engine().getPowerupData().second, 2);
    collectBills(w, 10);
    // The first two cops use up the dodges, 2 to 1 to 0, and the ten bills stay. The third takes
    // half of 10 and leaves 5. The fourth takes half of 5 rounded down, which is 2, and leaves 3.
    const std::vector<std::pair<int, int64_t>> expected = {{1, 10}, {0, 10}, {0, 5}, {0, 3}};
    for (const auto& [dodgesLeft, cash] : expected) {
        // A mugger stays in the world after the contact, so the four rounds use the whole pool of
        // four cops.
        auto cop = w.place("cop", w.rider().body->x() + 3000, -900);
        w.contact(cop);
        EXPECT_TRUE(cop->visible);  // a pedestrian stays after a mugging
        EXPECT_EQ(w.engine().getPowerupData().second, dodgesLeft);
        EXPECT_EQ(w.gui().runCash(), cash);
        EXPECT_EQ(w.ud("cash"), cash);
    }
}

TEST(CollisionMugging, CashNeverGoesBelowZero) {
    World w;
    w.start();
    // Both passes run in the same world: the first mugs a rider with nothing, the second one who
    // has just collected his only bill.
    for (int bills : {0, 1}) {
        collectBills(w, bills);
        for (const char* who : {"stickup", "girl", "cop"}) {
            w.contact(w.place(who, w.rider().body->x() + 3000, -900));
            EXPECT_GE(w.gui().runCash(), 0);
            EXPECT_GE(w.ud("cash"), 0);
        }
    }
    EXPECT_EQ(w.ud("cash"), 1);  // one bill is never halved away (half of 1 is 0)
}

TEST(CollisionMugging, InSuperModePedestriansAreSmashedAndCostNoDodge) {
    World w;
    // One dodge is given so that a mugging in super mode would show up at once: a normal one would
    // use the dodge before it touched any cash.
    w.game().shopData = nlohmann::ordered_json::array({{{"id", "pantsM"}, {"abilities", "mug=1"}}});
    w.game().userdata["pants"] = "pantsM";
    w.engine().buildModule();
    w.gui().buildModule();
    w.start();
    collectBills(w, 4);
    w.engine().setToSpecial();
    // The trashcan is no pedestrian, but super mode has to smash it in the same way.
    for (const char* who : {"cop", "stickup", "girl", "trashcan"}) {
        auto p = w.place(who, w.rider().body->x() + 3000, -900);
        w.contact(p);
        EXPECT_FALSE(p->visible) << who;
    }
    EXPECT_EQ(w.engine().getPowerupData().second, 1);
    EXPECT_EQ(w.gui().runCash(), 4);
    EXPECT_EQ(w.rider().health, 1);
}

TEST(CollisionHits, ThreeHealthTakeTwoHitsThenTheThirdKnocksOut) {
    World w;
    w.game().shopData = nlohmann::ordered_json::array({{{"id", "shirtD"}, {"abilities", "damage=2"}}});
    w.game().userdata["shirt"] = "shirtD";
    w.engine().buildModule();
    w.gui().buildModule();
    w.start();
    w.h.runMs(800);  // the pause button has slid in
    ASSERT_EQ(w.rider().health, 3);
    // The timer has to be running now, or finding it stopped after the knockout would prove
    // nothing.
    ASSERT_TRUE(w.engine().birdTimerActive());
    // The shirt gives 1 + 2 = 3 health. The two cans take it to 2 and then 1, and the bird after
    // the loop brings the knockout.
    for (int expected : {2, 1}) {
        // An entry is put into the combo before each hit, so that the empty list afterwards shows
        // the hit dropped it.
        w.engine().addToCombo("trick", true);
        auto can = w.place("trashcan", w.rider().body->x() + 3000, -900);
        const auto mark = w.soundMark();
        w.contact(can);
        EXPECT_EQ(w.rider().health, expected);
        EXPECT_FALSE(w.rider().isDead);
        EXPECT_TRUE(w.engine().comboList().empty());  // dropped unpaid
        EXPECT_FALSE(w.played(mark, "TovanFall"));
    }
    const auto mark = w.soundMark();
    auto bird = w.place("bird", w.rider().body->x() + 3000, -900);
    w.contact(bird);
    EXPECT_TRUE(w.rider().isDead);
    EXPECT_EQ(w.rider().animation, "death_roll");
    EXPECT_FALSE(w.engine().birdTimerActive());
    EXPECT_FALSE(w.game().isInGame);  // the pause button went away
    EXPECT_TRUE(w.played(mark, "TovanFall"));
    EXPECT_TRUE(w.played(mark, "bird2"));
}

TEST(CollisionHits, BirdsAreGroundFromAboveHitFromTheSideSmashedInSuperMode) {
    World w;
    w.start();
    // The rider has to be on the ground first, as the positions below are measured from where his
    // body rests.
    ASSERT_TRUE(w.stepUntil([&] { return w.rider().isDown; }, 120));
    // The vertical axis grows downwards: adding 64 + 10 puts a bird under his feet, while
    // subtracting 100 puts it above his centre, where it cannot be stood on.
    const float bx = w.rider().body->x(), by = w.rider().body->y();
    // Spare health keeps the side hit from knocking him out, which would make him ignore the
    // contacts that follow.
    w.rider().health = 5;

    // Feet right on its back: a stomp and a grind.
    auto stomp = w.place("bird", bx, by + 64 + 10);
    auto mark = w.soundMark();
    w.contact(stomp);
    EXPECT_EQ(w.rider().grind, stomp);
    EXPECT_EQ(w.engine().comboList(), std::vector<std::string>{"bird"});
    EXPECT_TRUE(w.played(mark, "bird2"));
    // Passing false reports the end of a contact. The grind ends there too, so the rider holds no
    // pointer to a bird that is gone.
    w.contact(stomp, false);  // leaving it smashes it
    EXPECT_FALSE(w.rider().grind);
    EXPECT_FALSE(stomp->visible);

    auto side = w.place("bird", bx, by - 100);
    mark = w.soundMark();
    w.contact(side);
    EXPECT_EQ(w.rider().health, 4);
    EXPECT_TRUE(w.played(mark, "bird2"));

    w.engine().setToSpecial();
    // This is the same spot as the stomp, so the difference comes from super mode alone: the bird
    // is smashed, and there is neither a grind nor a hit.
    auto smashed = w.place("birdRed", bx, by + 64 + 10);
    w.contact(smashed);
    EXPECT_FALSE(smashed->visible);
    EXPECT_EQ(w.rider().health, 4);
    EXPECT_FALSE(w.rider().grind);
}

TEST(CollisionRails, GrindSoundsCountTheRailsOfTheCombo) {
    World w;
    w.start();
    std::vector<std::string> sounds;
    // No contact is ended between the passes and no frame is run, so all the rails belong to one
    // combo. The number in the sound is the count of rails so far and stops at 5, which is why the
    // sixth rail repeats combo5.
    for (int i = 0; i < 6; ++i) {
        const float bx = w.rider().body->x(), by = w.rider().body->y();
        auto rail = w.place("rail02", bx, by + 64 + 10, "rails");
        const auto mark = w.soundMark();
        w.contact(rail);
        // A grind also starts its loop sound, so the list is narrowed to the names that begin with
        // combo.
        for (const auto& s : w.soundsSince(mark))
            if (s.rfind("combo", 0) == 0) sounds.push_back(s);
    }
    EXPECT_EQ(sounds, (std::vector<std::string>{"combo1", "combo2", "combo3", "combo4", "combo5", "combo5"}));
}

TEST(CollisionRails, ARailTouchedButNotGroundHurtsOnlyWithRailDamage) {
    for (bool damage : {false, true}) {
        World w;
        w.engine().applyVariables(nlohmann::ordered_json::array(
            {{{"variable", "RAIL_DAMAGE"}, {"value", damage ? "TRUE" : "FALSE"}}}));
        w.start();
        // Two health leave room for one hit, so the damage can be read from the number without a
        // knockout.
        w.rider().health = 2;
        // A rail 300 above the body is touched but is not under his feet, so no grind can start
        // whichever way the switch stands.
        auto rail = w.place("rail03", w.rider().body->x(), w.rider().body->y() - 300, "rails");
        w.contact(rail);
        EXPECT_EQ(w.rider().health, damage ? 1 : 2);
        EXPECT_FALSE(w.rider().grind);
    }
}

TEST(CollisionSuper, ABombTakesTheFlightThenOnlyTheFloorAndBillsCountUntilTheLanding) {
    World w;
    w.start();
    w.engine().setToSpecial();
    // Kept so that the check after the landing can show the countdown went on while he was
    // falling.
    const int tick = w.rider().specialTick;
    auto bomb = w.place("missile", w.rider().body->x() + 3000, -900);
    w.contact(bomb);
    EXPECT_FALSE(bomb->visible);
    EXPECT_FALSE(w.rider().hasDrone);
    EXPECT_TRUE(w.rider().wasHit);
    EXPECT_TRUE(w.rider().hasSpecial);  // super mode itself goes on
    // The flight runs at half gravity. Full gravity has to return here, as that is what brings him
    // down to the floor.
    EXPECT_FLOAT_EQ(w.rider().body->gravityScale(), 1);
    // The bomb costs the flight instead of health; with 1 health a normal hit would have been a
    // knockout.
    EXPECT_EQ(w.rider().health, 1);

    auto bird = w.place("bird", w.rider().body->x() + 3000, -900);
    w.contact(bird);
    EXPECT_TRUE(bird->visible);  // immune until the landing
    collectBills(w, 1);
    EXPECT_EQ(w.ud("cash"), 1);

    // The limit of 300 frames is well inside the 600 that super mode lasts at the start values, so
    // the landing comes while super mode is still on.
    ASSERT_TRUE(w.stepUntil([&] { return !w.rider().wasHit; }, 300));
    EXPECT_LT(w.rider().specialTick, tick);
    // The bird he passed through before is reported again, so the changed outcome is due to the
    // landing and not to another object.
    w.contact(bird);
    EXPECT_FALSE(bird->visible);  // smashed again, while super mode lasts
    EXPECT_FALSE(w.rider().isDead);
    w.h.touch(plat::TouchPhase::Began, 0, 0);
    EXPECT_EQ(w.rider().curJump, 1);  // touches jump again
}

TEST(CollisionSuper, PaparazziFlashTheScreenEvenInSuperMode) {
    for (bool super : {false, true}) {
        World w;
        w.start();
        if (super) w.engine().setToSpecial();
        // An older flash must have faded before the contact, or the check for a bright screen
        // could pass without the paparazzi.
        w.h.runMs(600);
        auto white = w.game().layer_stage->field("white");
        ASSERT_TRUE(white);
        ASSERT_LT(white->alpha, 0.01f);
        auto pap = w.place("paparazzi", w.rider().body->x() + 3000, -900);
        w.contact(pap);
        w.h.runMs(100);
        EXPECT_GT(white->alpha, 0.9f) << "super " << super;
    }
}

// The sounds a contact starts, in the order it starts them, for each kind of
// contact and the rider's state at the time.
TEST(CollisionSounds, EachContactPlaysItsSoundsInOrder) {
    // Feet puts the object 74 below the rider's centre, Side 100 above it, and Far 3000 ahead, for
    // contacts that do not depend on the position.
    enum class At { Feet, Side, Far };
    struct Case {
        const char* what;
        const char* pool;
        const char* group;
        At at;
        int health;
        bool super;
        std::vector<std::string> sounds;
    };
    // The order is part of the rule: on a knockout the fall comes first, then the explosion, then
    // the bird. A gem plays the cash sound before the pickup sound although it pays a diamond. A
    // bird or a can that is ground starts the loop but no combo number, since those count rails.
    const Case cases[] = {
        {"rail grind", "rail01", "rails", At::Feet, 3, false, {"grindLoop", "combo1"}},
        {"bird stomp", "bird", "obstacle", At::Feet, 3, false, {"grindLoop", "bird2"}},
        {"bird hit", "bird", "obstacle", At::Side, 3, false, {"explosion", "bird2"}},
        {"bird knockout", "birdRed", "obstacle", At::Side, 1, false, {"TovanFall", "explosion", "bird2"}},
        {"bird smashed", "bird", "obstacle", At::Feet, 3, true, {"explosion"}},
        {"bomb", "missile", "obstacle", At::Far, 3, false, {"explosion"}},
        {"bomb knockout", "missile", "obstacle", At::Far, 1, false, {"TovanFall", "explosion"}},
        {"can grind", "trashcan", "obstacle", At::Feet, 3, false, {"grindLoop"}},
        {"can hit", "trashcan", "obstacle", At::Side, 3, false, {"explosion"}},
        {"gem", "gem", "powerups", At::Far, 3, false, {"cashCollect", "powerUpCollect"}},
        {"roll", "roll", "powerups", At::Far, 3, false, {"powerUpCollect"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        w.start();
        ASSERT_TRUE(w.stepUntil([&] { return w.rider().isDown; }, 120));
        if (c.super) w.engine().setToSpecial();
        // Set last, so that it replaces the health given at the start and decides between a hit
        // and a knockout.
        w.rider().health = c.health;
        const float bx = w.rider().body->x(), by = w.rider().body->y();
        const float x = c.at == At::Far ? bx + 3000 : bx;
        const float y = c.at == At::Feet ? by + 64 + 10 : c.at == At::Side ? by - 100 : -900;
        auto obj = w.place(c.pool, x, y, c.group);
        ASSERT_TRUE(obj);
        const auto mark = w.soundMark();
        w.contact(obj);
        auto sounds = w.soundsSince(mark);
        for (auto& s : sounds)
            if (s.rfind("explosion", 0) == 0) s = "explosion";  // one of three at random
        // Comparing complete lists makes an extra sound fail as well as a missing or misplaced
        // one.
        EXPECT_EQ(sounds, c.sounds);
    }
}

TEST(CollisionSuper, ThreeRollsStartSuperModeAndItsEndRestoresTheRun) {
    World w;
    w.start();
    auto& e = w.engine();
    auto& r = w.rider();
    // With the timer stopped no bird can arrive by itself and upset the later checks of what is
    // left in the obstacle group.
    e.endBirdSequence();
    r.health = 5;
    const float ahead = r.body->x() + 3000;
    auto truck = e.addTruck(ahead, 162);
    ASSERT_TRUE(truck);
    e.addToCombo("trick", true);
    e.addToCombo("rail", true);

    auto collectRoll = [&] {
        auto roll = w.place("roll", r.body->x() + 3000, -900, "powerups");
        const auto mark = w.soundMark();
        w.contact(roll);
        w.engine().returnToCache(roll);  // as when it scrolls away: the pool holds only three
        return w.soundsSince(mark);
    };
    for (int i = 0; i < 2; ++i) {
        collectRoll();
        EXPECT_FALSE(r.hasSpecial);
    }
    // Placed just before the third roll, so that there is something other than a truck for super
    // mode to clear away.
    w.place("bird", ahead, -900);
    const auto sounds = collectRoll();

    EXPECT_TRUE(r.hasSpecial && r.hasDrone && r.hasSpeed && r.hasMagnet);
    EXPECT_EQ(r.specialTick, e.tuning().SPECIAL_TIME);
    EXPECT_FLOAT_EQ(r.art->alpha, 0);
    EXPECT_FLOAT_EQ(r.vehicle->alpha, 1);
    EXPECT_FLOAT_EQ(r.body->gravityScale(), 0.5f);
    EXPECT_DOUBLE_EQ(e.runSpeed, e.highSpeed);
    EXPECT_TRUE(onlyTrucksLeft(w, truck));  // everything but trucks went home
    EXPECT_TRUE(e.comboList().empty());
    EXPECT_EQ(e.lastTally(), (std::vector<std::string>{"trick", "rail"}));  // paid on the way in
    // Super mode starts inside the handling of the roll, so its own sound comes ahead of the
    // pickup sound.
    EXPECT_EQ(sounds, (std::vector<std::string>{"speed", "powerUpCollect"}));
    EXPECT_EQ(w.game().userdata["tracking"]["superModesInRun"], 1);

    // A roll in super mode adds nothing; the count runs down frame by frame.
    collectRoll();
    EXPECT_EQ(r.specialTick, e.tuning().SPECIAL_TIME);
    // From 600, 599 frames leave a count of 1. That stops just short of the end, so everything the
    // end should clear or keep can be set up before the last frame.
    w.h.step(e.tuning().SPECIAL_TIME - 1);
    ASSERT_TRUE(r.hasSpecial);
    ASSERT_EQ(r.specialTick, 1);
    w.place("birdRed", r.body->x() + 3000, -900);
    truck = w.place("truck", r.body->x() + 3000, 162);  // the first one is far behind by now
    e.addToCombo("trick", true);
    w.h.step();

    EXPECT_FALSE(r.hasSpecial || r.hasDrone || r.hasSpeed || r.hasMagnet || r.droneBoost);
    EXPECT_FLOAT_EQ(r.art->alpha, 1);
    EXPECT_FLOAT_EQ(r.vehicle->alpha, 0);
    EXPECT_FLOAT_EQ(r.body->gravityScale(), 1);
    EXPECT_DOUBLE_EQ(e.runSpeed, e.lowSpeed);
    EXPECT_TRUE(onlyTrucksLeft(w, truck));
    // Entering super mode pays the combo out and empties it, whereas leaving does neither, so the
    // trick added a frame ago is still listed.
    EXPECT_EQ(e.comboList(), std::vector<std::string>{"trick"});  // the end leaves the combo alone
    w.h.runMs(50);
    EXPECT_GT(w.game().layer_stage->field("white")->alpha, 0.5f);
    EXPECT_EQ(r.health, 5);

    // The meter starts over: three more rolls make a second super mode of this run.
    for (int i = 0; i < 3; ++i) collectRoll();
    EXPECT_TRUE(r.hasSpecial);
    EXPECT_EQ(w.game().userdata["tracking"]["superModesInRun"], 2);
}
