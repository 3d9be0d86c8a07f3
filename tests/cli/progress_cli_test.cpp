// A seeded run played through the game's own command line with a table whose
// first distance badge comes after a few feet: the run counts its feats, earns that
// badge, shows it in the unlock carousel, and the recap saves both to the record.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/game_binary.h"
#include "tests/support/harness.h"

namespace fs = std::filesystem;

namespace {

using Json = nlohmann::ordered_json;
using test::readWholeFile;

constexpr int kPlayFrame = 1100;
constexpr int kFirstTap = 1400;
constexpr int kTapEvery = 36;
constexpr int kDumpEvery = 30;
constexpr int kFrames = kPlayFrame + 60 * 70;

// The shipped resources, each entry linked, with the achievements table put in
// place of the shipped one.
fs::path resourcesWithTable(const fs::path& root, const Json& table) {
    const fs::path shipped = KR_SOURCE_RESOURCES;
    const fs::path tablePath = fs::path("game") / "info" / "json" / "achievements.json";
    // Link everything but the folders on the table's way and the table itself.
    std::vector<fs::path> onTheWay;
    for (fs::path p = tablePath.parent_path(); !p.empty(); p = p.parent_path()) onTheWay.push_back(p);
    auto isOnTheWay = [&](const fs::path& rel) { return std::find(onTheWay.begin(), onTheWay.end(), rel) != onTheWay.end(); };
    std::vector<fs::path> dirs = {fs::path()};
    while (!dirs.empty()) {
        const fs::path rel = dirs.back();
        dirs.pop_back();
        fs::create_directories(root / rel);
        for (const auto& e : fs::directory_iterator(shipped / rel)) {
            const fs::path child = rel / e.path().filename();
            if (isOnTheWay(child)) dirs.push_back(child);
            else if (child != tablePath) fs::create_symlink(e.path(), root / child);
        }
    }
    std::ofstream(root / tablePath) << table.dump(1);
    return root;
}

} // namespace

TEST(ProgressFromTheCommandLine, ARunCountsItsFeatsAndEarnsTheBadgeOfALowLimit) {
    test::TempDir tmp;
    Json table = Json::parse(readWholeFile(fs::path(KR_SOURCE_RESOURCES) / "game/info/json/achievements.json"));
    ASSERT_TRUE(table.is_array());
    for (auto& row : table)
        if (row.value("id", "") == "distance-gold-1") row["limit"] = 20;
    const fs::path res = resourcesWithTable(tmp.path() / "resources", table);

    const fs::path data = tmp.path() / "data", trees = tmp.path() / "trees";
    fs::create_directories(trees);
    fs::create_directories(data);
    // A player who has seen the first-launch slides; the rest of the record fills in.
    std::ofstream(data / "userdata.json") << R"({"tutorials":{"main":true}})";
    std::vector<std::string> args = {"--headless", "--seed", "7", "--window", "320x180", "--resources", res.string(),
                                     "--data-dir", data.string(), "--frames", std::to_string(kFrames)};
    auto add = [&](const std::string& flag, int frame, const std::string& what) {
        args.insert(args.end(), {flag, std::to_string(frame) + ":" + what});
    };
    add("--tap", kPlayFrame, "20,40");
    // Jumps in the run; the same beat lands on the revive offer's close, the
    // carousel's close and the badge screen's back, none of them on the pause button.
    const char* beat[] = {"322,-182", "-450,330", "330,-250", "-620,-330"};
    for (int f = kFirstTap, n = 0; f < kFrames; f += kTapEvery, ++n) add("--tap", f, beat[n % 4]);
    for (int f = kPlayFrame; f < kFrames; f += kDumpEvery) add("--dump-tree", f, (trees / (std::to_string(f) + ".json")).string());
    ASSERT_EQ(test::launchGame(args, tmp.path() / "console.txt", tmp.path() / "console.txt"), 0)
        << readWholeFile(tmp.path() / "console.txt");

    // What the dumps saw: the carousel with the badge, then the recap.
    int carouselAt = 0, recapAt = 0;
    std::string shownLimit;
    for (int f = kPlayFrame; f < kFrames; f += kDumpEvery) {
        const Json tree = Json::parse(readWholeFile(trees / (std::to_string(f) + ".json")), nullptr, false);
        if (!tree.is_array()) continue;
        for (const auto& n : tree) {
            const std::string path = n.value("path", "");
            if (!carouselAt && path == "root.layer_menus.carousel.main.badge.txt_limit") {
                carouselAt = f;
                shownLimit = n.value("text", "");
            }
            if (carouselAt && !recapAt && path == "root.layer_menus.grp_main.main.results") recapAt = f;
        }
    }
    ASSERT_GT(carouselAt, 0) << "no dump shows the carousel; the run may not have ended in time";
    EXPECT_EQ(shownLimit, "20");
    ASSERT_GT(recapAt, carouselAt) << "the carousel did not lead on to the recap";

    const Json saved = Json::parse(readWholeFile(data / "userdata.json"), nullptr, false);
    ASSERT_TRUE(saved.is_object());
    const Json& stats = saved["stats"];
    EXPECT_GE(stats.value("distance", int64_t{0}), 20);
    EXPECT_GT(stats.value("trick", int64_t{0}) + stats.value("cash", int64_t{0}) + stats.value("rail", int64_t{0}), 0)
        << "the run counted nothing but distance";
    EXPECT_EQ(stats.value("gear", int64_t{-1}), 0) << "nothing counts gear";
    std::vector<std::string> badges;
    for (const auto& b : saved["badges"]) badges.push_back(b.get<std::string>());
    EXPECT_NE(std::find(badges.begin(), badges.end(), "distance-gold-1"), badges.end());
    // The next level keeps its shipped limit, far beyond one short run.
    EXPECT_EQ(std::find(badges.begin(), badges.end(), "distance-gold-3"), badges.end());
}
