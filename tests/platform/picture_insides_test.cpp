// The opaque and clear insides of pictures, the quads cut along them, and the
// pixels such cut quads draw: the same bytes as the whole quad.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/shapes.h"
#include "platform/render/opacity_tally.h"
#include "platform/render/picture_insides.h"
#include "platform/render/quad_split.h"
#include "platform/render/renderer.h"
#include "platform/render/target.h"
#include "tests/support/harness.h"
#include "tests/support/target_bytes.h"
#include "tests/support/draw_frame.h"

using namespace plat;

namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A picture drawn in characters, a row a string: '#' opaque, '.' clear, 'o' half
// see-through; each texel a different colour.
Surface picture(const std::vector<std::string>& rows) {
    const int h = static_cast<int>(rows.size()), w = h ? static_cast<int>(rows[0].size()) : 0;
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
            const Uint8 px[4] = {static_cast<Uint8>(x * 37 + y * 11), static_cast<Uint8>(x * y * 7 + 5), static_cast<Uint8>(255 - x * 9),
                                 static_cast<Uint8>(c == '#' ? 255 : c == '.' ? 0 : 128)};
            std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4, px, 4);
        }
    return s;
}

std::vector<std::string> filled(int w, int h, char c) { return std::vector<std::string>(static_cast<size_t>(h), std::string(static_cast<size_t>(w), c)); }

std::vector<std::string> with(std::vector<std::string> rows, int x, int y, char c) {
    rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = c;
    return rows;
}

// Every row of a picture, a band at a time, last band first: a tally takes them in any order.
void feed(InsideTally& tally, SDL_Surface* s, int bandRows = 3) {
    for (int first = (s->h - 1) / bandRows * bandRows; first >= 0; first -= bandRows)
        tally.addBand(first, std::min(bandRows, s->h - first), static_cast<const std::uint8_t*>(s->pixels) + first * s->pitch, s->pitch);
}

// The insides of one region, texel by texel unless a block is given.
std::vector<Inside> insidesOf(SDL_Surface* s, const TexelRect& region, int maxRects = 3, long long minArea = 1, int block = 1) {
    InsideTally tally(s->w, s->h, {region}, block);
    feed(tally, s);
    const PictureInsides all = tally.insides(maxRects, minArea);
    return {all.of(0).begin(), all.of(0).end()};
}

// Those of one kind.
std::vector<TexelRect> found(SDL_Surface* s, const TexelRect& region, bool clear, int maxRects = 3, long long minArea = 1,
                             int block = 1) {
    std::vector<TexelRect> out;
    for (const Inside& in : insidesOf(s, region, maxRects, minArea, block))
        if (in.clear == clear) out.push_back(in.at);
    return out;
}

