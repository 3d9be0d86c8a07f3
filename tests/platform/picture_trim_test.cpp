// Pictures kept without their clear margins: the table beside a picture is
// read or refused (one line, the picture drawn whole), and a trimmed picture
// draws the pixels the whole one draws while holding only its kept part.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/picture_trim.h"
#include "platform/render/renderer.h"
#include "platform/render/target.h"
#include "tests/support/harness.h"

using namespace plat;

namespace {

// Gathers what the reader logs so that a test can count the lines. The sink captures `this`, so a
// Logged must stay in place and outlive any sink taken from it.
struct Logged {
    std::vector<std::string> lines;
    LogSink sink() {
        // The view is copied into a string of its own, because the text it points at need not
        // outlast the call.
        return [this](std::string_view l) { lines.emplace_back(l); };
    }
};

TEST(PictureTrim, OneTableServesBothDensities) {
    // The last two rows are the edge cases: a dot in a folder name starts no extension, so
    // "a.b/pic" only gains the suffix, and a name that is nothing but "@2x" keeps it instead of
    // being left empty.
    const std::pair<const char*, const char*> cases[] = {
        {"images/slides/img01.png", "images/slides/img01.trim.json"},
        {"images/slides/img01@2x.png", "images/slides/img01.trim.json"},
        {"a.b/pic", "a.b/pic.trim.json"},
        {"@2x.png", "@2x.trim.json"},
    };
    for (const auto& [picture, table] : cases) EXPECT_EQ(trimTablePath(picture), table) << picture;
}

TEST(PictureTrim, ATableIsReadForEitherDensityOrRefusedWithOneLine) {
    test::TempDir dir;
    // Keeps 20 x 8 pixels at (10, 4) of a 40 x 16 picture, all counted in pixels of the plain
    // file.
    const std::string good = R"({"x": 10, "y": 4, "width": 20, "height": 8, "sourceWidth": 40, "sourceHeight": 16})";
    struct Case {
        const char* what;
        std::optional<std::string> table;  // none: no file
        // The size the picture really has. Equal to the table's source size, the numbers are used
        // as they stand; exactly twice it, they are doubled, so 10, 4, 20, 8 becomes 20, 8, 40,
        // 16. One pixel off, half or three times is refused.
        int w, h;
        std::optional<PixelRect> kept;
        // A missing table is normal and logs nothing, while a refused one logs a single line.
        // "Past the edge" fails because 30 + 11 is 41 in a source 40 wide. "Too large" holds a
        // valid table after 10000 spaces, which JSON allows, so only its size can refuse it.
        size_t lines;
    } cases[] = {
        {"no table", std::nullopt, 40, 16, std::nullopt, 0},
        {"1x", good, 40, 16, PixelRect{10, 4, 20, 8}, 0},
        {"@2x", good, 80, 32, PixelRect{20, 8, 40, 16}, 0},
        {"another picture's", good, 41, 16, std::nullopt, 1},
        {"three times", good, 120, 48, std::nullopt, 1},
        {"half", good, 20, 8, std::nullopt, 1},
        {"not JSON", std::string("{\"x\": 1,"), 40, 16, std::nullopt, 1},
        {"a list", std::string("[1, 2]"), 40, 16, std::nullopt, 1},
        {"a field missing", std::string(R"({"x": 1, "y": 1, "width": 2, "height": 2, "sourceWidth": 40})"), 40, 16, std::nullopt, 1},
        {"text for a number", std::string(R"({"x": "1", "y": 1, "width": 2, "height": 2, "sourceWidth": 40, "sourceHeight": 16})"), 40, 16, std::nullopt, 1},
        {"a fraction", std::string(R"({"x": 1.5, "y": 1, "width": 2, "height": 2, "sourceWidth": 40, "sourceHeight": 16})"), 40, 16, std::nullopt, 1},
        {"negative", std::string(R"({"x": -1, "y": 1, "width": 2, "height": 2, "sourceWidth": 40, "sourceHeight": 16})"), 40, 16, std::nullopt, 1},
        {"huge", std::string(R"({"x": 1e300, "y": 1, "width": 2, "height": 2, "sourceWidth": 40, "sourceHeight": 16})"), 40, 16, std::nullopt, 1},
        {"empty part", std::string(R"({"x": 1, "y": 1, "width": 0, "height": 2, "sourceWidth": 40, "sourceHeight": 16})"), 40, 16, std::nullopt, 1},
        {"past the edge", std::string(R"({"x": 30, "y": 1, "width": 11, "height": 2, "sourceWidth": 40, "sourceHeight": 16})"), 40, 16, std::nullopt, 1},
        {"an empty file", std::string(), 40, 16, std::nullopt, 1},
        {"too large", std::string(10000, ' ') + good, 40, 16, std::nullopt, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = dir.path() / "pic.trim.json";
        // The cases share one file name, so the table of the case before has to go first. Removing
        // a file that is not there is no error.
        std::filesystem::remove(file);
        // The unnamed stream closes at the end of the statement, so the text is in the file before
        // the reader opens it.
        if (c.table) std::ofstream(file, std::ios::binary) << *c.table;
        Logged log;
        const auto kept = readPictureTrim(file, c.w, c.h, log.sink());
        // Fatal on a mismatch, because the block below reads through c.kept whenever `kept` is
        // set.
        ASSERT_EQ(kept.has_value(), c.kept.has_value());
        if (kept) {
            EXPECT_EQ(kept->x, c.kept->x);
            EXPECT_EQ(kept->y, c.kept->y);
            EXPECT_EQ(kept->w, c.kept->w);
            EXPECT_EQ(kept->h, c.kept->h);
        }
        ASSERT_EQ(log.lines.size(), c.lines);
        if (c.lines) {
            EXPECT_NE(log.lines[0].find("pic.trim.json"), std::string::npos) << log.lines[0];
            EXPECT_NE(log.lines[0].find("drawn whole"), std::string::npos) << log.lines[0];
        }
    }
}

// A 200 x 100 picture, clear but for a striped block in its middle, drawn with
// and without its table at placements that land on whole pixels and between
// them. The kept part's edges fall on even pixels, as the art pipeline's do at
// @2x, so that a picture drawn at half size still lands on whole pixels.
class TrimmedPicture : public ::testing::Test {
protected:
    static constexpr int kW = 200, kH = 100;
    // The table written in SetUp keeps x 68..131 and y 28..71, which leaves two clear pixels
    // around this block on each side.
    static constexpr PixelRect kShape{70, 30, 60, 40};

    // Writes the same picture into both folders and a table into one, so any difference between
    // two draws comes from the table alone.
    void SetUp() override {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, 0);
        for (int y = kShape.y; y < kShape.y + kShape.h; ++y)
            for (int x = kShape.x; x < kShape.x + kShape.w; ++x) {
                // Rows are stepped by pitch, which may exceed the width times four. RGBA32 names
                // the byte order, so p[0] to p[3] are red, green, blue and alpha on any machine.
                auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
                // Values past 255 wrap, as 129 * 3 = 387 becomes 131. Neighbouring pixels still
                // differ, so a picture drawn one pixel off shows up.
                p[0] = static_cast<Uint8>(x * 3), p[1] = static_cast<Uint8>(y * 5), p[2] = 90;
                // Every seventh column is partly clear, starting with the block's own left edge at
                // x = 70, so blending is compared too.
                p[3] = static_cast<Uint8>(x % 7 == 0 ? 120 : 255);
            }
        for (const auto* d : {&whole, &trimmed}) ASSERT_EQ(IMG_SavePNG(s, (d->path() / "pic.png").string().c_str()), 0);
        SDL_FreeSurface(s);
        std::ofstream(trimmed.path() / "pic.trim.json")
            << R"({"x": 68, "y": 28, "width": 64, "height": 44, "sourceWidth": 200, "sourceHeight": 100})";
    }

    struct Drawn {
        std::vector<Uint32> pixels;
        size_t textureBytes = 0;
    };
    // Each call makes its own target and renderer, so no texture is left from an earlier draw and
    // textureBytes counts this picture only.
    Drawn draw(const std::filesystem::path& dir, float x, float y, float scale, float rotation) {
        auto target = OffscreenTarget::create(320, 200);
        Renderer r(target->renderer(), dir, nullptr);
        auto root = std::make_shared<Group>();
        // The image has the full 200 x 100 size in both folders: a table may change what is held,
        // never where the picture lies.
        auto img = std::make_shared<Image>("pic.png", static_cast<float>(kW), static_cast<float>(kH));
        img->x = x, img->y = y, img->xScale = img->yScale = scale, img->rotation = rotation;
        root->insert(img);
        r.beginFrame(Color{0.1f, 0.2f, 0.3f, 1});
        r.draw(*root);
        r.endFrame();
        SDL_Surface* s = target->surface();
        Drawn d;
        for (int j = 0; j < s->h; ++j)
            for (int i = 0; i < s->w; ++i) d.pixels.push_back(*reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + j * s->pitch + i * 4));
        d.textureBytes = r.textures().textureBytes();
        return d;
    }

