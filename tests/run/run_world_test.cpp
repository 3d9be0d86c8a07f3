/*
 * Builds a run world through the shared fixture and checks the engine's bookkeeping beneath the
 * game play. Objects are fetched from a pool, put into a world group and sent home again, with
 * their bodies and run state checked at each stop. Other tests write shop records, user data or
 * tuning records first and then call the matching build or apply method, because the engine takes
 * its numbers from them at that moment. Every test makes its own world, but the cases inside one
 * test share it, so a rebuild also has to replace what the previous case left.
 */
#include "tests/run/run_fixture.h"

TEST(RunWorld, BuildsWorldGroupsInOrder) {
    runtest::RunWorld w;
    auto world = w.engine().world();
    ASSERT_TRUE(world);
    std::vector<std::string> names;
    for (const auto& c : world->children()) names.push_back(c->name);
    const std::vector<std::string> front = {"bgE", "bgEE", "bgD", "bgC", "bgB", "bgA", "bgA2", "bgAA",
                                            "floor", "ceil", "rails", "cash", "obstacle", "backFX", "backFXB",
                                            "player"};
    // Guards the iterator range below, which would run past the end of a shorter list. Groups
    // between the player and the powerups are left open: the test fixes the first sixteen and the
    // last.
    ASSERT_GE(names.size(), front.size());
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + static_cast<long>(front.size())), front);
    EXPECT_EQ(names.back(), "powerups");
    EXPECT_FLOAT_EQ(world->x, -308);
}

TEST(RunWorld, PoolsHoldTheirCountsAndMembershipFollowsTheParentId) {
    runtest::RunWorld w;
    auto& e = w.engine();
    const std::pair<const char*, size_t> counts[] = {
        {"cop", 4},      {"stickup", 4},   {"trashcan", 4}, {"paparazzi", 4}, {"girl", 4},     {"truck", 4},
        {"bird", 12},    {"birdRed", 12},  {"birdBlue", 6}, {"missile", 10},  {"rail01", 16},  {"rail05", 16},
        {"graff02", 10}, {"rail-cap", 30}, {"cash", 200},   {"shoes", 7},     {"gem", 3},      {"roll", 3},
        {"stars", 100},  {"p-gem", 100},   {"smoke", 100}};
    for (const auto& [id, n] : counts) {
        SCOPED_TRACE(id);
        EXPECT_EQ(e.poolSize(id), n);
        auto obj = e.getImageCache(id);
        ASSERT_TRUE(obj);
        EXPECT_EQ(obj->id, id);
        // A pool group carries the same id as its members, so an object is at home exactly when
        // its parent's id equals its own.
        EXPECT_EQ(obj->parent()->id, obj->id);  // resting in its pool
    }
    EXPECT_FALSE(w.h.game().layer_stage->field("cache")->alpha > 0);

    // Two calls without moving the first out give the same object; the fifth of four gives nothing.
    EXPECT_EQ(e.getImageCache("cop"), e.getImageCache("cop"));
    auto obstacles = e.getObstacles();
    std::vector<plat::NodePtr> taken;
    // Fetching does not take an object out; putInWorld does, by giving it another parent and
    // switching its body on. So each pass gets a different cop until the four are used up, and the
    // pass with i = 4 gets null.
    for (int i = 0; i < 5; ++i) {
        auto cop = e.getImageCache("cop");
        if (i < 4) {
            ASSERT_TRUE(cop);
            e.putInWorld(cop, obstacles, 1000.f + 100 * i, 0);
            EXPECT_NE(cop->parent()->id, cop->id);
            EXPECT_TRUE(e.pooled(cop.get())->body->active());
            taken.push_back(cop);
        } else {
            EXPECT_FALSE(cop);
        }
    }
    for (auto& c : taken) e.returnToCache(c);
    EXPECT_EQ(e.poolSize("cop"), 4u);
    EXPECT_FALSE(e.pooled(taken[0].get())->body->active());  // parked, not destroyed
    // Null must be accepted quietly, since a fetch from an exhausted pool hands out just that.
    e.returnToCache(nullptr);

    // A dropped bomb's run state is undone when it goes home.
    auto bomb = e.getImageCache("missile");
    e.putInWorld(bomb, obstacles, 0, 0);
    // The record belongs to the object for as long as it is pooled, so this pointer is still good
    // after the return below.
    auto* p = e.pooled(bomb.get());
    p->f.missileTick = 30;
    p->f.pausePhysics = true;
    p->body->setGravityScale(1);
    e.returnToCache(bomb);
    EXPECT_FALSE(p->f.missileTick);
    EXPECT_FLOAT_EQ(p->body->gravityScale(), 0);
    // A blue bird that dropped its bomb carries one again.
    auto blue = std::static_pointer_cast<plat::Group>(e.getImageCache("birdBlue"));
    e.putInWorld(blue, obstacles, 0, 0);
    // The bomb under the bird is a child picture: dropping it means hiding the child and setting
    // didDrop, and both have to be reversed on the way home.
    blue->field("missile")->alpha = 0;
    e.pooled(blue.get())->f.didDrop = true;
    e.returnToCache(blue);
    EXPECT_FLOAT_EQ(blue->field("missile")->alpha, 1);
    EXPECT_FALSE(e.pooled(blue.get())->f.didDrop);
}

