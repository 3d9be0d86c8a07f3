// Pictures go into their texture a band of rows at a time: the texture holds
// the bytes of the whole decode, of all the picture or of the part kept, for
// the software renderer's own pixels and for a texture the driver keeps, and a
// file damaged part-way leaves no texture.
#include <gtest/gtest.h>

#include <SDL.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/render/picture_upload.h"
#include "tests/support/harness.h"

using namespace plat;

namespace {

// Noisy in every channel; alpha is mostly opaque with a few see-through
// pixels, in rows the kept parts below take or leave.
void writeNoisy(const std::filesystem::path& file, int w, int h, bool alpha) {
    // libpng's simplified interface wants the struct zeroed and its version set before any other
    // use.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    const int channels = alpha ? 4 : 3;
    std::vector<png_byte> px(static_cast<size_t>(w) * h * channels);
    std::uint32_t state = 99;
    // Takes the top byte of each step, since the low bits of such a generator repeat after a few
    // steps. The fixed start gives the same picture on every run.
    for (auto& b : px) b = static_cast<png_byte>((state = state * 1664525u + 1013904223u) >> 24);
    // Overwrites the noisy alpha. In a picture 29 rows high the see-through pixels are at x = 7 in
    // rows 2, 11 and 20.
    if (alpha)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) px[(static_cast<size_t>(y) * w + x) * 4 + 3] = (x == 7 && y % 9 == 2) ? 40 : 255;
    // The stride of 0 means rows without padding. A failure here leaves only this helper, and the
    // calling test carries on to fail at opening the file.
    ASSERT_TRUE(png_image_write_to_file(&image, file.string().c_str(), 0, px.data(), 0, nullptr)) << image.message;
}

// The reference the bands are held against: all rows decoded in one call, four bytes to a pixel
// whether or not the file has alpha.
std::vector<Uint8> wholeDecode(const std::filesystem::path& file) {
    auto pic = openPicture(file);
    // ASSERT cannot be used in a function that returns a value, so a failure is noted here and the
    // next line returns early.
    EXPECT_TRUE(pic.has_value());
    if (!pic) return {};
    std::vector<Uint8> out(static_cast<size_t>(pic->width()) * pic->height() * 4);
    EXPECT_TRUE(pic->decodeInto(out.data(), pic->width() * 4));
    return out;
}

// `width` is that of the whole picture in pixels, and `r` must lie inside it, as nothing is
// checked here.
std::vector<Uint8> crop(const std::vector<Uint8>& whole, int width, const PixelRect& r) {
    std::vector<Uint8> out;
    for (int y = r.y; y < r.y + r.h; ++y) {
        // For the part at (5, 3) of a picture 61 wide, the first row starts at byte (3 * 61 + 5) *
        // 4 = 752, and 80 bytes are taken for its 20 pixels.
        const auto row = whole.begin() + (static_cast<std::ptrdiff_t>(y) * width + r.x) * 4;
        out.insert(out.end(), row, row + static_cast<std::ptrdiff_t>(r.w) * 4);
    }
    return out;
}

// What a texture the renderer holds for itself draws: copied unblended onto a
// target of its own layout and read back.
std::vector<Uint8> readBack(SDL_Renderer* r, SDL_Texture* t, int w, int h, Uint32 format) {
    SDL_Texture* target = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_TARGET, w, h);
    EXPECT_NE(target, nullptr);
    SDL_SetRenderTarget(r, target);
    // Without this, see-through pixels would be mixed with the target's old content and their
    // bytes lost.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r, t, nullptr, nullptr);
    std::vector<Uint8> out(static_cast<size_t>(w) * h * 4);
    // Reads from the current render target, so it has to come before the target is reset.
    EXPECT_EQ(SDL_RenderReadPixels(r, nullptr, format, out.data(), w * 4), 0) << SDL_GetError();
    SDL_SetRenderTarget(r, nullptr);
    SDL_DestroyTexture(target);
    return out;
}

