/*
 * Fills a temporary folder with records, leftovers of saves and lookalikes, runs the cleanup, and
 * checks what is gone and what is still there. Whether a leftover goes depends on the file name
 * before ".tmp." and on the process id after it: the name must match a given pattern, and the id
 * must not belong to another running process. The last test gets the same cleanup by starting the
 * whole game on such a folder.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/storage/stale_temps.h"
#include "src/main/game.h"
#include "tests/support/harness.h"

namespace fs = std::filesystem;

namespace {

// The stream is a temporary that closes at the end of the statement, so the text is in the file
// before the next step looks for it.
void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

const std::string kDead = "2147483646";  // above any pid the kernel hands out

} // namespace

TEST(StaleTemporaries, LeftoversOfInterruptedSavesGoEverythingElseStays) {
    test::TempDir dir;
    // The parent process stands for another program that is still running while the test does.
    const std::string own = std::to_string(::getpid()), live = std::to_string(::getppid());
    struct Case {
        std::string name;
        bool removed;
    } cases[] = {
        {"settings.json.tmp." + kDead, true},
        {"userdata.json.tmp." + own, true},      // an earlier process with this pid
        {"userData.text.tmp." + kDead, true},
        {"userdata.json.tmp." + live, false},    // a running process may be saving
        {"userdata.json.tmp.12ab", false},
        {"userdata.json.tmp.", false},
        {"userdata.json.tmp.-5", false},
        {"userdata.json.bad", false},
        {"other.json.tmp." + kDead, false},      // not a record of ours
        {"userdata.json", false},
        {"settings.json", false},
        {"rail-gold-2.png.tmp." + kDead, true},  // a share card cut off mid-write
        {"rail-gold-2.png.tmp." + live, false},
        {".png.tmp." + kDead, false},
        {"rail-gold-2.png", false},
    };
    for (const auto& c : cases) write(dir.path() / c.name, "{\"cash\":5}");
    // By name alone this would be removed, since the pattern matches and no process has that id;
    // being a folder is what keeps it.
    fs::create_directory(dir.path() / "settings.json.tmp.2147483645");  // not a file
    std::vector<std::string> log;
    plat::Storage storage(dir.path(), dir.path(), [&](std::string_view l) { log.emplace_back(l); });
    // Four rows of the table are marked as removed, and the log below must hold one line for each.
    // The star needs at least one character, so ".png.tmp." with a dead id stays.
    EXPECT_EQ(plat::removeStaleTemporaries(storage, {"settings.json", "userdata.json", "userData.text", "*.png"}), 4u);
    for (const auto& c : cases) EXPECT_EQ(fs::exists(dir.path() / c.name), !c.removed) << c.name;
    EXPECT_TRUE(fs::is_directory(dir.path() / "settings.json.tmp.2147483645"));
    ASSERT_EQ(log.size(), 4u);
    EXPECT_NE(log[0].find(".tmp."), std::string::npos);
    std::ifstream in(dir.path() / "userdata.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{\"cash\":5}");
}

TEST(StaleTemporaries, AMissingFolderIsNoError) {
    test::TempDir dir;
    // Only the second folder is missing; the first one exists.
    plat::Storage storage(dir.path(), dir.path() / "not" / "there", [](std::string_view) {});
    EXPECT_EQ(plat::removeStaleTemporaries(storage, {"userdata.json"}), 0u);
}

TEST(StaleTemporaries, BootClearsThemAndKeepsTheRecord) {
    test::TempDir dir;
    write(dir.path() / ("userdata.json.tmp." + kDead), "{\"cash\":");  // cut off mid-write
    write(dir.path() / "settings.json", R"({"volumeMusic":0,"volumeSFX":1})");
    test::Harness::Options o;
    o.dataDir = dir.path();
    // Both files must be written before this, as the checks below follow straight after the
    // harness is built.
    test::Harness h(o);
    EXPECT_FALSE(fs::exists(dir.path() / ("userdata.json.tmp." + kDead)));
    EXPECT_EQ(h.game().preferences["volumeMusic"], 0);
    // Looks at every entry, so a temporary left behind by the boot itself would fail too.
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp."), std::string::npos) << e.path();
}
