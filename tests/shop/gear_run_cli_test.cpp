// The equipped shirt's health in a seeded run played through the game's command
// line: the same road that knocks out a rider in the starting gear at its first
// obstacle is ridden on by one in a shirt of "damage=3" for three hits.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/game_binary.h"
#include "tests/support/harness.h"

namespace {

struct Hits {
    int survived = 0;      // hits before the first knockout
    bool knockedOut = false;
};

// PLAY on the title, then no touch at all: the rider meets whatever the seed puts in his way.
Hits ride(const std::string& record, int frames) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "data");
    std::ofstream(dir.path() / "data" / "userdata.json") << record;
    const auto audio = dir.path() / "audio.jsonl";
    const std::vector<std::string> args = {"--headless", "--seed", "7", "--window", "320x180", "--data-dir",
                                           (dir.path() / "data").string(), "--frames", std::to_string(frames),
                                           "--tap", "1100:20,40", "--audio-log", audio.string()};
    EXPECT_EQ(test::launchGame(args, dir.path() / "console.txt", dir.path() / "console.txt"), 0);
    Hits h;
    std::istringstream lines(test::readWholeFile(audio));
    double knockoutAt = -1;
    std::vector<double> explosions;
    for (std::string line; std::getline(lines, line);) {
        const auto e = nlohmann::json::parse(line, nullptr, false);
        if (!e.is_object() || e.value("event", "") != "play") continue;
        const auto name = e.value("name", "");
        if (name == "TovanFall" && knockoutAt < 0) knockoutAt = e.value("t", 0.0);
        if (name.rfind("explosion", 0) == 0) explosions.push_back(e.value("t", 0.0));
    }
    h.knockedOut = knockoutAt >= 0;
    for (double t : explosions) h.survived += !h.knockedOut || t < knockoutAt;
    return h;
}

} // namespace

TEST(GearInARun, AShirtOfThreeHealthRidesOnThroughThreeHitsThatKnockOutTheStartingGear) {
    const Hits plain = ride(R"({"tutorials":{"main":true}})", 4200);
    EXPECT_TRUE(plain.knockedOut);
    EXPECT_EQ(plain.survived, 0);
    const Hits shirt = ride(R"({"tutorials":{"main":true},"shirt":"shirt08","shop":{"shirt":"shirt02,shirt08"}})", 6600);
    EXPECT_GE(shirt.survived, 3);
}
