#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/sheet_frame.h"
#include "platform/display/shapes.h"
#include "platform/display/text.h"
#include "platform/render/coverage.h"
#include "platform/render/renderer.h"
#include "platform/render/target.h"
#include "tests/support/harness.h"
#include "tests/support/draw_frame.h"

using namespace plat;

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

// A PNG of one colour, or of two: the top-left w/2 x h/2 quarter in `corner`.
void writePng(const std::filesystem::path& file, int w, int h, SDL_Color fill, SDL_Color corner) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, fill.r, fill.g, fill.b, fill.a));
    SDL_Rect q{0, 0, w / 2, h / 2};
    SDL_FillRect(s, &q, SDL_MapRGBA(s->format, corner.r, corner.g, corner.b, corner.a));
    std::filesystem::create_directories(file.parent_path());
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0);
    SDL_FreeSurface(s);
}

constexpr SDL_Color kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255},
    kMagenta{255, 0, 255, 255};

// An offscreen 200 x 100 window with its own resource folder of test pictures.
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        writePng(dir.path() / "pic.png", 10, 10, kRed, kRed);
        writePng(dir.path() / "pic@2x.png", 20, 20, kBlue, kBlue);
        writePng(dir.path() / "only1x.png", 10, 10, kRed, kRed);
        // A packed image: the frame is its green top-left quarter.
        writePng(dir.path() / "sheet.png", 8, 8, kMagenta, kGreen);
        writePng(dir.path() / "sheet@2x.png", 16, 16, kMagenta, kGreen);
        target = OffscreenTarget::create(200, 100);
        ASSERT_NE(target, nullptr);
        renderer = std::make_unique<Renderer>(target->renderer(), dir.path(), nullptr);
        root = std::make_shared<Group>();
    }

    void draw() {
        test::drawFrame(*renderer, *root);
    }

    Rgb at(int x, int y) const {
        SDL_Surface* s = target->surface();
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        Uint32 px;
        std::memcpy(&px, row + x * 4, 4);
        Uint8 r, g, b, a;
        SDL_GetRGBA(px, s->format, &r, &g, &b, &a);
        return {r, g, b};
    }

    bool is(int x, int y, SDL_Color c) const {
        const Rgb p = at(x, y);
        return std::abs(p.r - c.r) < 8 && std::abs(p.g - c.g) < 8 && std::abs(p.b - c.b) < 8;
    }
    bool black(int x, int y) const { return is(x, y, SDL_Color{0, 0, 0, 255}); }

    std::shared_ptr<Rect> redRect(float x, float y, float w, float h) {
        auto r = std::make_shared<Rect>(w, h);
        r->x = x;
        r->y = y;
        r->fill = {1, 0, 0, 1};
        root->insert(r);
        return r;
    }

    std::shared_ptr<ImageSheet> sheet() {
        auto s = std::make_shared<ImageSheet>();
        s->path = "sheet.png";
        s->options.sheetContentWidth = 8;
        s->options.sheetContentHeight = 8;
        SheetFrame f;
        f.width = f.height = 4;
        f.sourceX = 6;
        f.sourceY = 2;
        f.sourceWidth = 20;
        f.sourceHeight = 10;
        s->options.frames.push_back(f);
        return s;
    }

    test::TempDir dir;
    std::unique_ptr<OffscreenTarget> target;
    std::unique_ptr<Renderer> renderer;
    GroupPtr root;
};

} // namespace

TEST_F(RenderFixture, ARectangleFillsExactlyItsPlace) {
    redRect(50, 30, 20, 10);  // x 40..60, y 25..35
    draw();
    EXPECT_TRUE(is(50, 30, kRed));
    EXPECT_TRUE(is(40, 25, kRed));
    EXPECT_TRUE(is(59, 34, kRed));
    EXPECT_TRUE(black(39, 30));
    EXPECT_TRUE(black(60, 30));
    EXPECT_TRUE(black(50, 24));
    EXPECT_TRUE(black(50, 35));
}

TEST_F(RenderFixture, WhatIsUnseenDrawsNothing) {
    struct Case {
        const char* what;
        bool visible;
        float alpha;
        float parentAlpha;
        int expectRed;
    } cases[] = {
        {"shown", true, 1, 1, 255},
        {"alpha 0", true, 0, 1, 0},
        {"hidden", false, 1, 1, 0},
        {"in a transparent group", true, 1, 0, 0},
        {"half alpha over black", true, 0.5f, 1, 128},
        {"half alpha in a half-alpha group", true, 0.5f, 0.5f, 64},
    };
    for (const auto& c : cases) {
        root->removeAll();
        auto g = std::make_shared<Group>();
        g->alpha = c.parentAlpha;
        root->insert(g);
        auto r = std::make_shared<Rect>(20.f, 20.f);
        r->x = r->y = 50;
        r->fill = {1, 0, 0, 1};
        r->visible = c.visible;
        r->alpha = c.alpha;
        g->insert(r);
        draw();
        EXPECT_NEAR(at(50, 50).r, c.expectRed, 3) << c.what;
    }
}