TEST(PictureInsides, FindsTheOpaqueAndClearInsidesOfSmallPictures) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        TexelRect region;
        std::vector<TexelRect> opaque, clear;
    };
    const Case cases[] = {
        // Past the picture's edge a sampler repeats the edge texel: nothing is lost there.
        {"solid", filled(8, 8, '#'), {0, 0, 8, 8}, {{0, 0, 8, 8}}, {}},
        // Inside a sheet the neighbouring frame may be see-through: a texel is kept from each edge.
        {"solid frame inside a sheet", filled(8, 8, '#'), {2, 1, 6, 7}, {{3, 2, 5, 6}}, {}},
        // A clear texel spoils its 3 x 3 neighbourhood; the largest rectangles around it come first.
        {"see-through hole", with(filled(8, 8, '#'), 4, 4, '.'), {0, 0, 8, 8}, {{0, 0, 8, 3}, {0, 6, 8, 8}, {0, 3, 3, 6}}, {}},
        {"one clear texel at an edge", with(filled(8, 8, '#'), 0, 4, '.'), {0, 0, 8, 8}, {{2, 0, 8, 8}, {0, 0, 2, 3}, {0, 6, 2, 8}}, {}},
        {"half see-through texel", with(filled(6, 3, '#'), 5, 1, 'o'), {0, 0, 6, 3}, {{0, 0, 4, 3}}, {}},
        {"fully clear", filled(5, 4, '.'), {0, 0, 5, 4}, {}, {{0, 0, 5, 4}}},
        {"clear margin round an opaque block",
         {"..........", "..........", "..######..", "..######..", "..######..", ".........."},
         {0, 0, 10, 6},
         {{3, 3, 7, 4}},
         {{0, 0, 10, 1}, {0, 1, 1, 6}, {9, 1, 10, 6}}},
        {"1 x 1 opaque", {"#"}, {0, 0, 1, 1}, {{0, 0, 1, 1}}, {}},
        {"1 x 1 clear", {"."}, {0, 0, 1, 1}, {}, {{0, 0, 1, 1}}},
        {"all half see-through", filled(6, 6, 'o'), {0, 0, 6, 6}, {}, {}},
        // Regions reaching out of the picture are cut to it; empty and inside-out ones find nothing.
        {"region past every edge", filled(4, 4, '#'), {-100, -7, 1 << 30, 50}, {{0, 0, 4, 4}}, {}},
        {"region outside the picture", filled(4, 4, '#'), {10, 10, 20, 20}, {}, {}},
        {"empty region", filled(4, 4, '#'), {2, 2, 2, 4}, {}, {}},
        {"inside-out region", filled(4, 4, '#'), {3, 3, 1, 1}, {}, {}},
    };
    for (const auto& c : cases) {
        const Surface s = picture(c.rows);
        EXPECT_EQ(found(s.get(), c.region, false), c.opaque) << c.what;
        EXPECT_EQ(found(s.get(), c.region, true), c.clear) << c.what;
    }
}

TEST(PictureInsides, KeepsOnlyRectanglesLargeEnoughAndAsManyAsAsked) {
    const Surface s = picture(with(filled(8, 8, '#'), 4, 4, '.'));
    EXPECT_EQ(found(s.get(), {0, 0, 8, 8}, false, 1), (std::vector<TexelRect>{{0, 0, 8, 3}}));
    EXPECT_EQ(found(s.get(), {0, 0, 8, 8}, false, 3, 10), (std::vector<TexelRect>{{0, 0, 8, 3}, {0, 6, 8, 8}}));
    EXPECT_TRUE(found(s.get(), {0, 0, 8, 8}, false, 0).empty());
    // Opaque ones come first.
    const Surface half = picture({"##########..........", "##########..........", "##########..........", "##########.........."});
    EXPECT_EQ(insidesOf(half.get(), {0, 0, 20, 4}), (std::vector<Inside>{{{0, 0, 9, 4}, false}, {{11, 0, 20, 4}, true}}));
    // Without alpha a picture is opaque and drawn unblended whole: its spare byte is no alpha to look at.
    const Surface clearBytes = picture(filled(64, 64, '.'));
    for (const bool alpha : {true, false}) {
        OpacityTally tally(64, 64, alpha);
        tally.learnInsides(nullptr);
        tally.addBand(0, 64, static_cast<const std::uint8_t*>(clearBytes->pixels), clearBytes->pitch);
        EXPECT_EQ(tally.insides().rects.size(), alpha ? 1u : 0u);
    }
    // Rows outside the picture are left alone, and a picture of no texels has no insides.
    InsideTally none(0, 0, {{0, 0, 8, 8}});
    none.addBand(-5, 20, static_cast<const std::uint8_t*>(clearBytes->pixels), clearBytes->pitch);
    EXPECT_TRUE(none.insides().of(0).empty());
}

