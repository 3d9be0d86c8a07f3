// Opacity learnt a band of rows at a time gives the answers learnt from the
// whole picture: the picture's, and each sheet frame's with its pixel of margin.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/render/opacity_tally.h"
#include "tests/support/sheet_frame.h"

using namespace plat;

namespace {

using test::frameAt;

} // namespace

TEST(OpacityTally, BandsOfAnyHeightGiveTheWholePicturesAnswers) {
    // A 12 x 10 sheet, opaque but for the pixels listed; its frames, in content
    // units of half a pixel (the picture is the "@2x" one).
    SheetOptions sheet;
    sheet.sheetContentWidth = 6;
    sheet.sheetContentHeight = 5;
    sheet.frames = {frameAt(0, 0, 2, 2), frameAt(3, 0, 3, 2), frameAt(0, 3, 3, 2), frameAt(4, 3, 2, 2), frameAt(1, 1, 0, 2),
                    frameAt(7, 7, 1, 1)};
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> clear;  // x, y of see-through pixels
        bool opaque;
        std::vector<bool> frames;
    } cases[] = {
        {"opaque throughout", {}, true, {true, true, true, true, true, true}},
        // Frames reach a pixel past their edges: (4, 1) is in the first frame's margin only.
        {"inside the first frame's margin", {{4, 1}}, false, {false, true, true, true, false, false}},
        {"in the second frame's last row", {{8, 3}}, false, {true, false, true, true, false, false}},
        {"between the lower frames, in the right one's margin", {{7, 8}}, false, {true, true, true, false, false, false}},
        {"between the lower frames, in the left one's margin", {{6, 5}}, false, {true, true, false, true, false, false}},
        {"in the last row, the last pixel", {{11, 9}}, false, {true, true, true, false, false, false}},
        {"far from every frame", {{11, 0}, {0, 0}}, false, {false, false, true, true, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int w = 12, h = 10, pitch = w * 4 + 8;
        std::vector<std::uint8_t> px(static_cast<size_t>(pitch) * h, 255);
        for (auto [x, y] : c.clear) px[static_cast<size_t>(y) * pitch + x * 4 + 3] = 0;
        for (const int band : {1, 2, 3, 7, 10, 50}) {
            SCOPED_TRACE("band of " + std::to_string(band));
            OpacityTally tally(w, h, true, &sheet);
            for (int y = 0; y < h; y += band) tally.addBand(y, std::min(band, h - y), px.data() + static_cast<size_t>(y) * pitch, pitch);
            EXPECT_EQ(tally.opaque(), c.opaque);
            EXPECT_EQ(tally.frameOpaque(), c.frames);
        }
    }
    // XRGB has no see-through pixel whatever its unused byte holds.
    std::vector<std::uint8_t> xrgb(4 * 4 * 4, 0);
    OpacityTally tally(4, 4, false, &sheet);
    tally.addBand(0, 4, xrgb.data(), 16);
    EXPECT_TRUE(tally.opaque());
    EXPECT_EQ(tally.frameOpaque(), std::vector<bool>(6, true));
}