// Looks at every fourth byte from index 3, the alpha in RGBA order. It means nothing for a picture
// without alpha, so the test asks hasAlpha first.
bool anySeeThrough(const std::vector<Uint8>& rgba) {
    for (size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return true;
    return false;
}

// Member order matters: the renderer is built on the surface, so the surface is declared first and
// freed last.
struct SoftwareScreen {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~SoftwareScreen() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

} // namespace

TEST(PictureUpload, TexturesFilledInBandsHoldTheWholeDecodesBytes) {
    test::TempDir dir;
    const int w = 61, h = 29;
    writeNoisy(dir.path() / "rgba.png", w, h, true);
    writeNoisy(dir.path() / "rgb.png", w, h, false);
    // Column 7 decides which parts are opaque in the RGBA file. The whole picture has all three
    // see-through pixels and the second part has the one at (7, 11). The third starts at x = 9,
    // and the last two lie in row 28, so these three are opaque.
    const PixelRect parts[] = {{0, 0, w, h}, {5, 3, 20, 11}, {9, 4, 50, 7}, {0, h - 1, w, 1}, {w - 1, h - 1, 1, 1}};
    SoftwareScreen screen;
    ASSERT_NE(screen.renderer, nullptr);
    for (const char* name : {"rgba.png", "rgb.png"}) {
        const auto whole = wholeDecode(dir.path() / name);
        for (const PixelRect& kept : parts) {
            const auto expected = crop(whole, w, kept);
            // One row at a time, a height that seldom divides evenly (11 rows go in as 4, 4 and
            // 3), the full height, and a band larger than any part.
            for (const int band : {1, 4, h, 1000}) {
                for (const bool software : {true, false}) {
                    SCOPED_TRACE(std::string(name) + " part " + std::to_string(kept.x) + "," + std::to_string(kept.y) + " " +
                                 std::to_string(kept.w) + "x" + std::to_string(kept.h) + ", band of " + std::to_string(band) +
                                 (software ? ", own pixels" : ", held by the renderer"));
                    // Opened afresh for each combination, so that every decode starts from the
                    // first row.
                    auto pic = openPicture(dir.path() / name);
                    ASSERT_TRUE(pic.has_value());
                    // Sized to the kept part, not the picture: see-through pixels outside it must
                    // not count.
                    OpacityTally tally(kept.w, kept.h, pic->hasAlpha());
                    SoftwarePicture own;
                    std::vector<std::string> logged;
                    SDL_Texture* t = textureInBands(screen.renderer, *pic, kept, tally, software, own,
                                                    [&](std::string_view l) { logged.emplace_back(l); }, band);
                    ASSERT_NE(t, nullptr);
                    EXPECT_TRUE(logged.empty());
                    int tw = 0, th = 0;
                    Uint32 format = 0;
                    SDL_QueryTexture(t, &format, nullptr, &tw, &th);
                    EXPECT_EQ(tw, kept.w);
                    EXPECT_EQ(th, kept.h);
                    EXPECT_EQ(format, pic->sdlFormat());
                    if (software) {
                        // Fatal, because the loop below walks own.pixels by these sizes.
                        ASSERT_EQ(own.w, kept.w);
                        ASSERT_EQ(own.h, kept.h);
                        EXPECT_EQ(own.alpha, pic->hasAlpha());
                        std::vector<Uint8> got;
                        // Copied row by row because the pitch may be wider than the pixels in a
                        // row.
                        for (int y = 0; y < own.h; ++y) got.insert(got.end(), own.pixels + y * own.pitch, own.pixels + y * own.pitch + own.w * 4);
                        // A plain true or false, so a mismatch does not print thousands of bytes.
                        EXPECT_TRUE(got == expected);
                    } else if (pic->hasAlpha()) {
                        // XRGB's unused byte does not survive a draw; the RGBA bytes do.
                        EXPECT_TRUE(readBack(screen.renderer, t, kept.w, kept.h, format) == expected);
                    } else {
                        auto got = readBack(screen.renderer, t, kept.w, kept.h, format);
                        auto want = expected;
                        // The unused byte is set to 0 on both sides, leaving only the colours to
                        // compare.
                        for (size_t i = 3; i < got.size(); i += 4) got[i] = want[i] = 0;
                        EXPECT_TRUE(got == want);
                    }
                    EXPECT_EQ(tally.opaque(), !pic->hasAlpha() || !anySeeThrough(expected));
                    // Comes last, since the read-back above still draws from the texture.
                    SDL_DestroyTexture(t);
                }
            }
        }
    }
}

TEST(PictureUpload, AFileDamagedPartWayLeavesNoTextureAndOneLine) {
    test::TempDir dir;
    writeNoisy(dir.path() / "good.png", 300, 200, true);
    std::ifstream in(dir.path() / "good.png", std::ios::binary);
    const std::string good{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Two thirds of the file keeps the header, so the picture still opens and the damage is met
    // only while decoding rows. Noise hardly compresses, which puts the cut well inside the pixel
    // data.
    std::ofstream(dir.path() / "cut.png", std::ios::binary) << good.substr(0, good.size() * 2 / 3);
    SoftwareScreen screen;
    for (const bool software : {true, false}) {
        SCOPED_TRACE(software ? "own pixels" : "held by the renderer");
        auto pic = openPicture(dir.path() / "cut.png");
        ASSERT_TRUE(pic.has_value());
        OpacityTally tally(300, 200, true);
        SoftwarePicture own;
        std::vector<std::string> logged;
        // At 16 rows a band the 200 rows would take 13 bands, so the failure comes with the
        // texture partly filled.
        EXPECT_EQ(textureInBands(screen.renderer, *pic, {0, 0, 300, 200}, tally, software, own,
                                 [&](std::string_view l) { logged.emplace_back(l); }, 16),
                  nullptr);
        // With no texture returned, the caller must not be left holding a pointer to its pixels.
        EXPECT_EQ(own.pixels, nullptr);
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find("cut.png"), std::string::npos) << logged[0];
    }
}