TEST(PictureInsides, BlocksOfTexelsQualifyOnlyWhole) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int block;
        std::vector<TexelRect> opaque;
    };
    const Case cases[] = {
        // The blocks round a clear texel's neighbourhood drop out whole.
        {"hole", with(filled(16, 16, '#'), 8, 8, '.'), 4, {{0, 0, 16, 4}, {0, 12, 16, 16}, {0, 4, 4, 12}}},
        // The last blocks of a region that is no multiple of the block are cut to it.
        {"partial blocks at the far edges", filled(10, 7, '#'), 4, {{0, 0, 10, 7}}},
        {"a block larger than the picture", filled(5, 5, '#'), 64, {{0, 0, 5, 5}}},
        {"a block of no texels is one texel", with(filled(8, 8, '#'), 4, 4, '.'), 0, {{0, 0, 8, 3}, {0, 6, 8, 8}, {0, 3, 3, 6}}},
    };
    for (const auto& c : cases) {
        const Surface s = picture(c.rows);
        EXPECT_EQ(found(s.get(), {0, 0, s->w, s->h}, false, 3, 1, c.block), c.opaque) << c.what;
    }
}

TEST(PictureInsides, SheetFramesAreSearchedInTheTexelsOfTheirDensity) {
    // A double-density sheet of two frames of 32 x 16 content units side by
    // side: the left one opaque, the right one clear but for one texel.
    std::vector<std::string> rows(32, std::string(64, '#') + std::string(64, '.'));
    rows[10][100] = '#';
    const Surface s = picture(rows);
    SheetOptions o;
    o.sheetContentWidth = 64;
    o.sheetContentHeight = 16;
    o.frames = {{0, 0, 32, 16, 0, 0, 32, 16}, {32, 0, 32, 16, 0, 0, 32, 16}, {0, 0, 0, 0, 0, 0, 0, 0},
                {-50, 9, 3, 1 << 20, 0, 0, 3, 1}};
    InsideTally tally = InsideTally::of(s->w, s->h, &o);
    feed(tally, s.get(), 5);
    const PictureInsides found = tally.insides();
    ASSERT_EQ(found.first.size(), 5u);
    auto insides = [&](size_t i) { return std::vector<Inside>(found.of(i).begin(), found.of(i).end()); };
    // Where a frame meets its neighbour a texel is kept from the edge, and
    // with it the block of 4 texels it falls in; the sheet's own edges need none.
    EXPECT_EQ(insides(0), (std::vector<Inside>{{{0, 0, 60, 32}, false}}));
    EXPECT_EQ(insides(1), (std::vector<Inside>{{{68, 12, 128, 32}, true}}));
    EXPECT_TRUE(insides(2).empty());  // an empty frame
    EXPECT_TRUE(insides(3).empty());  // a frame outside the sheet
    EXPECT_TRUE(insides(4).empty());  // past the last frame
}

// Where a piece's texture coordinate lands against the whole's own mapping.
double wholeU(const TexturedQuad& q, float x) { return q.u0 + (static_cast<double>(x) - q.x0) / (q.x1 - q.x0) * (q.u1 - q.u0); }
double wholeV(const TexturedQuad& q, float y) { return q.v0 + (static_cast<double>(y) - q.y0) / (q.y1 - q.y0) * (q.v1 - q.v0); }