TEST_F(RenderFixture, GroupTransformsMoveWhatTheyHold) {
    auto g = std::make_shared<Group>();
    g->x = 100;
    g->y = 50;
    g->rotation = 90;
    g->xScale = g->yScale = 2;
    root->insert(g);
    auto r = std::make_shared<Rect>(20.f, 4.f);
    r->x = 10;
    r->fill = {1, 0, 0, 1};
    g->insert(r);  // on screen: x 96..104, y 50..90
    draw();
    EXPECT_TRUE(is(100, 70, kRed));
    EXPECT_TRUE(is(97, 88, kRed));
    EXPECT_TRUE(black(110, 52));  // where it would lie unturned
    EXPECT_TRUE(black(106, 70));
}

// Pictures keep the size of the plain file; from 1.2 pixels per unit the "@2x" file is drawn.
TEST_F(RenderFixture, DoubleDensityPicturesReplacePlainOnesFromOnePointTwo) {
    struct Case {
        float ppu;
        const char* path;
        SDL_Color expected;
    } cases[] = {
        {1.0f, "pic.png", kRed},
        {1.19f, "pic.png", kRed},
        {1.2f, "pic.png", kBlue},
        {2.0f, "pic.png", kBlue},
        {2.0f, "only1x.png", kRed},  // no "@2x" file: the plain one
        {1.0f, "pic.png", kRed},     // and back
    };
    for (const auto& c : cases) {
        root->removeAll();
        renderer->setPixelsPerUnit(c.ppu);
        auto img = std::make_shared<Image>(c.path, 10.f, 10.f);
        img->x = 100;
        img->y = 50;
        root->insert(img);
        draw();
        EXPECT_TRUE(is(100, 50, c.expected)) << c.path << " at " << c.ppu;
        EXPECT_TRUE(is(96, 46, c.expected)) << c.path << " at " << c.ppu;
        EXPECT_TRUE(black(106, 50)) << c.path << " at " << c.ppu << ": keeps the plain size";
    }
}

// The software renderer copies rectangles of pictures itself; red and blue must
// still land where they were, whether the file has alpha or not, drawn as it is,
// scaled (stretched) or faded (blended).
TEST_F(RenderFixture, PicturesKeepTheirColoursWhateverTheirPixelLayout) {
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 10, 10, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(rgb, nullptr);
    SDL_FillRect(rgb, nullptr, SDL_MapRGB(rgb->format, 255, 0, 0));
    SDL_Rect q{0, 0, 5, 5};
    SDL_FillRect(rgb, &q, SDL_MapRGB(rgb->format, 0, 0, 255));
    ASSERT_EQ(IMG_SavePNG(rgb, (dir.path() / "rgb.png").string().c_str()), 0);
    SDL_FreeSurface(rgb);
    writePng(dir.path() / "rgba.png", 10, 10, kRed, kBlue);
    struct Case {
        float scale, alpha;
        SDL_Color field, corner;
    } cases[] = {
        {1, 1, kRed, kBlue},
        {2, 1, kRed, kBlue},
        {1, 0.5f, SDL_Color{128, 0, 0, 255}, SDL_Color{0, 0, 128, 255}},
        {2, 0.5f, SDL_Color{128, 0, 0, 255}, SDL_Color{0, 0, 128, 255}},
    };
    for (const char* path : {"rgb.png", "rgba.png"})
        for (const auto& c : cases) {
            root->removeAll();
            auto img = std::make_shared<Image>(path, 10.f, 10.f);
            img->x = 100;
            img->y = 50;
            img->xScale = img->yScale = c.scale;
            img->alpha = c.alpha;
            root->insert(img);
            draw();
            const int quarter = static_cast<int>(2.5f * c.scale);
            EXPECT_TRUE(is(100 + quarter, 50 + quarter, c.field)) << path << " x" << c.scale << " alpha " << c.alpha;
            EXPECT_TRUE(is(100 - quarter, 50 - quarter, c.corner)) << path << " x" << c.scale << " alpha " << c.alpha;
        }
}

TEST(TextureCache, DoubleDensityPaths) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"images/title/logo.png", "images/title/logo@2x.png"},
        {"logo.png", "logo@2x.png"},
        {"images/a.b/logo", "images/a.b/logo@2x"},
        {"images/logo.v2.png", "images/logo.v2@2x.png"},
        {"noext", "noext@2x"},
    };
    for (const auto& c : cases) EXPECT_EQ(doubleDensityPath(c.in), c.out) << c.in;
}