    test::TempDir whole, trimmed;
};

TEST_F(TrimmedPicture, DrawsThePixelsOfTheWholePictureFromItsKeptPartOnly) {
    struct Case {
        const char* what;
        float x, y, scale, rotation;
        bool kept;  // drawn from the kept part; else sampled on another grid, so drawn whole
    } cases[] = {
        {"on whole pixels", 160, 100, 1, 0, true},
        {"between pixels", 160.4f, 99.7f, 1, 0, true},
        {"halved on whole pixels", 160, 100, 0.5f, 0, true},
        {"halved between pixels", 160.3f, 99.6f, 0.5f, 0, true},
        {"scaled", 150.3f, 90.6f, 1.37f, 0, false},
        {"turned", 160, 100, 1, 17, false},
    };
    // 80000 bytes against 11264. When the kept part cannot be used both are held, 91264 in all.
    constexpr size_t kWhole = size_t{kW} * kH * 4, kKept = size_t{64} * 44 * 4;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Drawn a = draw(whole.path(), c.x, c.y, c.scale, c.rotation);
        const Drawn b = draw(trimmed.path(), c.x, c.y, c.scale, c.rotation);
        EXPECT_EQ(a.textureBytes, kWhole);
        // Drawn whole, the kept part stays loaded until the idle sweep.
        EXPECT_EQ(b.textureBytes, c.kept ? kKept : kKept + kWhole);
        ASSERT_EQ(a.pixels.size(), b.pixels.size());
        size_t differ = 0;
        // Counting the differing pixels makes a failure print one number, not two lists of 64000
        // pixels.
        for (size_t i = 0; i < a.pixels.size(); ++i) differ += a.pixels[i] != b.pixels[i];
        EXPECT_EQ(differ, 0u);
    }
}

TEST_F(TrimmedPicture, ADamagedTableCostsOnlyTheSaving) {
    // Replaces the good table with one cut off before its closing brace.
    std::ofstream(trimmed.path() / "pic.trim.json") << R"({"x": 69, "y": 29, "width": 620)";
    const Drawn a = draw(whole.path(), 160, 100, 1, 0);
    const Drawn b = draw(trimmed.path(), 160, 100, 1, 0);
    // Exactly the whole picture's bytes: a refused table leads to no kept part being loaded beside
    // it.
    EXPECT_EQ(b.textureBytes, size_t{kW} * kH * 4);
    EXPECT_EQ(a.pixels, b.pixels);
}

} // namespace