TEST(QuadSplit, PiecesTileTheQuadAndKeepItsTextureMapping) {
    struct Case {
        const char* what;
        TexturedQuad q;
        int texW, texH;
        std::vector<Inside> insides;
        size_t pieces;
    };
    const Case cases[] = {
        {"a picture with an opaque middle", {-20, -10, 20, 10, 0, 0, 1, 1}, 40, 20, {{{5, 4, 35, 16}, false}}, 5},
        {"stretched and moved", {100, 7, 731, 40.5f, 0, 0, 1, 1}, 40, 20, {{{5, 4, 35, 16}, false}}, 5},
        {"opaque and clear side by side", {0, 0, 64, 32, 0, 0, 1, 1}, 64, 32,
         {{{0, 0, 30, 32}, true}, {{34, 2, 62, 30}, false}}, 8},
        // A frame of a sheet: only the insides within its texels cut it.
        {"a sheet frame", {-3, -3, 3, 3, 0.25f, 0.5f, 0.75f, 1}, 16, 8, {{{5, 5, 10, 7}, false}, {{0, 0, 3, 3}, false}}, 5},
        {"an inside reaching past the frame", {0, 0, 8, 8, 0.5f, 0, 1, 1}, 16, 8, {{{2, 0, 12, 8}, false}}, 2},
        {"covering it all", {0, 0, 8, 8, 0, 0, 1, 1}, 8, 8, {{{0, 0, 8, 8}, true}}, 1},
    };
    std::vector<QuadPiece> out;
    for (const auto& c : cases) {
        splitQuad(c.q, c.texW, c.texH, c.insides, out);
        EXPECT_EQ(out.size(), c.pieces) << c.what;
        double area = 0;
        for (size_t i = 0; i < out.size(); ++i) {
            const TexturedQuad& p = out[i].at;
            EXPECT_TRUE(p.x0 >= c.q.x0 && p.x1 <= c.q.x1 && p.y0 >= c.q.y0 && p.y1 <= c.q.y1) << c.what;
            area += (static_cast<double>(p.x1) - p.x0) * (static_cast<double>(p.y1) - p.y0);
            for (size_t k = 0; k < i; ++k) {
                const TexturedQuad& o = out[k].at;
                const bool apart = p.x1 <= o.x0 || o.x1 <= p.x0 || p.y1 <= o.y0 || o.y1 <= p.y0;
                EXPECT_TRUE(apart) << c.what << ": pieces " << k << " and " << i << " overlap";
            }
            for (const auto& [x, u] : {std::pair{p.x0, p.u0}, std::pair{p.x1, p.u1}}) EXPECT_NEAR(u, wholeU(c.q, x), 1e-6) << c.what;
            for (const auto& [y, v] : {std::pair{p.y0, p.v0}, std::pair{p.y1, p.v1}}) EXPECT_NEAR(v, wholeV(c.q, y), 1e-6) << c.what;
            // An opaque or clear piece shows texels of its inside only.
            if (out[i].kind == PieceKind::Mixed) continue;
            const double tx0 = p.u0 * c.texW, tx1 = p.u1 * c.texW, ty0 = p.v0 * c.texH, ty1 = p.v1 * c.texH;
            bool within = false;
            for (const Inside& in : c.insides)
                within |= in.clear == (out[i].kind == PieceKind::Clear) && tx0 >= in.at.x0 - 1e-4 && tx1 <= in.at.x1 + 1e-4 &&
                          ty0 >= in.at.y0 - 1e-4 && ty1 <= in.at.y1 + 1e-4;
            EXPECT_TRUE(within) << c.what << ": piece " << i;
        }
        EXPECT_NEAR(area, (static_cast<double>(c.q.x1) - c.q.x0) * (static_cast<double>(c.q.y1) - c.q.y0), 1e-3) << c.what;
    }
    // The quad's own edges keep its own coordinates exactly.
    splitQuad(cases[1].q, 40, 20, cases[1].insides, out);
    EXPECT_EQ(out.front().at.x0, cases[1].q.x0);
    EXPECT_EQ(out.front().at.u0, cases[1].q.u0);
    EXPECT_EQ(out.back().at.y1, cases[1].q.y1);
    EXPECT_EQ(out.back().at.v1, cases[1].q.v1);
}

TEST(QuadSplit, LeavesWholeWhatItCannotOrNeedNotCut) {
    const std::vector<Inside> inside{{{5, 4, 35, 16}, false}};
    const float nan = std::nanf("");
    const TexturedQuad cases[] = {
        {0, 0, 10, 10, 0.9f, 0.9f, 1, 1},  // shows texels no inside reaches
        {10, 0, 0, 10, 0, 0, 1, 1},        // inside out
        {0, 0, 0, 10, 0, 0, 1, 1},         // no width
        {0, 0, 10, 10, 1, 0, 0, 1},        // mirrored texture coordinates
        {0, 0, 10, 10, nan, 0, 1, 1},
        {nan, 0, 10, 10, 0, 0, 1, 1},
    };
    std::vector<QuadPiece> out{{}};
    for (const auto& q : cases) {
        splitQuad(q, 40, 20, inside, out);
        EXPECT_TRUE(out.empty());
    }
    splitQuad({0, 0, 10, 10, 0, 0, 1, 1}, 0, 20, inside, out);
    EXPECT_TRUE(out.empty());
    splitQuad({0, 0, 10, 10, 0, 0, 1, 1}, 40, 20, {}, out);
    EXPECT_TRUE(out.empty());
}