TEST(RunWorld, BodyFollowsItsPictureAndThePictureItsBody) {
    runtest::RunWorld w;
    auto& e = w.engine();
    w.start();
    auto bill = e.getImageCache("cash");
    e.putInWorld(bill, w.group("cash"), 3000, -100);
    auto* p = e.pooled(bill.get());
    EXPECT_FLOAT_EQ(p->body->x(), 3000);
    bill->x = 3100;  // the magnet moves pictures
    // One frame is enough for the body to catch up with a picture that was moved by hand.
    w.h.step();
    EXPECT_FLOAT_EQ(p->body->x(), 3100);
    // Dynamic bodies carry their pictures.
    auto bird = e.getImageCache("bird");
    e.putInWorld(bird, e.getObstacles(), 4000, 0);
    e.pooled(bird.get())->f.speed = 450;
    w.h.step(60);
    // Sixty steps at speed 450 take the bird from 4000 to about 3550; the margin of 10 allows for
    // a step more or less.
    EXPECT_NEAR(bird->x, 4000 - 450, 10);
    EXPECT_FLOAT_EQ(bird->y, 0);  // no gravity on birds
}

TEST(RunWorld, HealthAndDodgesFromTheEquippedGear) {
    struct Case {
        const char* what;
        const char* shirtAbility;
        const char* pantsAbility;
        bool shirtFirst;
        int health, dodge;
    };
    // Health starts at 1 and the damage number is added to it, while the mug number becomes the
    // dodges. When both pieces carry damage the later shop record replaces the earlier: 2 then 1
    // gives 1 + 1 = 2, not 1 + 2 + 1 = 4. A word without a number adds nothing.
    const Case cases[] = {
        {"none", "", "", true, 1, 0},
        {"shirt damage 2", "damage=2", "", true, 3, 0},
        {"pants mug 2", "", "mug=2", true, 1, 2},
        {"both damage, pants later", "damage=2", "damage=1", true, 2, 0},
        {"both damage, shirt later", "damage=2", "damage=1", false, 3, 0},
        {"one of each", "mug=3", "damage=1", true, 2, 3},
        {"neither word", "speed=3", "", true, 1, 0},
        {"no number", "damage=", "", true, 1, 0},
    };
    runtest::RunWorld w;
    auto& g = w.h.game();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto shirt = nlohmann::ordered_json{{"id", "shirtX"}, {"type", "shirt"}, {"abilities", c.shirtAbility}};
        auto pants = nlohmann::ordered_json{{"id", "pantsX"}, {"type", "pants"}, {"abilities", c.pantsAbility}};
        // What counts as later is the order of the shop records, not the order in which the gear
        // is equipped.
        g.shopData = c.shirtFirst ? nlohmann::ordered_json::array({shirt, pants})
                                  : nlohmann::ordered_json::array({pants, shirt});
        g.userdata["shirt"] = "shirtX";
        g.userdata["pants"] = "pantsX";
        // Gear is read during the build, so the shop and user data have to be in place before this
        // call.
        w.engine().buildModule();
        EXPECT_EQ(w.engine().getPowerupData(), std::make_pair(c.health, c.dodge));
        EXPECT_EQ(w.rider().health, c.health);
    }
}

