/*
 * Loads the pictures listed in kPictures and three mask images through SDL_image and checks their
 * sizes and chosen pixels. The first test compares each picture with its @2x twin and, for a
 * strip, with the grid its frames need; the second scans the border of each strip cell at both
 * scales. An entry whose frames count is 0 is a plain picture and skips the grid checks. Surfaces
 * sit in an owning pointer because a failed ASSERT leaves the test at once.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "tests/art/picture_paths.h"
#include "tests/art/png_size.h"

namespace {

const std::filesystem::path kRes = KR_SOURCE_RESOURCES;

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

TEST(ArtPictures, EveryPictureExistsDecodesAndHasItsDoubleSize) {
    for (const auto& pic : art_test::kPictures) {
        const auto file = kRes / pic.path;
        Surface one(IMG_Load(file.string().c_str()));
        ASSERT_TRUE(one) << pic.path << ": " << IMG_GetError();
        Surface two(IMG_Load(art_test::twoX(file).string().c_str()));
        ASSERT_TRUE(two) << art_test::twoX(file) << ": " << IMG_GetError();
        EXPECT_EQ(two->w, 2 * one->w) << pic.path;
        EXPECT_EQ(two->h, 2 * one->h) << pic.path;
        if (pic.frames > 0) {
            // Frames run left to right in rows as wide as the image.
            ASSERT_EQ(one->w % pic.frameWidth, 0) << pic.path;
            const int cols = one->w / pic.frameWidth;
            // Rounds up so that a partly filled last row counts: 10 frames in 4 columns give (10 +
            // 3) / 4 = 3 rows.
            const int rows = (pic.frames + cols - 1) / cols;
            EXPECT_EQ(one->h, rows * pic.frameHeight) << pic.path;
            EXPECT_GT(cols * rows, pic.frames - 1) << pic.path;
        }
    }
}

// A strip's frames are drawn whole inside their cells: a puff or spark that reached a cell's
// edge would be cut flat there in the game, or bleed into the next frame.
TEST(ArtPictures, StripFramesStayInsideTheirCells) {
    for (const auto& pic : art_test::kPictures) {
        if (pic.frames == 0) continue;
        for (int scale : {1, 2}) {
            const auto file = scale == 1 ? kRes / pic.path : art_test::twoX(kRes / pic.path);
            Surface raw(IMG_Load(file.string().c_str()));
            ASSERT_TRUE(raw) << file;
            // RGBA32 fixes the byte order in memory to R, G, B, A on any platform, so alpha is
            // byte 3 of a pixel whatever format the PNG was stored in.
            Surface s(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
            ASSERT_TRUE(s);
            const int fw = pic.frameWidth * scale, fh = pic.frameHeight * scale, cols = s->w / fw;
            // Rows step by pitch, which counts bytes and may be larger than width * 4.
            auto alpha = [&](int x, int y) { return static_cast<const Uint8*>(s->pixels)[y * s->pitch + x * 4 + 3]; };
            for (int f = 0; f < pic.frames; ++f) {
                // With 4 columns, frame 5 (counted from 0) falls in column 1, row 1, so its cell
                // starts at (fw, fh).
                const int x0 = (f % cols) * fw, y0 = (f / cols) * fh;
                int edge = 0;
                // Corner pixels are met in both loops, which does no harm because the count only
                // has to be 0.
                for (int k = 0; k < fw; ++k) edge += alpha(x0 + k, y0) > 0 || alpha(x0 + k, y0 + fh - 1) > 0;
                for (int k = 0; k < fh; ++k) edge += alpha(x0, y0 + k) > 0 || alpha(x0 + fw - 1, y0 + k) > 0;
                EXPECT_EQ(edge, 0) << file.filename() << " frame " << f + 1 << " reaches its cell's edge";
            }
        }
    }
}

TEST(ArtPictures, MasksAreWhiteOnBlack) {
    for (const char* m : {"maskA", "maskB", "maskC"}) {
        const auto file = kRes / "images/game/gui/new" / (std::string(m) + ".png");
        Surface raw(IMG_Load(file.string().c_str()));
        ASSERT_TRUE(raw) << m;
        Surface s(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
        ASSERT_TRUE(s);
        auto at = [&](int x, int y) {
            return static_cast<const Uint8*>(s->pixels)[y * s->pitch + x * 4];
        };
        EXPECT_EQ(at(0, 0), 0) << m << ": border must hide";
        EXPECT_EQ(at(s->w / 2, s->h / 2), 255) << m << ": middle must show";
        // masks need sides that are multiples of four
        EXPECT_EQ(s->w % 4, 0) << m;
        EXPECT_EQ(s->h % 4, 0) << m;
    }
}

} // namespace
