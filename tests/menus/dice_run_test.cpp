// The multiplier in a seeded run played through the game's command line: the same
// taps on the same seed, once without and once with a multiplier in the saved record.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/game_binary.h"
#include "tests/support/harness.h"

namespace {

using Json = nlohmann::json;

// PLAY on the title, then jumps, with the revive offer's close among them so the run
// ends on the recap, which saves the takings.
Json playOnce(const std::filesystem::path& dir, const Json& record) {
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "data" / "userdata.json") << record.dump();
    std::vector<std::string> args = {"--headless", "--seed", "7", "--window", "320x180", "--data-dir",
                                     (dir / "data").string(), "--tap", "1100:20,40", "--frames", "4700"};
    int n = 0;
    for (int f = 1400; f < 4700; f += 36, ++n)
        args.insert(args.end(), {"--tap", std::to_string(f) + (n % 2 ? ":322,-182" : ":-450,330")});
    EXPECT_EQ(test::launchGame(args, dir / "console.txt", dir / "console.txt"), 0)
        << test::readWholeFile(dir / "console.txt");
    return Json::parse(test::readWholeFile(dir / "data" / "userdata.json"), nullptr, false);
}

} // namespace

TEST(MultiplierInARun, CashPickUpsAndCombosAreMultipliedDiamondsAreNot) {
    test::TempDir tmp;
    const Json cards = {{"main", true},  {"shop", true}, {"casino", true}, {"achievements", true},
                        {"multiplier", true}, {"leaderboard", true}, {"damage", true}, {"dodge", true}};
    // Ends long after the session: the headless clock starts on 2027-01-01.
    const int64_t farEnd = 1798675200 + 100000;
    const Json plain = playOnce(tmp.path() / "plain", {{"tutorials", cards}});
    const Json doubled = playOnce(tmp.path() / "doubled", {{"tutorials", cards}, {"rollCountdown", farEnd}, {"curMulti", 2.0}});
    ASSERT_TRUE(plain.is_object());
    ASSERT_TRUE(doubled.is_object());
    ASSERT_EQ(plain.value("tracking", Json::object()).value("totalRuns", 0), 1);
    // The same ride...
    ASSERT_EQ(doubled.value("bestRun", -1), plain.value("bestRun", -2));
    ASSERT_GT(plain.value("cash", 0), 0) << "the run picked up no cash";
    // ...pays twice the cash, the same diamonds, and the multiplier runs on.
    EXPECT_EQ(doubled.value("cash", -1), 2 * plain.value("cash", 0));
    EXPECT_EQ(doubled.value("diamonds", -1), plain.value("diamonds", -2));
    EXPECT_EQ(doubled.value("rollCountdown", 0), farEnd);
    EXPECT_EQ(plain.value("curMulti", -1.0), 0);
}