TEST(RunWorld, TrickListFromTheBoards) {
    runtest::RunWorld w;
    auto& g = w.h.game();
    g.shopData = nlohmann::ordered_json::array({
        {{"id", "board01"}, {"type", "board"}, {"abilities", "trick_ff"}},
        {{"id", "board02"}, {"type", "board"}, {"abilities", "trick_bf"}},
        {{"id", "board03"}, {"type", "board"}, {"abilities", "trick_hf"}},
    });
    // The first entry is the board being ridden; the one under shop is the comma-separated list of
    // boards owned.
    g.userdata["board"] = "board02";
    g.userdata["shop"]["board"] = "board02";
    w.engine().buildTrickList();
    EXPECT_EQ(w.engine().trickList(), (std::vector<std::string>{"trick_bf", "trick_ng", "trick_tg", "trick_flip"}));
    g.userdata["shop"]["board"] = "board03,board02,board01,nosuch";
    w.engine().buildTrickList();
    // The ridden board's trick leads, then the owned boards follow in list order without repeating
    // it: board03 gives trick_hf, board01 gives trick_ff. An id without a shop record adds
    // nothing, and the three tricks that need no board close the list.
    EXPECT_EQ(w.engine().trickList(), (std::vector<std::string>{"trick_bf", "trick_hf", "trick_ff", "trick_ng",
                                                                "trick_tg", "trick_flip"}));
    EXPECT_EQ(w.engine().trickIndex(), 1);
}

TEST(RunWorld, TuningTableReadsSwitchesKeepsStartValuesOnDamage) {
    runtest::RunWorld w;
    auto& e = w.engine();
    // The shipped file carries every key.
    for (const char* key : {"BASE_SPEED_LOW", "BASE_SPEED_HIGH", "SPEED_INC", "OBS_INC", "SPECIAL_TIME", "MAG_FORCE",
                            "MAG_RADIUS", "RAIL_DAMAGE", "JUMP_VELOCITY", "CASINO_SPIN_CASH", "LEVEL_STEP",
                            "FEET_SCALE", "DIAMOND_VALUE"})
        EXPECT_TRUE(e.getVariable(key)) << key;

    using J = nlohmann::ordered_json;
    // Each record is judged by itself, so the bare 7 and the values of the wrong kind must not
    // stop the good ones from being applied.
    e.applyVariables(J::array({
        {{"variable", "BASE_SPEED_LOW"}, {"value", 700}},
        {{"variable", "BASE_SPEED_LOW"}, {"value", 900}},  // the later record wins
        {{"variable", "RAIL_DAMAGE"}, {"value", "TRUE"}},
        {{"variable", "OTHER"}, {"value", "maybe"}},
        {{"variable", "SPECIAL_TIME"}, {"value", 1e300}},  // absurd: keeps what it had
        {{"variable", "MAG_FORCE"}, {"value", "strong"}},
        7,
    }));
    EXPECT_EQ(e.tuning().BASE_SPEED_LOW, 900);
    EXPECT_TRUE(e.tuning().RAIL_DAMAGE);
    // The switch text is stored as a real boolean for lookups as well, while a key the engine has
    // no field for keeps its raw value.
    EXPECT_EQ(*e.getVariable("RAIL_DAMAGE"), J(true));
    EXPECT_EQ(*e.getVariable("OTHER"), J("maybe"));
    EXPECT_FALSE(e.getVariable("NOPE"));
    EXPECT_EQ(e.tuning().SPECIAL_TIME, 600);
    EXPECT_EQ(e.tuning().MAG_FORCE, 30);

    // Not a list at all: nothing of it counts, the values stay.
    e.applyVariables(J::object({{"BASE_SPEED_LOW", 1}}));
    EXPECT_EQ(e.tuning().BASE_SPEED_LOW, 900);
    // The run start always jumps at 1050 whatever the table said.
    e.applyVariables(J::array({{{"variable", "JUMP_VELOCITY"}, {"value", 300}}}));
    w.start();
    EXPECT_EQ(w.engine().jumpSpeed, 1050);
    // The starting speed does come from the table: 900 is left from the first call, because later
    // calls change just the keys they name.
    EXPECT_EQ(w.engine().runSpeed, 900);
}

TEST(RunWorld, ShoeSetRows) {
    runtest::RunWorld w;
    const auto& set = w.engine().getShoeSet();
    // Stops the test before the rows are indexed, as set[5] needs all six.
    ASSERT_EQ(set.size(), 6u);
    EXPECT_EQ(set[0].color, "red");
    EXPECT_EQ(set[0].skater, "skater02");
    EXPECT_EQ(set[5].skater, "skater07");
    EXPECT_EQ(set[5].name, "tovan");
}
