/*
 * Draws a small group of shapes into PNG files through a whole engine, then reads back pixels,
 * folder contents and log lines. The fixture writes the green resource picture, starts the engine
 * on a temporary folder and collects every log line, while the helpers compare colours with a
 * tolerance. One test covers success, with and without a window, and checks that the window's own
 * frame does not change. The other runs through requests that must fail with a single log line and
 * leave the earlier file as it was.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/display/shapes.h"
#include "platform/render/group_picture.h"
#include "platform/runtime/platform.h"
#include "platform/storage/picture_file.h"
#include "tests/support/harness.h"

using namespace plat;
namespace fs = std::filesystem;

namespace {

struct Rgba {
    int r, g, b, a;
};

// Needs a surface of 4 bytes per pixel, since that many are copied, and a point inside it. Rows
// are found through the pitch because a surface may pad them, and the bytes are copied because the
// address need not be aligned for a Uint32.
Rgba pixel(const SDL_Surface& s, int x, int y) {
    Uint32 px;
    std::memcpy(&px, static_cast<const Uint8*>(s.pixels) + y * s.pitch + x * s.format->BytesPerPixel, 4);
    Uint8 r, g, b, a;
    SDL_GetRGBA(px, s.format, &r, &g, &b, &a);
    return {r, g, b, a};
}

// Each channel may be off by up to 7, which leaves room for rounding in blending and scaling: a
// red of 248 passes for 255, a red of 247 does not.
bool near(const Rgba& p, const Rgba& want) {
    return std::abs(p.r - want.r) < 8 && std::abs(p.g - want.g) < 8 && std::abs(p.b - want.b) < 8 &&
           std::abs(p.a - want.a) < 8;
}

std::string show(const Rgba& p) {
    return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + "," + std::to_string(p.a);
}

// The gap is compared on all four channels, so a transparent pixel with colour left in it does not
// pass for kClear.
constexpr Rgba kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255}, kClear{0, 0, 0, 0};

std::shared_ptr<Rect> rect(float x, float w, float h, Color c) {
    auto r = std::make_shared<Rect>(w, h);
    r->x = x;
    r->fill = c;
    return r;
}

// Everything in dir: what a failed write must not leave behind.
std::vector<std::string> entries(const fs::path& dir) {
    std::vector<std::string> out;
    // Throws if the folder does not exist. The order of a directory listing is unspecified, so the
    // names are sorted before lists are compared.
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// An engine on a resource folder holding one green picture, drawing headless or
// into a window.
class GroupPictureTest : public ::testing::Test {
protected:
    std::unique_ptr<Platform> start(bool headless) {
        // An SDL surface is plain memory, so the picture can be drawn and saved before the engine
        // starts and is in the resource folder by the time the group asks for it. A second call
        // overwrites the same file.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 10, 10, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 255, 0, 255));
        IMG_SavePNG(s, (dir.path() / "green.png").string().c_str());
        SDL_FreeSurface(s);
        PlatformConfig cfg;
        cfg.resourceDir = dir.path();
        cfg.dataDir = (dir.path() / "docs").string();
        cfg.headless = headless;
        cfg.windowWidth = 320;
        cfg.windowHeight = 240;
        // May return null, which the tests check before they use the engine.
        return Platform::create(cfg);
    }

    // Red and blue squares with a gap, a picture between them, the whole far off the
    // window and scaled 2: drawn 140 x 40.
    GroupPtr tree() {
        // Unscaled, the squares span -35 to -15 and 15 to 35 and the picture -5 to 5, so the whole
        // is 70 x 20 and doubles to 140 x 40. The offset of -5000 shows whether the group is moved
        // into the picture or drawn where it stands.
        auto g = std::make_shared<Group>();
        g->insert(rect(-25, 20, 20, {1, 0, 0, 1}));
        g->insert(rect(25, 20, 20, {0, 0, 1, 1}));
        g->insert(std::make_shared<Image>("green.png", 10, 10));
        g->x = -5000;
        g->xScale = g->yScale = 2;
        return g;
    }

    std::vector<std::string> lines;
    // Captures the fixture, so it is valid only as long as the fixture lives. An engine held in a
    // test body is destroyed before these members are.
    LogSink log = [this](std::string_view l) { lines.emplace_back(l); };
    test::TempDir dir;
};

} // namespace

TEST_F(GroupPictureTest, TheGroupFillsAPictureOfTheAskedSizeAndTheWindowIsUntouched) {
    for (const bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "windowed");
        auto p = start(headless);
        ASSERT_NE(p, nullptr);
        // Puts something other than background into the window, so that a cleared or overdrawn
        // frame shows up when the pixels are compared.
        p->app().root()->insert(rect(160, 320, 240, {1, 1, 1, 1}));
        auto group = tree();
        const Bounds b = drawnBounds(*group);
        EXPECT_FLOAT_EQ(b.xMax - b.xMin, 140);
        EXPECT_FLOAT_EQ(b.yMax - b.yMin, 40);
        p->draw();
        std::vector<Uint8> before(320 * 240 * 4), after(before.size());
        ASSERT_EQ(SDL_RenderReadPixels(p->target()->renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, before.data(), 320 * 4), 0);

        // The exact size, half of it, and twice the width at the same height. The last shows that
        // the group is stretched to fill the picture and does not keep its proportions.
        struct Case {
            int w, h;
        } sizes[] = {{140, 40}, {70, 20}, {280, 40}};
        for (const auto& c : sizes) {
            SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
            const fs::path file = dir.path() / "docs" / "card.png";
            ASSERT_TRUE(p->drawToPicture(*group, c.w, c.h, file, log));
            auto pic = loadPicture(file, {}, log);
            ASSERT_TRUE(pic) << "the file decodes";
            EXPECT_EQ(pic->w, c.w);
            EXPECT_EQ(pic->h, c.h);
            // Across the middle: red, the gap, the picture, the gap, blue.
            const struct {
                double at;
                Rgba want;
            } across[] = {{0.14, kRed}, {0.36, kClear}, {0.5, kGreen}, {0.64, kClear}, {0.86, kBlue}};
            // Positions are fractions of the width, so they hold for every size. At 140 wide, red
            // covers 0 to 40, the picture 60 to 80 and blue 100 to 140; the samples fall on 19,
            // 50, 70, 89 and 120.
            for (const auto& a : across) {
                const Rgba got = pixel(*pic, static_cast<int>(a.at * c.w), c.h / 2);
                EXPECT_TRUE(near(got, a.want)) << "at " << a.at << ": " << show(got);
            }
        }
        ASSERT_EQ(SDL_RenderReadPixels(p->target()->renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, after.data(), 320 * 4), 0);
        EXPECT_EQ(before, after) << "the window's frame stays as drawn";
        EXPECT_FALSE(group->parent()) << "the group stays out of the window's tree";
        // The message is evaluated only if the check fails, so front() is not called on an empty
        // vector.
        EXPECT_TRUE(lines.empty()) << lines.front();
        EXPECT_EQ(entries(dir.path() / "docs"), std::vector<std::string>{"card.png"}) << "no temporary is left";
    }
}

TEST_F(GroupPictureTest, AnythingItCannotDrawOrWriteIsOneLineAndLeavesTheOldFile) {
    auto p = start(true);
    ASSERT_NE(p, nullptr);
    const fs::path docs = dir.path() / "docs";
    // A folder that bears the picture's name makes the replacing step fail, after the picture
    // itself could be drawn.
    fs::create_directories(docs / "folder.png");
    {
        // A plain file where the path needs a folder, so nothing can be opened below it.
        std::FILE* f = std::fopen((docs / "blocker").c_str(), "w");
        ASSERT_TRUE(f);
        std::fclose(f);
    }
    // Hidden, faded and flat each differ from a good group in one property, so the refusal can be
    // put down to that property alone.
    auto hidden = tree();
    hidden->visible = false;
    auto faded = tree();
    faded->alpha = 0;
    auto flat = tree();
    flat->yScale = 0;
    const GroupPtr empty = std::make_shared<Group>();
    // The last field is a piece of the expected log line, which tells the refusals apart. 16384 x
    // 16384 pixels come to 1 GiB at 4 bytes each, and that row expects a message about decoded
    // bytes, not about texture size.
    struct Case {
        const char* what;
        GroupPtr group;
        int w, h;
        fs::path file;
        const char* says;
    } cases[] = {
        {"zero width", tree(), 0, 40, docs / "card.png", "0 x 40"},
        {"negative height", tree(), 140, -1, docs / "card.png", "140 x -1"},
        {"past the largest texture", tree(), 100000, 40, docs / "card.png", "larger than the largest texture"},
        {"past the memory limit", tree(), 16384, 16384, docs / "card.png", "bytes decoded"},
        {"an empty group", empty, 140, 40, docs / "card.png", "draws nothing"},
        {"a hidden group", hidden, 140, 40, docs / "card.png", "draws nothing"},
        {"a transparent group", faded, 140, 40, docs / "card.png", "draws nothing"},
        {"a group scaled flat", flat, 140, 40, docs / "card.png", "draws nothing"},
        {"a folder that is a file", tree(), 140, 40, docs / "blocker" / "card.png", "cannot open for writing"},
        {"a name taken by a folder", tree(), 140, 40, docs / "folder.png", "cannot replace"},
    };
    // The picture an earlier share left stays whole.
    ASSERT_TRUE(p->drawToPicture(*tree(), 14, 4, docs / "card.png", log));
    // The earlier picture is 14 x 4, while the failing cases ask for other sizes, so a write that
    // slipped through would change these bytes.
    const std::string old = test::readWholeFile(docs / "card.png");
    ASSERT_FALSE(old.empty());
    // Listed after the first picture is written, so card.png belongs to the expected contents
    // along with the blocker and the folder.
    const auto before = entries(docs);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        EXPECT_FALSE(p->drawToPicture(*c.group, c.w, c.h, c.file, log));
        // Stops the test here on a wrong count, since the next checks read lines[0].
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.file.string()), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
        EXPECT_EQ(entries(docs), before) << "no temporary, no half file";
        EXPECT_TRUE(fs::is_directory(docs / "folder.png"));
        EXPECT_EQ(test::readWholeFile(docs / "card.png"), old);
    }
}
