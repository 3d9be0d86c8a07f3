/*
 * Checks the achievement table at three points: the parser that turns text into rows, the table
 * that ships with the game, and the lookup by id. The parser is called on its own with
 * hand-written text and a callback that collects its messages; the other two tests go through the
 * fixture's game and read g().achData.
 */
#include <map>
#include <set>

#include "tests/achievements/achievements_fixture.h"

using namespace achtest;

TEST(AchievementTable, KeepsTheRowsItCanRead) {
    const std::string good = R"({"id":"bird-gold-1","name":"A","type":"bird","medal":"gold","limit":5,"rewardLine":"x"})";
    const std::string good2 = R"({"id":"rail-gold-1","name":"B","type":"Rail","medal":"gold","limit":9,"rewardLine":"y"})";
    // kept lists the ids that survive, and lines is the number of messages the parser gives. In
    // the case of the bad rows these are the bare 3, the kite, the tin medal, the limits "5", -1
    // and 1e300, and the row without an id: seven messages, with the good row between them kept.
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> kept;
        size_t lines;
    } cases[] = {
        {"whole table", "[" + good + "," + good2 + "]", {"bird-gold-1", "rail-gold-1"}, 0},
        {"empty file", "", {}, 1},
        {"not a list", R"({"id":"bird-gold-1"})", {}, 1},
        {"cut off in the second row", "[" + good + "," + good2.substr(0, 30), {"bird-gold-1"}, 1},
        {"a bracket inside a text", R"([{"id":"bird-gold-1","name":"[}","type":"bird","medal":"gold","limit":5,"rewardLine":"x"},)",
         {"bird-gold-1"}, 1},
        {"an empty name drops the row quietly",
         R"([{"id":"bird-gold-1","name":"","type":"bird","medal":"gold","limit":5,"rewardLine":"x"},)" + good2 + "]",
         {"rail-gold-1"}, 0},
        {"bad rows, one line each",
         "[3," + good + R"(,{"id":"x","name":"n","type":"kite","medal":"gold","limit":1,"rewardLine":"r"},)" +
             R"({"id":"x","name":"n","type":"bird","medal":"tin","limit":1,"rewardLine":"r"},)" +
             R"({"id":"x","name":"n","type":"bird","medal":"gold","limit":"5","rewardLine":"r"},)" +
             R"({"id":"x","name":"n","type":"bird","medal":"gold","limit":-1,"rewardLine":"r"},)" +
             R"({"id":"x","name":"n","type":"bird","medal":"gold","limit":1e300,"rewardLine":"r"},)" +
             R"({"name":"n","type":"bird","medal":"gold","limit":1,"rewardLine":"r"}])",
         {"bird-gold-1"}, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines;
        const auto table = parseAchievementTable(c.text, [&](const std::string& l) { lines.push_back(l); });
        std::vector<std::string> kept;
        for (const auto& r : table) kept.push_back(r["id"]);
        EXPECT_EQ(kept, c.kept);
        // Only the number of messages is compared, so their wording can change freely.
        EXPECT_EQ(lines.size(), c.lines);
    }
}

TEST_F(AchievementsTest, ShippedTableHoldsEveryBadgeInARisingOrder) {
    ASSERT_TRUE(g().achData.is_array());
    EXPECT_EQ(g().achData.size(), 54u);
    std::set<std::string> names;
    for (const char* kind : Achievements::kKinds) {
        // Starts again for each kind but runs on across the medals, so the first platinum limit
        // must lie above the third gold one. Starting at 0 also makes the first limit positive.
        int64_t last = 0;
        for (const char* medal : Achievements::kMedals)
            for (int level = 1; level <= 3; ++level) {
                const auto id = Achievements::badgeId(kind, medal, level);
                const auto* r = ach().getAchievementById(id);
                // Stops before the reads below would go through a null pointer.
                ASSERT_TRUE(r) << id;
                EXPECT_EQ((*r)["type"], kind);
                EXPECT_EQ((*r)["medal"], medal);
                EXPECT_GT((*r)["limit"].get<int64_t>(), last) << id << " asks more than the level before";
                last = (*r)["limit"];
                EXPECT_FALSE((*r)["rewardLine"].get<std::string>().empty());
                // The set lives outside the loops, so a name may not return under another kind
                // either; insert gives false for a name it already holds.
                EXPECT_TRUE(names.insert((*r)["name"]).second) << "name used twice: " << (*r)["name"];
            }
    }
}

TEST_F(AchievementsTest, LookupTakesTheLastRowOfAnId) {
    // Two rows share the id bird-gold-1, and the lookup must answer with the limit of 7 from the
    // later one.
    g().achData = Json::array({row("bird", "gold", 1, 5), row("bird", "gold", 1, 7)});
    ASSERT_TRUE(ach().getAchievementById("bird-gold-1"));
    EXPECT_EQ((*ach().getAchievementById("bird-gold-1"))["limit"], 7);
    EXPECT_FALSE(ach().getAchievementById("bird-gold-2"));
}
