/*
 * Checks how SheetTable turns JSON text or a file into a frame table and what it does with bad
 * input. One good table, kGood, is parsed as it stands and then damaged one spot at a time, so
 * each refusal can be traced to a single change. The file tests write the same text under a
 * temporary root and load it by module name. Failure has one shape throughout: an empty table plus
 * output on stderr, with no exception expected.
 */
#include "src/game/sheets/sheet_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using game::SheetTable;

// One frame 10x8 at (2, 3) trimmed from a 12x10 picture, on a 20x20 sheet.
const std::string kGood = R"({"options": {"frames": [
  {"x": 2, "y": 3, "width": 10, "height": 8, "sourceX": 1, "sourceY": 2, "sourceWidth": 12, "sourceHeight": 10},
  {"x": 0, "y": 12, "width": 20, "height": 8, "sourceX": 0, "sourceY": 0, "sourceWidth": 20, "sourceHeight": 8}
], "sheetContentWidth": 20, "sheetContentHeight": 20},
"frameIndexesByName": {"a.png": 1, "b.png": 2}})";

// The name map counts frames from 1, so "a.png" at 1 is frames[0]. Names must match whole,
// extension included: "b" does not find "b.png".
TEST(SheetTable, ReadsFramesContentSizeAndNames) {
    auto t = SheetTable::parse(kGood, "good");
    ASSERT_FALSE(t.empty());
    const auto& o = t.getOptions();
    EXPECT_EQ(o.sheetContentWidth, 20);
    EXPECT_EQ(o.sheetContentHeight, 20);
    ASSERT_EQ(o.frames.size(), 2u);
    const auto& f = o.frames[0];
    EXPECT_EQ(f.x, 2);
    EXPECT_EQ(f.y, 3);
    EXPECT_EQ(f.width, 10);
    EXPECT_EQ(f.height, 8);
    EXPECT_EQ(f.sourceX, 1);
    EXPECT_EQ(f.sourceY, 2);
    EXPECT_EQ(f.sourceWidth, 12);
    EXPECT_EQ(f.sourceHeight, 10);
    EXPECT_EQ(t.getFrameIndexByName("a.png"), 1);
    EXPECT_EQ(t.getFrameIndexByName("b.png"), 2);
    EXPECT_EQ(t.getFrameIndexByName("b"), std::nullopt);
    EXPECT_EQ(t.getFrameIndexByName(""), std::nullopt);
}

// Changes the first match only, so "\"x\": 2," touches the first frame alone. When nothing
// matches, the text comes back unchanged; a case built that way would parse as the good table and
// fail the empty() check, which exposes a search text that has drifted from kGood.
std::string replaced(std::string s, const std::string& from, const std::string& to) {
    auto at = s.find(from);
    if (at != std::string::npos) {
        s.replace(at, from.size(), to);
    }
    return s;
}

struct Hostile {
    const char* what;
    std::string json;
};

