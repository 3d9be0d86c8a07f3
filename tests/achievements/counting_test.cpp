/*
 * Checks how counts turn into badges, unlocked skaters and the run's list of unlocks, and what is
 * read back from them. The tests write counters, badges and owned skaters straight into the
 * userdata, replace the achievement table where they need small limits, make the counting calls
 * and compare the userdata and runUnlocks() afterwards. Badges and owned skaters belong to the
 * userdata, while the run's unlocks are a separate list that clearDisplay() or a new run empties,
 * so a loop over cases has to reset both.
 */
#include <algorithm>
#include <set>

#include "tests/achievements/achievements_fixture.h"

using namespace achtest;

TEST_F(AchievementsTest, CountsUnlockAtTheirLimits) {
    // For the kind's last level the counter goes 19, 20, 21: the first call reaches the limit of
    // 20 and earns trick-diamond-3, the second earns nothing. trick-diamond-2 was in the badges
    // before, so it stays there but is no unlock of this run.
    struct Case {
        const char* what;
        Json table;
        int64_t before;                    // the kind's counter before the counts
        std::vector<std::string> earned;   // badges before
        int counts;                        // calls with "trick"
        std::vector<std::string> badges;   // badges after
        std::vector<std::string> unlocks;  // the run's unlocks after
    } cases[] = {
        {"a limit crossed in one step", Json::array({row("trick", "gold", 1, 3), row("trick", "gold", 2, 5)}), 2, {}, 1,
         {"trick-gold-1"}, {"trick-gold-1"}},
        {"the next counts do not earn it again", Json::array({row("trick", "gold", 1, 3)}), 2, {}, 3,
         {"trick-gold-1"}, {"trick-gold-1"}},
        {"two records on one limit, in file order",
         Json::array({row("trick", "gold", 2, 4), row("bird", "gold", 1, 1), row("trick", "gold", 1, 4)}), 3, {}, 1,
         {"trick-gold-2", "trick-gold-1"}, {"trick-gold-2", "trick-gold-1"}},
        {"records the counter passed long ago", Json::array({row("trick", "gold", 1, 10), row("trick", "gold", 2, 25)}),
         100, {}, 1, {"trick-gold-1", "trick-gold-2"}, {"trick-gold-1", "trick-gold-2"}},
        {"a type in capitals counts with its kind", Json::array({row("trick", "gold", 1, 1, "TRICK")}), 0, {}, 1,
         {"trick-gold-1"}, {"trick-gold-1"}},
        {"the kind's last level", Json::array({row("trick", "diamond", 2, 10), row("trick", "diamond", 3, 20)}), 19,
         {"trick-diamond-2"}, 2, {"trick-diamond-2", "trick-diamond-3"}, {"trick-diamond-3"}},
        {"other kinds are not touched", Json::array({row("rail", "gold", 1, 1)}), 0, {}, 1, {}, {}},
        {"unknown ids in the badges stay", Json::array({row("trick", "gold", 1, 1)}), 0, {"old-badge"}, 1,
         {"old-badge", "trick-gold-1"}, {"trick-gold-1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g().achData = c.table;
        // The cases share one game, so without this the unlocks of the case before would still be
        // listed.
        ach().clearDisplay();
        ud()["stats"]["trick"] = c.before;
        ud()["badges"] = c.earned;
        // The amount of 25 is there to show that it is not added to the counter.
        for (int i = 0; i < c.counts; ++i) ach().setAchievement("trick", 25);
        EXPECT_EQ(ud()["stats"]["trick"], c.before + c.counts) << "every call counts one, whatever the amount";
        // Order matters here: badges are appended after those already held, and records earned by
        // one call follow the table and not their level.
        EXPECT_EQ(strings(ud()["badges"]), c.badges);
        EXPECT_EQ(ids(ach().runUnlocks()), c.unlocks);
    }
}

TEST_F(AchievementsTest, ShoesUnlockTheirSkaterAtTheFiftieth) {
    struct Case {
        int64_t before;
        // Owned skaters are kept as one string of ids joined by commas.
        std::string owned, ownedAfter;
        size_t unlocks;
    } cases[] = {
        {48, "skater01", "skater01", 0},                    // 49th
        {49, "skater01", "skater01,skater03", 1},           // 50th
        {50, "skater01,skater03", "skater01,skater03", 0},  // a 51st that was already on screen
        {49, "skater01,skater03", "skater01,skater03", 1},  // bought before: listed once
    };
    // Only the step from 49 to 50 unlocks. The step from 50 to 51 adds nothing, and a skater who
    // is already owned at the fiftieth shoe still counts as an unlock without being written into
    // the string twice.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        ach().clearDisplay();
        ud()["shoes"]["skater03"] = c.before;
        ud()["shop"]["skater"] = c.owned;
        ach().checkShoes({"blue", "skater03", "pelko"});
        EXPECT_EQ(ud()["shoes"]["skater03"], c.before + 1);
        EXPECT_EQ(ud()["shop"]["skater"], c.ownedAfter);
        ASSERT_EQ(ach().runUnlocks().size(), c.unlocks);
        if (c.unlocks) {
            // The name comes from the third value given to checkShoes, not from the skater's id.
            EXPECT_EQ(ach().runUnlocks()[0].shoe.name, "pelko");
        }
    }
}

TEST_F(AchievementsTest, RunUnlocksKeepTheirOrderAndEmptyAtRunStart) {
    g().achData = Json::array({row("bird", "gold", 1, 1), row("rail", "gold", 1, 1)});
    ud()["shoes"]["skater02"] = 49;
    ach().setAchievement("rail");
    ach().checkShoes({"pink", "skater02", "ostro"});
    ach().setAchievement("bird");
    const std::vector<std::string> order{"rail-gold-1", "shoe:skater02", "bird-gold-1"};
    // Taken by value, so clearing it below must leave the module's own list as it was.
    auto copy = ach().runUnlocks();
    EXPECT_EQ(ids(copy), order);
    copy.clear();
    EXPECT_EQ(ids(ach().runUnlocks()), order) << "the caller gets its own list";
    EXPECT_EQ(g().achievements->getDisplayAchievements(), 3u);

    // The link has to be set before it can be called; starting the intro is what begins a new run
    // here.
    ASSERT_TRUE(g().links.startIntro);
    g().links.startIntro("title");
    h.step();
    EXPECT_TRUE(ach().runUnlocks().empty());
}

TEST_F(AchievementsTest, GoalsRunMedalThenLevelThenKind) {
    // The kind changes fastest: all six kinds at gold level 1 come before bird-gold-2.
    const std::vector<std::string> firstGold{"bird-gold-1", "rail-gold-1",    "trick-gold-1", "distance-gold-1",
                                             "special-gold-1", "cash-gold-1", "bird-gold-2"};
    std::vector<std::string> allGold, all;
    for (const char* medal : Achievements::kMedals)
        for (int level = 1; level <= 3; ++level)
            for (const char* kind : Achievements::kKinds) {
                all.push_back(Achievements::badgeId(kind, medal, level));
                if (std::string(medal) == "gold") allGold.push_back(all.back());
            }
    // The full count is 3 medals x 3 levels x 6 kinds = 54. Having every gold takes off 18 and
    // leaves 36; of the three stray entries only "rail-gold-1" is a badge, which leaves 53.
    struct Case {
        const char* what;
        Json badges;
        size_t size;
        std::string first;
    } cases[] = {
        {"nothing earned", Json::array(), 54, "bird-gold-1"},
        {"every gold earned", allGold, 36, "bird-platinum-1"},
        {"everything earned", all, 0, ""},
        {"a damaged list reads as empty", "bird-gold-1", 54, "bird-gold-1"},
        {"stray entries are ignored", Json::array({7, nullptr, "rail-gold-1"}), 53, "bird-gold-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ud()["badges"] = c.badges;
        const auto open = ach().getClosestAchievements();
        // An ASSERT, because front() on a list that came back empty would be undefined.
        ASSERT_EQ(open.size(), c.size);
        if (c.size) {
            EXPECT_EQ(open.front(), c.first);
        }
    }
    // The last case left rail-gold-1 earned, which would drop it from the first seven.
    ud()["badges"] = Json::array();
    const auto open = ach().getClosestAchievements();
    EXPECT_EQ(std::vector<std::string>(open.begin(), open.begin() + 7), firstGold);
}

TEST_F(AchievementsTest, DamagedUserdataNeverStopsTheCounting) {
    g().achData = Json::array({row("bird", "gold", 1, 1)});
    // In turn: a number and a text where the table of counters belongs, a counter that is text,
    // and one far too large for int64_t.
    for (const Json& stats : {Json(5), Json("x"), Json::object({{"bird", "many"}}), Json::object({{"bird", 1e300}})}) {
        SCOPED_TRACE(stats.dump());
        ud()["stats"] = stats;
        ud()["badges"] = Json::object({{"not", "a list"}});
        ach().setAchievement("bird");
        EXPECT_TRUE(ud()["stats"]["bird"].is_number_integer());
        // At least 1 rather than exactly 1, so the test does not fix what the oversized counter is
        // read as.
        EXPECT_GE(ud()["stats"]["bird"].get<int64_t>(), 1);
        // The badges were an object and not a list; the count has to replace them with a list
        // holding the new badge.
        EXPECT_EQ(strings(ud()["badges"]), std::vector<std::string>{"bird-gold-1"});
    }
}

TEST_F(AchievementsTest, TheFKeyCountsATrickARailAndABird) {
    // Set whole so that the comparison below covers the entire object; cash is included to show
    // that the key leaves it alone.
    ud()["stats"] = Json::object({{"bird", 0}, {"rail", 0}, {"trick", 0}, {"cash", 0}});
    h.key("f");
    h.step();
    EXPECT_EQ(ud()["stats"], Json::parse(R"({"bird":1,"rail":1,"trick":1,"cash":0})"));
}

TEST_F(AchievementsTest, OnlyTheLastSparklingBadgeSpins) {
    const auto& record = *ach().getAchievementById("rail-gold-2");
    auto first = ach().buildBadge(record, true);
    auto second = ach().buildBadge(record, true);
    // Without sparkles the badge has no s1 at all, so the reads of s1 below need badges built with
    // true.
    EXPECT_FALSE(ach().buildBadge(record, false)->field("s1"));
    g().layer_menus->insert(first);
    g().layer_menus->insert(second);
    const float firstAt = first->field("s1")->rotation, secondAt = second->field("s1")->rotation;
    h.step(10);
    EXPECT_NE(second->field("s1")->rotation, secondAt);
    // Building the second badge took the spinning away from the first.
    EXPECT_EQ(first->field("s1")->rotation, firstAt);
    second->removeSelf();
    // The step gives the spinner a frame in which to notice that its badge is gone. The first
    // badge does not start spinning again in its place.
    h.step();
    EXPECT_FALSE(g().app.enterFrame().has("achievements.sparkles")) << "the spinner stops with its badge";
    EXPECT_EQ(first->field("s1")->rotation, firstAt);
}