TEST_F(RenderFixture, ATrimmedSheetFrameLandsAtItsOffset) {
    for (float ppu : {1.0f, 1.5f}) {  // the "@2x" sheet is laid out in the same content pixels
        root->removeAll();
        renderer->setPixelsPerUnit(ppu);
        auto pic = std::make_shared<SheetImage>(sheet(), 1);
        pic->x = 50;
        pic->y = 50;
        root->insert(pic);
        draw();
        // Untrimmed 20 x 10 centred on (50, 50); the 4 x 4 pixels sit 6 in and 2 down: x 46..50, y 47..51.
        EXPECT_TRUE(is(47, 48, kGreen)) << ppu;
        EXPECT_TRUE(is(48, 49, kGreen)) << ppu;
        EXPECT_TRUE(black(44, 48)) << ppu;
        EXPECT_TRUE(black(51, 48)) << ppu;
        EXPECT_TRUE(black(48, 45)) << ppu;
        EXPECT_TRUE(black(48, 52)) << ppu;
        EXPECT_TRUE(black(42, 46)) << ppu << ": the untrimmed corner is empty";
    }
}

TEST_F(RenderFixture, SpritesDrawTheirCurrentFrame) {
    {
        // Frame 1 red, frame 2 blue.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
        SDL_Rect left{0, 0, 10, 10};
        SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
        IMG_SavePNG(s, (dir.path() / "strip.png").string().c_str());
        SDL_FreeSurface(s);
    }
    auto sprite = std::make_shared<Sprite>(makeStripSheet("strip.png", 20, 10, 10, 10, 2), std::vector<int>{1, 2},
                                           100.0, 0);
    sprite->x = 100;
    sprite->y = 50;
    root->insert(sprite);
    sprite->play(0);
    sprite->advance(50);
    draw();
    EXPECT_TRUE(is(100, 50, kRed));
    sprite->advance(150);
    draw();
    EXPECT_TRUE(is(100, 50, kBlue));
}

TEST_F(RenderFixture, AMissingPictureIsReportedOnceAndTheRestStillDraws) {
    auto img = std::make_shared<Image>("images/nope.png", 10.f, 10.f);
    img->x = 20;
    img->y = 20;
    root->insert(img);
    auto missingSheet = sheet();
    missingSheet->path = "images/nosheet.png";
    auto pic = std::make_shared<SheetImage>(missingSheet, 1);
    root->insert(pic);
    redRect(150, 50, 10, 10);
    ::testing::internal::CaptureStderr();
    draw();
    draw();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(black(20, 20));
    EXPECT_TRUE(is(150, 50, kRed));
    EXPECT_EQ(err, "render: no picture at images/nope.png\nrender: no picture at images/nosheet.png\n");
}

// Mesh data comes from files: bad indices lose their triangle, never the others.
TEST_F(RenderFixture, HostileMeshIndicesAreIgnored) {
    auto m = std::make_shared<Mesh>();
    m->x = 100;
    m->y = 50;
    m->fill = {0, 1, 0, 1};
    m->vertices = {-10, -10, 10, -10, 10, 10, -10, 10};
    m->uvs = {0, 0, 1, 0, 1, 1, 0, 1};
    m->indices = {0, 1, 99, 0, 1, 2, -1, 2, 3, 0, 2, 3, 2};  // a bad index, a negative one, a loose one
    root->insert(m);
    draw();
    EXPECT_TRUE(is(105, 45, kGreen));  // in triangle 0, 1, 2
    EXPECT_TRUE(is(95, 55, kGreen));   // in triangle 0, 2, 3
    EXPECT_TRUE(black(115, 50));

    // Uvs are for textures: a plain mesh needs none.
    m->uvs.clear();
    m->indices = {0, 1, 2, 0, 2, 3};
    draw();
    EXPECT_TRUE(is(95, 55, kGreen));

    // Fewer uvs than vertices: only the triangles the uvs cover.
    m->path = "pic.png";
    m->fill = {1, 1, 1, 1};
    m->uvs = {0, 0, 1, 0, 1, 1};
    draw();
    EXPECT_TRUE(is(105, 45, kRed));
    EXPECT_TRUE(black(95, 55));

    // Non-finite or huge coordinates do not bring the frame down.
    m->path.clear();
    m->vertices = {std::numeric_limits<float>::quiet_NaN(), 0, 1e30f, -1e30f, 10, 10, 0, 5};
    m->uvs = {0, 0, 1, 0, 1, 1, 0, 1};
    draw();
    SUCCEED();
}