// A 160 x 120 picture: a clear margin, an opaque block, a half see-through
// band through it, and every texel of its own colour.
void writeFixture(const std::filesystem::path& file) {
    std::vector<std::string> rows(120, std::string(160, '.'));
    for (int y = 20; y < 100; ++y)
        for (int x = 16; x < 144; ++x) rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = y >= 50 && y < 54 ? 'o' : '#';
    const Surface s = picture(rows);
    ASSERT_EQ(IMG_SavePNG(s.get(), file.string().c_str()), 0);
}

// Cut quads draw the same bytes as whole ones, through SDL's own drawing and
// through the renderer's copies. The software renderer does not cut by
// default (a stretched piece would sample from its own edge there), so this
// holds it at one texel a pixel, where its arithmetic is exact either way; a
// windowed driver interpolates each pixel's sample from the corners given.
TEST(SplitDrawing, CutPicturesDrawTheBytesOfWholeOnes) {
    test::TempDir dir;
    writeFixture(dir.path() / "block.png");
    auto target = OffscreenTarget::create(240, 160);
    ASSERT_NE(target, nullptr);
    struct Case {
        const char* what;
        float x, y, alpha, flip;
        Color fill;
        BlendMode blend;
        bool cut;
    };
    const Color white{1, 1, 1, 1}, tint{0.9f, 0.6f, 0.3f, 1};
    const Case cases[] = {
        {"plain", 120, 80, 1, 1, white, BlendMode::Normal, true},
        {"tinted", 120, 80, 1, 1, tint, BlendMode::Normal, true},
        {"faded: clear parts still left out", 120, 80, 0.6f, 1, white, BlendMode::Normal, true},
        {"added", 120, 80, 1, 1, tint, BlendMode::Add, true},
        {"mirrored: drawn whole", 120, 80, 1, -1, white, BlendMode::Normal, false},
        {"off the left and top edges", 30, 20, 1, 1, white, BlendMode::Normal, true},
        {"off the right and bottom edges", 220, 140, 1, 1, white, BlendMode::Normal, true},
    };
    for (const bool ownCopies : {false, true})
        for (const auto& c : cases) {
            std::vector<Uint8> drawn[2];
            int triangles[2] = {0, 0};
            for (const bool split : {false, true}) {
                Renderer renderer(target->renderer(), dir.path(), nullptr);
                renderer.setSplitInsides(split);
                renderer.setSoftwareTarget(ownCopies ? target->surface() : nullptr);
                auto root = std::make_shared<Group>();
                // A background of its own colour at every pixel, so that a pixel blended twice or left out shows.
                for (int i = 0; i < 4; ++i) {
                    auto band = std::make_shared<Rect>(240.f, 40.f);
                    band->x = 120;
                    band->y = 20 + 40.f * static_cast<float>(i);
                    band->fill = {0.2f * static_cast<float>(i), 0.5f, 1 - 0.2f * static_cast<float>(i), 1};
                    root->insert(band);
                }
                auto img = std::make_shared<Image>("block.png", 160.f, 120.f);
                img->x = c.x;
                img->y = c.y;
                img->xScale = c.flip;
                img->alpha = c.alpha;
                img->fill = c.fill;
                img->blend = c.blend;
                root->insert(img);
                test::drawFrame(renderer, *root);
                drawn[split] = test::bytesOf(*target);
                triangles[split] = renderer.stats().triangles;
            }
            EXPECT_EQ(drawn[1], drawn[0]) << c.what << (ownCopies ? ", own copies" : ", by SDL");
            EXPECT_EQ(triangles[1] > triangles[0], c.cut) << c.what;
        }
}

} // namespace
