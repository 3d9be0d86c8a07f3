/*
 * Checks the sprite sheets in the resources directory against a hand-written list of their frame
 * names. The parameterized test runs once per LiveSheet: it loads the table, compares count, names
 * and order, checks the geometry of the frames, and then compares the sheet size with the PNG
 * headers of the normal and @2x images. Two plain tests follow for name lookups and for frame
 * sizes that placement relies on. A frame added to or removed from a sheet has to be changed in
 * liveSheets() too.
 */
#include "src/game/sheets/sheet_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/art/png_size.h"

namespace {

using game::SheetTable;

const std::filesystem::path kRes = KR_SOURCE_RESOURCES;

// The packed image's size is the art's (the packer picks the least that holds the frames);
// the table must agree with both files of it.
struct LiveSheet {
    std::string module;
    std::vector<std::string> names;   // without ".png", in frame order
    // Animation frames: a puff or spark that reached its frame's edge would be cut flat there.
    bool clearEdges = false;
};

// GoogleTest finds this by argument-dependent lookup and prints the module path for a failing
// parameter instead of a dump of the struct's bytes.
void PrintTo(const LiveSheet& s, std::ostream* os) { *os << s.module; }

// Both ends are included: ("combo", 1, 30) gives combo01 to combo30. Padding to two digits keeps
// numeric order and byte order the same, as "combo10" would otherwise sort before "combo2".
std::vector<std::string> numbered(const std::string& stem, int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) {
        out.push_back(stem + (i < 10 ? "0" : "") + std::to_string(i));
    }
    return out;
}

// Joins the parts in the order given without sorting, so the caller must pass them in byte order,
// as with fence, fq, house.
std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

// Names go in the byte order of their file names, since a name's position here is the index its
// lookup must return. A gap in the numbers, such as the one between house04 and house06, is
// written out by hand.
const std::vector<LiveSheet>& liveSheets() {
    static const std::vector<LiveSheet> sheets = {
        {"images/game/gui/combo/combo", numbered("combo", 1, 30)},
        {"images/game/gui/new/gui",
         {"best", "bg", "bird", "cash", "diamond", "icon", "laces", "marker", "marker_bird", "marker_bird2",
          "marker_person", "marker_truck", "maskA", "maskB", "maskC", "outline", "pause", "pause_70", "pause_b",
          "rail", "sign", "trick"}},
        {"images/game/obstacles/birds02",
         {"bird01", "bird01_wing01", "bird02", "bird02_wing01", "bird03", "bird03_wing01", "bird03_wing02",
          "missile"}},
        {"images/game/obstacles/ground",
         {"cop", "flash", "girl", "paparazzi", "stickup", "trashcan", "truck"}},
        {"images/game/scene/sheets/buildings01-h",
         concat({numbered("fence", 1, 5), numbered("fq", 1, 6),
                 {"house00", "house01", "house02", "house03", "house04", "house06", "house07", "house08", "house09",
                  "school01", "school02", "theater01", "theater02"}})},
        {"images/game/scene/sheets/scene_sheet01",
         concat({{"base", "cap", "cash", "fire", "gem"}, numbered("graff", 1, 3), {"p-roll", "pink", "pole"},
                 numbered("rail", 1, 5),
                 {"shoe_blue", "shoe_gold", "shoe_green", "shoe_purple", "shoe_red", "shoe_white", "shoe_yellow",
                  "smoke", "spark"},
                 numbered("sparkles", 2, 8), {"star_white"}})},
        {"images/game/scene/sheets/scene_sheet02",
         {"clouds", "powerlines", "sky01", "sky02", "sky03", "sky04", "skyline"}},
        {"images/game/pickup/speed", numbered("speed", 1, 31), true},
        {"images/game/effects/grind", numbered("grind", 1, 6), true},
        {"images/game/effects/explosion_p", numbered("explosion", 1, 12), true},
    };
    return sheets;
}

class ShippedSheet : public testing::TestWithParam<LiveSheet> {};