TEST_F(RenderFixture, TextDrawsInsideItsBounds) {
    auto fonts = std::make_shared<FontLibrary>();
    fonts->registerFont("bold", std::filesystem::path(KR_SOURCE_RESOURCES) / "fonts" / "DejaVuSans-Bold.ttf");
    renderer = std::make_unique<Renderer>(target->renderer(), dir.path(), fonts);
    auto t = std::make_shared<Text>(fonts, "bold", 24);
    t->setText("HELLO");
    t->x = 100;
    t->y = 50;
    root->insert(t);
    draw();
    const Bounds b = t->localBounds();
    int lit = 0, outside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            if (at(x, y).r < 128) continue;
            const bool in = x >= 100 + b.xMin - 1 && x <= 100 + b.xMax + 1 && y >= 50 + b.yMin - 1 &&
                            y <= 50 + b.yMax + 1;
            (in ? lit : outside)++;
        }
    EXPECT_GT(lit, 50);
    EXPECT_EQ(outside, 0);
    t->alpha = 0;
    draw();
    EXPECT_EQ(at(100, 50).r, 0);
}

// A counter leaves a raster behind at every value it passes; those go within
// about a second, while the value drawn keeps its own, and a text shown again
// after a pause draws the same pixels from a new raster.
TEST_F(RenderFixture, RastersOfTextsNoLongerDrawnGoWhileTheShownOnesStay) {
    auto fonts = std::make_shared<FontLibrary>();
    fonts->registerFont("bold", std::filesystem::path(KR_SOURCE_RESOURCES) / "fonts" / "DejaVuSans-Bold.ttf");
    renderer = std::make_unique<Renderer>(target->renderer(), dir.path(), fonts);
    auto t = std::make_shared<Text>(fonts, "bold", 24);
    t->x = 100;
    t->y = 50;
    root->insert(t);
    t->setText("0");
    draw();
    const size_t one = renderer->heldBytes();
    ASSERT_GT(one, 0u);
    auto pixels = [&] {
        std::vector<Rgb> v;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) v.push_back(at(x, y));
        return v;
    };
    const auto firstShown = pixels();
    for (int v = 1; v <= 9; ++v) {
        t->setText(std::to_string(v));
        draw();
    }
    EXPECT_GT(renderer->heldBytes(), 5 * one);
    t->setText("0");
    const unsigned enough = Renderer::kIdleTextFrames + Renderer::kTextSweepEveryFrames + 1;
    for (unsigned i = 0; i < enough; ++i) draw();
    EXPECT_EQ(renderer->heldBytes(), one);
    EXPECT_EQ(pixels(), firstShown);

    // Hidden for a while, it lets go; shown again it draws exactly as before.
    t->visible = false;
    for (unsigned i = 0; i < enough; ++i) draw();
    EXPECT_EQ(renderer->heldBytes(), 0u);
    t->visible = true;
    draw();
    EXPECT_EQ(renderer->heldBytes(), one);
    EXPECT_EQ(pixels(), firstShown);
}

// Rastered at its on-screen size, a line may come out wider than it was laid out at its own
// size; it is drawn whole, at every alignment, not cut at its last letter.
TEST_F(RenderFixture, TextAtAnyScaleKeepsItsLastLetter) {
    auto fonts = std::make_shared<FontLibrary>();
    fonts->registerFont("oswald", std::filesystem::path(KR_SOURCE_RESOURCES) / "fonts" / "Oswald-Bold.ttf");
    target = OffscreenTarget::create(900, 120);
    renderer = std::make_unique<Renderer>(target->renderer(), dir.path(), fonts);
    const std::string line = "No Internet Connection";
    // Columns with ink, left to right.
    auto inkSpan = [](SDL_Surface* s, auto alphaAt) {
        int lo = s->w, hi = -1;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                if (alphaAt(x, y) > 96) lo = std::min(lo, x), hi = std::max(hi, x);
        return hi - lo + 1;
    };
    for (const float scale : {1.0f, 1.334f, 1.5f, 0.75f}) {
        for (const TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << " align " << static_cast<int>(align));
            const int px = static_cast<int>(std::lround(38 * scale));
            SDL_Surface* ref = TTF_RenderUTF8_Blended(fonts->get("oswald", px), line.c_str(), {255, 255, 255, 255});
            ASSERT_NE(ref, nullptr);
            const int expected = inkSpan(ref, [ref](int x, int y) {
                Uint8 r, g, b, a;
                Uint32 v;
                std::memcpy(&v, static_cast<const Uint8*>(ref->pixels) + y * ref->pitch + x * 4, 4);
                SDL_GetRGBA(v, ref->format, &r, &g, &b, &a);
                return a;
            });
            SDL_FreeSurface(ref);
            root = std::make_shared<Group>();
            auto holder = std::make_shared<Group>();
            holder->x = 450;
            holder->y = 60;
            holder->xScale = holder->yScale = scale;
            root->insert(holder);
            auto t = std::make_shared<Text>(fonts, "oswald", 38.f, 0.f, align);
            t->setText(line);
            holder->insert(t);
            draw();
            const int drawn = inkSpan(target->surface(), [this](int x, int y) { return at(x, y).r; });
            // The raster is drawn at the text's exact scale; edges soften by a pixel.
            EXPECT_NEAR(drawn, expected * scale * 38 / static_cast<float>(px), 3);
        }
    }
}