// Each damaged table must give an empty table and one console line, never a crash or a
// half-filled table.
TEST(SheetTable, RefusesDamagedOrHostileTables) {
    // The numeric cases sit just past a limit or far beyond it. At x 11 a frame 10 wide ends at 21
    // on a sheet 20 wide; at sourceX 3 it ends at 13 in a source 12 wide. Name indexes must lie in
    // 1..2 here, so 0, 3 and -1 fail. 4000000000 does not fit a signed 32-bit int, and
    // 99999999999999999999 does not fit 64 bits.
    const Hostile cases[] = {
        {"not JSON", "{\"options\": "},
        {"empty text", ""},
        {"array at top", "[1, 2]"},
        {"no options", R"({"frameIndexesByName": {}})"},
        {"frames not a list", replaced(kGood, "\"frames\": [", "\"frames\": {\"k\": [") },
        {"empty frames", R"({"options": {"frames": [], "sheetContentWidth": 2, "sheetContentHeight": 2}, "frameIndexesByName": {}})"},
        {"missing field", replaced(kGood, "\"sourceHeight\": 10", "\"sourceHeightX\": 10")},
        {"text for a number", replaced(kGood, "\"x\": 2,", "\"x\": \"2\",")},
        {"fraction", replaced(kGood, "\"x\": 2,", "\"x\": 2.5,")},
        {"negative", replaced(kGood, "\"y\": 3,", "\"y\": -3,")},
        {"zero width", replaced(kGood, "\"width\": 10,", "\"width\": 0,")},
        {"huge", replaced(kGood, "\"x\": 2,", "\"x\": 18446744073709551615,")},
        {"huge content", replaced(kGood, "\"sheetContentWidth\": 20", "\"sheetContentWidth\": 4000000000")},
        {"outside content", replaced(kGood, "\"x\": 2,", "\"x\": 11,")},
        {"trim outside source", replaced(kGood, "\"sourceX\": 1,", "\"sourceX\": 3,")},
        {"frame not an object", replaced(kGood, "{\"x\": 0, \"y\": 12", "7, {\"x\": 0, \"y\": 12")},
        {"no name map", replaced(kGood, "\"frameIndexesByName\"", "\"names\"")},
        {"name to no frame", replaced(kGood, "\"b.png\": 2", "\"b.png\": 3")},
        {"name to frame 0", replaced(kGood, "\"b.png\": 2", "\"b.png\": 0")},
        {"name to negative", replaced(kGood, "\"b.png\": 2", "\"b.png\": -1")},
        {"name to huge", replaced(kGood, "\"b.png\": 2", "\"b.png\": 99999999999999999999")},
        {"name to text", replaced(kGood, "\"b.png\": 2", "\"b.png\": \"2\"")},
    };
    for (const auto& c : cases) {
        // The capture wraps parse alone, so the newline count below covers what parse printed and
        // nothing else.
        testing::internal::CaptureStderr();
        auto t = SheetTable::parse(c.json, c.what);
        const auto err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(t.empty()) << c.what;
        EXPECT_TRUE(t.getOptions().frames.empty()) << c.what;
        EXPECT_EQ(t.getOptions().sheetContentWidth, 0) << c.what;
        // The cases made from kGood leave the "a.png" entry intact, so finding it would mean that
        // part of a refused table was kept.
        EXPECT_EQ(t.getFrameIndexByName("a.png"), std::nullopt) << c.what;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what << ": " << err;
    }
}

class SheetTableFile : public testing::Test {
protected:
    void SetUp() override {
        // Named after the running test, so tests of this fixture don't share a directory; the
        // remove_all below clears what an aborted run may have left.
        root_ = std::filesystem::temp_directory_path() /
                ("kr_sheet_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "images" / "x");
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    void write(const std::filesystem::path& rel, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // test calls load.
        std::ofstream(root_ / rel, std::ios::binary) << text;
    }
    std::filesystem::path root_;
};

TEST_F(SheetTableFile, LoadsByModuleName) {
    // The module name given to load has no extension; ".json" is added to it.
    write("images/x/s.json", kGood);
    auto t = SheetTable::load(root_, "images/x/s");
    EXPECT_EQ(t.getOptions().frames.size(), 2u);
    EXPECT_EQ(t.getFrameIndexByName("a.png"), 1);
}

TEST_F(SheetTableFile, MissingFileOrNamesOutsideTheResourcesGiveEmptyTables) {
    // This file holds a good table one level above the root passed to load. "../outside" leads
    // straight to it, so an empty result there comes from refusing the name and not from a missing
    // file.
    write("outside.json", kGood);
    for (const char* name : {"images/x/none", "images/../outside", "../outside", "/outside", ""}) {
        testing::internal::CaptureStderr();
        auto t = SheetTable::load(root_ / "images", name);
        const auto err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(t.empty()) << name;
        EXPECT_FALSE(err.empty()) << name;
    }
}

TEST_F(SheetTableFile, OversizedFileIsRefusedUnread) {
    // 5u << 20 is 5,242,880 spaces. Leading spaces are legal in JSON and a good table follows
    // them, so size is the one reason to refuse the file.
    write("images/x/big.json", std::string(5u << 20, ' ') + kGood);
    testing::internal::CaptureStderr();
    auto t = SheetTable::load(root_, "images/x/big");
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(t.empty());
}

} // namespace