TEST_P(ShippedSheet, TableMatchesItsImageAndNames) {
    const auto& s = GetParam();
    auto t = SheetTable::load(kRes, s.module);
    ASSERT_FALSE(t.empty()) << s.module;
    const auto& o = t.getOptions();
    // Has to stop the test on a mismatch: the loops below use one index for both frames and files.
    ASSERT_EQ(o.frames.size(), s.names.size());

    // The listed order is the byte order of the file names, and the lookup numbers follow it.
    std::vector<std::string> files;
    for (const auto& n : s.names) {
        // The extension takes part in the ordering: "marker_bird.png" comes before
        // "marker_bird2.png" because '.' (0x2E) is less than '2' (0x32).
        files.push_back(n + ".png");
    }
    EXPECT_TRUE(std::is_sorted(files.begin(), files.end())) << "expected list out of byte order";
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(t.getFrameIndexByName(files[i]), static_cast<int>(i + 1)) << files[i];
    }

    for (std::size_t i = 0; i < o.frames.size(); ++i) {
        const auto& f = o.frames[i];
        EXPECT_LE(f.x + f.width, o.sheetContentWidth) << files[i];
        EXPECT_LE(f.y + f.height, o.sheetContentHeight) << files[i];
        EXPECT_LE(f.sourceX + f.width, f.sourceWidth) << files[i];
        EXPECT_LE(f.sourceY + f.height, f.sourceHeight) << files[i];
        // Stricter than the limits above: at least one trimmed pixel must remain on all four
        // sides. A frame 10 wide in a source 12 wide passes at sourceX 1 (11 < 12) and fails at 0
        // or 2.
        if (s.clearEdges) {
            EXPECT_GT(f.sourceX, 0) << files[i];
            EXPECT_GT(f.sourceY, 0) << files[i];
            EXPECT_LT(f.sourceX + f.width, f.sourceWidth) << files[i];
            EXPECT_LT(f.sourceY + f.height, f.sourceHeight) << files[i];
        }
        // Stopping at i compares each pair of frames once and never a frame with itself.
        for (std::size_t j = 0; j < i; ++j) {
            const auto& g = o.frames[j];
            // The strict comparisons let frames touch: one at x 0 with width 10 and one at x 10
            // share a border but no pixel, as 10 < 10 is false.
            const bool overlap = f.x < g.x + g.width && g.x < f.x + f.width && f.y < g.y + g.height && g.y < f.y + f.height;
            EXPECT_FALSE(overlap) << files[i] << " overlaps " << files[j];
        }
    }

    const auto png = kRes / (s.module + ".png");
    const auto size = art_test::pngSize(png);
    ASSERT_TRUE(size) << png;
    EXPECT_EQ(size->first, o.sheetContentWidth);
    EXPECT_EQ(size->second, o.sheetContentHeight);
    // There is one table for both images and it is in normal-size pixels, so the @2x image must be
    // exactly twice the content size or its frames would be cut at the wrong places.
    const auto size2 = art_test::pngSize(art_test::twoX(png));
    ASSERT_TRUE(size2) << art_test::twoX(png);
    EXPECT_EQ(size2->first, 2 * o.sheetContentWidth);
    EXPECT_EQ(size2->second, 2 * o.sheetContentHeight);
}

// GoogleTest accepts only letters, digits and underscores in these names, so "buildings01-h"
// becomes "buildings01_h". The names must also be unique, so two modules with the same last path
// part can't both be listed.
INSTANTIATE_TEST_SUITE_P(Art, ShippedSheet, testing::ValuesIn(liveSheets()), [](const testing::TestParamInfo<LiveSheet>& p) {
    auto n = std::filesystem::path(p.param.module).filename().string();
    std::replace(n.begin(), n.end(), '-', '_');
    return n;
});

TEST(ShippedSheets, LookupEdgeCases) {
    auto buildings = SheetTable::load(kRes, "images/game/scene/sheets/buildings01-h");
    EXPECT_EQ(buildings.getFrameIndexByName("house05.png"), std::nullopt);
    EXPECT_TRUE(buildings.getFrameIndexByName("house04.png").has_value());
    EXPECT_TRUE(buildings.getFrameIndexByName("house06.png").has_value());

    auto gui = SheetTable::load(kRes, "images/game/gui/new/gui");
    // Tenth and twenty-second in the gui list above, counted from 1.
    EXPECT_EQ(gui.getFrameIndexByName("marker_bird2.png"), 10);
    EXPECT_EQ(gui.getFrameIndexByName("trick.png"), 22);
    EXPECT_EQ(gui.getFrameIndexByName("trick"), std::nullopt);
    EXPECT_EQ(gui.getFrameIndexByName("marker_bird2"), std::nullopt);

    auto s1 = SheetTable::load(kRes, "images/game/scene/sheets/scene_sheet01");
    EXPECT_LT(s1.getFrameIndexByName("p-roll.png"), s1.getFrameIndexByName("pink.png"));
}

// Sizes the run's placement depends on: a rail's room for posts and graffiti is its width
// less 60, and the sky must reach from its top edge at -484 down past the street's top at 200.
TEST(ShippedSheets, SizesThePlacementRelyOn) {
    auto s1 = SheetTable::load(kRes, "images/game/scene/sheets/scene_sheet01");
    // Lookup counts from 1 and the vector from 0, hence the - 1. sourceWidth is the width before
    // trimming, so the packer's cropping doesn't change these results. The name must be in the
    // sheet, as the optional is dereferenced directly.
    auto width = [&](const char* n) { return s1.getOptions().frames.at(*s1.getFrameIndexByName(n) - 1).sourceWidth; };
    EXPECT_EQ(width("rail05.png"), 269);
    EXPECT_EQ(width("graff03.png"), 360);
    // With 60 taken off, rails 03 and 04 must leave more than 500, so be wider than 560, while
    // rail 02 must stay at 560 or less.
    EXPECT_GT(width("rail03.png") - 60, 500);
    EXPECT_GT(width("rail04.png") - 60, 500);
    EXPECT_LE(width("rail02.png") - 60, 500);
    for (const char* r : {"rail01.png", "rail02.png", "rail03.png", "rail04.png", "rail05.png"}) {
        EXPECT_GT(s1.getOptions().frames.at(*s1.getFrameIndexByName(r) - 1).sourceHeight, 60) << r;
    }
    auto s2 = SheetTable::load(kRes, "images/game/scene/sheets/scene_sheet02");
    const auto& sky = s2.getOptions().frames.at(*s2.getFrameIndexByName("sky01.png") - 1);
    // 484 above zero plus 200 below it makes 684 the least height that covers the span.
    EXPECT_GE(sky.sourceHeight, 484 + 200);
}

} // namespace