// A clipped group draws its children only inside its rectangle, wherever the
// group stands and however it is turned.
TEST_F(RenderFixture, AClippedGroupDrawsOnlyInsideItsRectangle) {
    struct Probe {
        int x, y;
        bool red;
    };
    struct Case {
        const char* what;
        float rotation;
        std::vector<Probe> probes;
    } cases[] = {
        // The clip covers x 80..120, y 30..70; the rectangle x 50..150, y 25..75.
        {"upright", 0, {{81, 31, true}, {119, 69, true}, {78, 50, false}, {122, 50, false}, {100, 28, false}}},
        // Turned 45 degrees the clip is a diamond around (100, 50).
        {"turned", 45, {{100, 50, true}, {100, 27, true}, {125, 50, true}, {82, 32, false}, {118, 68, false}}},
    };
    for (const auto& c : cases) {
        root->removeAll();
        auto g = std::make_shared<Group>();
        g->x = 100;
        g->y = 50;
        g->rotation = c.rotation;
        g->clip = Bounds{-20, -20, 20, 20};
        root->insert(g);
        auto r = std::make_shared<Rect>(100, 50);
        r->fill = {1, 0, 0, 1};
        r->rotation = -c.rotation;  // stays upright on screen
        g->insert(r);
        draw();
        for (const auto& p : c.probes) EXPECT_EQ(is(p.x, p.y, kRed), p.red) << c.what << " at " << p.x << "," << p.y;
    }
}

// A picture cut by a clip keeps its texture where it was: the part that shows
// is the part that was there.
TEST_F(RenderFixture, AClippedPictureKeepsItsTextureInPlace) {
    writePng(dir.path() / "quarters.png", 40, 40, kBlue, kGreen);  // green top-left quarter
    auto g = std::make_shared<Group>();
    g->clip = Bounds{10, 0, 100, 100};  // cuts the picture's left quarter off
    root->insert(g);
    auto pic = std::make_shared<Image>("quarters.png", 40, 40);
    pic->anchorX = pic->anchorY = 0;
    g->insert(pic);
    draw();
    EXPECT_TRUE(black(5, 5));
    EXPECT_TRUE(is(15, 5, kGreen));
    EXPECT_TRUE(is(25, 5, kBlue));
    EXPECT_TRUE(is(15, 25, kBlue));
}

TEST_F(RenderFixture, NestedClipsShowOnlyWhereBothAllow) {
    auto outer = std::make_shared<Group>();
    outer->clip = Bounds{0, 0, 60, 100};
    root->insert(outer);
    auto inner = std::make_shared<Group>();
    inner->clip = Bounds{40, 0, 200, 100};
    outer->insert(inner);
    auto r = std::make_shared<Rect>(200, 100);
    r->anchorX = r->anchorY = 0;
    r->fill = {1, 0, 0, 1};
    inner->insert(r);
    draw();
    EXPECT_TRUE(black(35, 50));
    EXPECT_TRUE(is(45, 50, kRed));
    EXPECT_TRUE(is(58, 50, kRed));
    EXPECT_TRUE(black(65, 50));
    // A clip with no area hides everything in it.
    inner->clip = Bounds{40, 0, 40, 100};
    draw();
    EXPECT_TRUE(black(45, 50));
}

