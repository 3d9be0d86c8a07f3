/*
 * Saves and loads JSON tables through Loadsave on top of a real plat::Storage whose folders lie in
 * a temporary directory. The tests compare raw file bytes as well as parsed tables, so both the
 * written format and the round trip are fixed. Log lines from the storage land in a vector, which
 * the failure tests read beside the returned SaveResult.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "src/common/loadsave.h"
#include "tests/storage/temp_dir.h"

namespace fs = std::filesystem;
using nlohmann::ordered_json;
using plat::Dir;

namespace {

// A file that cannot be opened reads as an empty string, so a missing file shows up as a mismatch.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LoadsaveTest : public ::testing::Test {
protected:
    testing_support::TempDir tmp;
    std::vector<std::string> lines;
    // Member order matters: the storage needs tmp's path, its log callback appends to lines, and
    // loadsave works on the storage, so each must be constructed before the next and outlive it.
    plat::Storage storage{tmp.path() / "res", tmp.path() / "docs", [this](std::string_view l) { lines.emplace_back(l); }};
    Loadsave loadsave{storage};
};

TEST_F(LoadsaveTest, SavesToDocumentsByDefaultAndReadsBackTheSameTable) {
    const auto table = ordered_json::parse(R"({"volumeMusic":0,"badges":[],"shop":{"skater":"skater01"}})");
    EXPECT_EQ(loadsave.saveTable(table, "t.json"), SaveResult::Written);
    // Compares the exact text: compact, keys in insertion order, no newline at the end.
    EXPECT_EQ(readBytes(tmp.path() / "docs" / "t.json"), R"({"volumeMusic":0,"badges":[],"shop":{"skater":"skater01"}})");
    const auto back = loadsave.loadTable("t.json");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, table);
    EXPECT_TRUE((*back)["badges"].is_array());
}

TEST_F(LoadsaveTest, SaveReplacesTheWholeFile) {
    // A braced list of pairs that each start with a string becomes a JSON object, not an array.
    ASSERT_EQ(loadsave.saveTable({{"a", 1}, {"b", 2}}, "t.json"), SaveResult::Written);
    ASSERT_EQ(loadsave.saveTable({{"c", 3}}, "t.json"), SaveResult::Written);
    // The second text has 7 bytes against 13 before, so leftovers of the longer one would show.
    EXPECT_EQ(readBytes(tmp.path() / "docs" / "t.json"), R"({"c":3})");
}

TEST_F(LoadsaveTest, InvalidLocationsAreRefusedWithTheirMessages) {
    // The cast gives a value outside the named locations, which must be refused just like
    // Dir::Invalid.
    for (Dir dir : {Dir::Invalid, static_cast<Dir>(-1)}) {
        lines.clear();
        EXPECT_EQ(loadsave.saveTable(ordered_json::object(), "t.json", dir), SaveResult::InvalidLocation);
        EXPECT_FALSE(loadsave.loadTable("t.json", dir).has_value());
        EXPECT_EQ(lines, (std::vector<std::string>{"Attempted to save a table to an invalid location",
                                                   "Attempted to load a table from an invalid location"}));
    }
    EXPECT_FALSE(fs::exists(tmp.path() / "docs" / "t.json"));
}

TEST_F(LoadsaveTest, UnwritablePlacesGiveCannotOpen) {
    // Documents is a plain file, so nothing can be created inside it.
    std::ofstream(tmp.path() / "docs") << "x";
    EXPECT_EQ(loadsave.saveTable(ordered_json::object(), "t.json"), SaveResult::CannotOpen);
    EXPECT_EQ(loadsave.saveTable(ordered_json::object(), "t.json", Dir::Resource), SaveResult::CannotOpen);
    // One line for each of the two refused saves.
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(readBytes(tmp.path() / "docs"), "x");
}

TEST_F(LoadsaveTest, DataTablesLoadFromTheResources) {
    fs::create_directories(tmp.path() / "res/game/info/json");
    std::ofstream(tmp.path() / "res/game/info/json/casino.json") << R"([{"prize":"cash","amount":100}])";
    const auto casino = loadsave.loadTable("game/info/json/casino.json", Dir::Resource);
    ASSERT_TRUE(casino.has_value());
    EXPECT_EQ((*casino)[0]["amount"], 100);
    EXPECT_FALSE(loadsave.loadTable("game/info/json/missing.json", Dir::Resource).has_value());
    // The same name under the default location finds nothing: a load does not fall back to the
    // resources.
    EXPECT_FALSE(loadsave.loadTable("game/info/json/casino.json").has_value());
}

TEST_F(LoadsaveTest, OtherLocationsAreKeptApart) {
    ASSERT_EQ(loadsave.saveTable({{"where", "caches"}}, "t.json", Dir::Caches), SaveResult::Written);
    ASSERT_EQ(loadsave.saveTable({{"where", "temp"}}, "t.json", Dir::Temporary), SaveResult::Written);
    EXPECT_EQ((*loadsave.loadTable("t.json", Dir::Caches))["where"], "caches");
    EXPECT_EQ((*loadsave.loadTable("t.json", Dir::Temporary))["where"], "temp");
    EXPECT_FALSE(loadsave.loadTable("t.json").has_value());
}

} // namespace