TEST(Coverage, ClippedAreaOfTrianglesAndQuads) {
    struct Case {
        const char* what;
        std::vector<SDL_FPoint> points;
        float expected;
    };
    const Case cases[] = {
        {"inside", {{10, 10}, {30, 10}, {30, 20}, {10, 20}}, 200},
        {"half out on the left", {{-10, 10}, {10, 10}, {10, 20}, {-10, 20}}, 100},
        {"over a corner", {{90, 40}, {110, 40}, {110, 60}, {90, 60}}, 100},
        {"wholly outside", {{300, 10}, {320, 10}, {320, 20}, {300, 20}}, 0},
        {"covering everything", {{-50, -50}, {250, -50}, {250, 150}, {-50, 150}}, 100 * 50},
        {"a triangle", {{0, 0}, {20, 0}, {0, 20}}, 200},
        {"a triangle clipped", {{-20, 0}, {20, 0}, {-20, 40}}, 200},
        {"too few points", {{0, 0}, {20, 0}}, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(clippedArea(c.points.data(), c.points.size(), 100, 50), c.expected, 0.01f) << c.what;
}

namespace {

// The offscreen surface's bytes, to compare two draws pixel for pixel.
std::vector<Uint8> pixelsOf(const OffscreenTarget& t) {
    SDL_Surface* s = t.surface();
    const auto* p = static_cast<const Uint8*>(s->pixels);
    return {p, p + static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h)};
}

} // namespace

// What the renderer leaves out (wholly outside, zero alpha, under a full
// opaque cover) and draws without blending (opaque pictures) changes no pixel.
TEST_F(RenderFixture, LeavingOutTheHiddenChangesNoPixel) {
    writePng(dir.path() / "opaque.png", 10, 10, kBlue, kGreen);
    writePng(dir.path() / "holed.png", 10, 10, kBlue, SDL_Color{0, 0, 0, 0});
    auto picture = [&](const char* path, float x, float y, float scale, float alpha) {
        auto img = std::make_shared<Image>(path, 10, 10);
        img->x = x;
        img->y = y;
        img->xScale = img->yScale = scale;
        img->alpha = alpha;
        root->insert(img);
        return img;
    };
    struct Scene {
        const char* what;
        std::function<void()> build;
    };
    const Scene scenes[] = {
        {"opaque pictures, plain, tinted and see-through",
         [&] {
             redRect(100, 50, 200, 100);
             picture("opaque.png", 60, 40, 3, 1);
             picture("opaque.png", 120, 60, 2.5f, 0.5f)->fill = {1, 0.5f, 0.2f, 1};
             picture("holed.png", 150, 40, 4, 1);
         }},
        {"a full opaque cover hides what came before it",
         [&] {
             redRect(50, 50, 40, 40);
             picture("holed.png", 100, 50, 5, 1);
             picture("opaque.png", 100, 50, 30, 1);
             redRect(20, 20, 10, 10)->alpha = 0.5f;
         }},
        {"an almost clear cover still tints",
         [&] {
             redRect(50, 50, 40, 40);
             redRect(100, 50, 200, 100)->alpha = 0.01f;
         }},
        {"zero alpha, outside the window and a multiply at zero alpha",
         [&] {
             redRect(100, 50, 60, 60);
             redRect(100, 50, 200, 100)->alpha = 0.0001f;
             picture("opaque.png", 400, 50, 2, 1);
             picture("opaque.png", -100, -100, 2, 1);
             auto dark = redRect(80, 40, 30, 30);
             dark->fill = {0.5f, 0.5f, 0.5f, 0.0001f};
             dark->blend = BlendMode::Multiply;
         }},
    };
    for (const auto& s : scenes) {
        root->removeAll();
        s.build();
        renderer->setSkipHidden(false);
        draw();
        const auto everything = pixelsOf(*target);
        renderer->setSkipHidden(true);
        draw();
        EXPECT_EQ(pixelsOf(*target), everything) << s.what;
    }
}

// A 37 x 23 picture whose every pixel differs from its neighbours, with a
// clear left edge and every alpha in between, or without alpha.
void writeNoisyPng(const std::filesystem::path& path, bool alpha) {
    SDL_Surface* p =
        SDL_CreateRGBSurfaceWithFormat(0, 37, 23, alpha ? 32 : 24, alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(p, nullptr);
    for (int y = 0; y < p->h; ++y)
        for (int x = 0; x < p->w; ++x) {
            const Uint8 v[4] = {static_cast<Uint8>(x * 7 + y * 3), static_cast<Uint8>(x * y * 5 + 11),
                                static_cast<Uint8>(255 - x * 6), static_cast<Uint8>(x < 3 ? 0 : (x * 29 + y * 17) % 256)};
            std::memcpy(static_cast<Uint8*>(p->pixels) + y * p->pitch + x * (alpha ? 4 : 3), v, alpha ? 4 : 3);
        }
    ASSERT_EQ(IMG_SavePNG(p, path.string().c_str()), 0);
    SDL_FreeSurface(p);
}

// Pictures drawn through the renderer's own copies of rectangles come out byte
// for byte as SDL draws them: stretched down and up, at their own size, running
// off each edge, tinted, faded, added, multiplied, with and without alpha, and
// with turned pictures of the same texture drawn by SDL in between.
TEST_F(RenderFixture, ItsOwnPictureCopiesMatchSdlsPixelForPixel) {
    writeNoisyPng(dir.path() / "noisy.png", true);
    writeNoisyPng(dir.path() / "noisy-rgb.png", false);
    struct Case {
        const char* path;
        float x, y, scale, alpha, rotation;
        Color fill;
        BlendMode blend;
    };
    const Color white{1, 1, 1, 1}, tint{0.8f, 0.5f, 0.3f, 1};
    const std::vector<std::vector<Case>> scenes = {
        {{"noisy.png", 100, 50, 0.37f, 1, 0, white, BlendMode::Normal},
         {"noisy.png", 60, 40, 2.3f, 1, 0, white, BlendMode::Normal},
         {"noisy.png", 150, 60, 1, 1, 0, white, BlendMode::Normal}},
        {{"noisy.png", 5, 50, 3, 1, 0, tint, BlendMode::Normal},
         {"noisy.png", 195, 95, 2.7f, 0.6f, 0, white, BlendMode::Normal},
         {"noisy.png", 100, 2, 4.1f, 0.8f, 0, tint, BlendMode::Normal}},
        {{"noisy-rgb.png", 100, 50, 6, 1, 0, white, BlendMode::Normal},
         {"noisy-rgb.png", 30, 30, 1.6f, 1, 0, tint, BlendMode::Normal},
         {"noisy-rgb.png", 160, 70, 1.5f, 0.5f, 0, white, BlendMode::Normal},
         {"noisy.png", 100, 50, 2, 1, 0, tint, BlendMode::Add},
         {"noisy.png", 120, 40, 1.8f, 0.7f, 0, white, BlendMode::Multiply}},
        {{"noisy.png", 80, 50, 2, 1, 0, white, BlendMode::Normal},
         {"noisy.png", 100, 50, 2, 1, 30, white, BlendMode::Normal},
         {"noisy.png", 120, 50, 2, 1, 0, tint, BlendMode::Normal}},
    };
    for (size_t i = 0; i < scenes.size(); ++i) {
        root->removeAll();
        redRect(100, 50, 200, 100)->fill = {0.2f, 0.4f, 0.6f, 1};
        for (const auto& c : scenes[i]) {
            auto img = std::make_shared<Image>(c.path, 37.f, 23.f);
            img->x = c.x;
            img->y = c.y;
            img->xScale = img->yScale = c.scale;
            img->alpha = c.alpha;
            img->rotation = c.rotation;
            img->fill = c.fill;
            img->blend = c.blend;
            root->insert(img);
        }
        renderer->setSoftwareTarget(nullptr);
        draw();
        const auto bySdl = pixelsOf(*target);
        renderer->setSoftwareTarget(target->surface());
        draw();
        EXPECT_EQ(pixelsOf(*target), bySdl) << "scene " << i;
    }
}

// Untextured rectangles filled by the renderer itself come out byte for byte as
// SDL fills them, over a background of every colour and alpha: the game's
// full-window veil, each edge run off, fractional and sub-pixel sizes, every
// blend mode, strokes, and a turned rectangle that SDL draws in between.
TEST_F(RenderFixture, ItsOwnFillsMatchSdlsPixelForPixel) {
    writeNoisyPng(dir.path() / "noisy.png", true);
    struct Case {
        float x, y, w, h, rotation;
        Color fill;
        BlendMode blend;
        float stroke;
    };
    const Color veil{1, 1, 1, 219.f / 255}, half{0.3f, 0.5f, 0.8f, 0.5f}, solid{0.1f, 0.9f, 0.4f, 1};
    const std::vector<std::vector<Case>> scenes = {
        {{100, 50, 200, 100, 0, veil, BlendMode::Normal, 0}, {100, 50, 1000, 1000, 0, half, BlendMode::Normal, 0}},
        {{-3.5f, 50, 20, 30, 0, half, BlendMode::Normal, 0},
         {100, -4.3f, 31, 20, 0, solid, BlendMode::Normal, 0},
         {197.2f, 60, 12.6f, 41, 0, half, BlendMode::Normal, 0},
         {60, 98.9f, 51, 7, 0, veil, BlendMode::Normal, 0},
         {0.3f, 0.2f, 1.1f, 1.5f, 0, solid, BlendMode::Normal, 0}},
        {{40.6f, 30.4f, 0.4f, 30, 0, half, BlendMode::Normal, 0},
         {80.5f, 40.5f, 17.3f, 0.3f, 0, solid, BlendMode::Normal, 0},
         {120, 50, 30, 30, 0, half, BlendMode::Add, 0},
         {150, 50, 30, 30, 0, half, BlendMode::Multiply, 0},
         {60, 70, 40, 20, 0, half, BlendMode::Normal, 3}},
        {{50, 50, 40, 40, 0, half, BlendMode::Normal, 0},
         {70, 50, 40, 40, 25, solid, BlendMode::Normal, 0},
         {90, 50, 40, 40, 0, veil, BlendMode::Normal, 0}},
    };
    for (size_t i = 0; i < scenes.size(); ++i) {
        root->removeAll();
        auto back = std::make_shared<Image>("noisy.png", 37.f, 23.f);
        back->x = 100;
        back->y = 50;
        back->xScale = 200.f / 37;
        back->yScale = 100.f / 23;
        root->insert(back);
        for (const auto& c : scenes[i]) {
            auto r = std::make_shared<Rect>(c.w, c.h);
            r->x = c.x;
            r->y = c.y;
            r->rotation = c.rotation;
            r->fill = c.fill;
            r->blend = c.blend;
            r->strokeWidth = c.stroke;
            r->stroke = solid;
            root->insert(r);
        }
        auto frame = [&] {
            renderer->beginFrame(Color{0.1f, 0.2f, 0.3f, 0.5f});  // a see-through start, so alphas vary
            renderer->draw(*root);
            renderer->endFrame();
            return pixelsOf(*target);
        };
        renderer->setSoftwareTarget(nullptr);
        const auto bySdl = frame();
        renderer->setSoftwareTarget(target->surface());
        EXPECT_EQ(frame(), bySdl) << "scene " << i;
    }
}

TEST_F(RenderFixture, CountsTheDevicePixelsFilledAndSkipsWhatIsHidden) {
    writePng(dir.path() / "opaque.png", 10, 10, kBlue, kGreen);
    renderer->setCountPixels(true);
    redRect(50, 30, 20, 10);   // 200 pixels
    redRect(0, 50, 20, 10);    // half outside: 100
    redRect(500, 50, 20, 10);  // outside: nothing
    draw();
    EXPECT_NEAR(renderer->stats().pixels, 300, 0.5);
    EXPECT_EQ(renderer->stats().windowPixels, 200 * 100);
    EXPECT_EQ(renderer->stats().triangles, 4);

    // A full cover: only it is drawn.
    auto cover = std::make_shared<Image>("opaque.png", 10, 10);
    cover->x = 100;
    cover->y = 50;
    cover->xScale = cover->yScale = 25;
    root->insert(cover);
    draw();
    EXPECT_NEAR(renderer->stats().pixels, 200 * 100, 0.5);
    EXPECT_EQ(renderer->stats().triangles, 2);
}

TEST_F(RenderFixture, LearnsWhichPicturesAndSheetFramesAreOpaque) {
    writePng(dir.path() / "opaque.png", 10, 10, kBlue, kGreen);
    writePng(dir.path() / "holed.png", 10, 10, kBlue, SDL_Color{0, 0, 0, 0});
    // An 8 x 8 sheet: see-through top-left quarter, opaque elsewhere.
    writePng(dir.path() / "frames.png", 8, 8, kBlue, SDL_Color{0, 0, 0, 0});
    auto& tc = renderer->textures();
    EXPECT_TRUE(tc.get("opaque.png").opaque);
    EXPECT_FALSE(tc.get("holed.png").opaque);
    SheetOptions o;
    o.sheetContentWidth = o.sheetContentHeight = 8;
    using test::frameAt;
    o.frames = {frameAt(0, 0, 4, 4), frameAt(5, 5, 3, 3), frameAt(4, 4, 4, 4), frameAt(6, 0, 2, 8)};
    const auto& info = tc.get("frames.png", &o);
    // The second frame keeps a pixel of margin from the see-through quarter; the
    // third touches it and the fourth reaches down through opaque pixels only.
    EXPECT_EQ(info.frameOpaque, (std::vector<bool>{false, true, false, true}));
}

TEST_F(RenderFixture, PicturesLeftOutOfTheTreeForAWhileAreLetGoAndComeBackWhenDrawn) {
    writePng(dir.path() / "opaque.png", 10, 10, kBlue, kGreen);
    auto img = std::make_shared<Image>("opaque.png", 10, 10);
    img->x = 50;
    img->y = 50;
    root->insert(img);
    draw();
    const size_t held = renderer->textures().textureBytes();
    EXPECT_EQ(held, 10u * 10u * 4u);
    const unsigned idle = Renderer::kIdleTextureFrames + 2 * Renderer::kSweepEveryFrames;
    // Hidden but still in the tree: kept, so that showing it again never waits.
    img->visible = false;
    for (unsigned i = 0; i < idle; ++i) draw();
    EXPECT_EQ(renderer->textures().textureBytes(), held);
    root->remove(img);
    for (unsigned i = 0; i < idle; ++i) draw();
    EXPECT_EQ(renderer->textures().textureBytes(), 0u);
    img->visible = true;
    root->insert(img);
    draw();
    EXPECT_EQ(renderer->textures().textureBytes(), held);
    EXPECT_TRUE(is(50, 50, kBlue));
}
