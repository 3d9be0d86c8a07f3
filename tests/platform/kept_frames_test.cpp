// Sheets held as the frames their pictures can show only: every frame draws
// the very pixels the whole sheet drew, however it is placed, while the
// texture holds a part of the sheet; a set that changes decodes on a worker
// while what is held stands in; bad tables and sets cost one line.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/shapes.h"
#include "platform/render/kept_layout.h"
#include "platform/render/renderer.h"
#include "platform/render/target.h"
#include "tests/support/harness.h"
#include "tests/support/draw_frame.h"

using namespace plat;

namespace {

// A 64 x 48 sheet (128 x 96 at @2x) whose every texel differs from its
// neighbours, in colour and in alpha, so that a texel read one off shows.
constexpr int kW = 64, kH = 48;
const std::vector<SheetFrame> kFrames = {
    {0, 0, 12, 10, 1, 2, 14, 13},    // at the sheet's corner
    {14, 3, 9, 13, 0, 0, 9, 13},
    {26, 1, 15, 11, 3, 1, 20, 14},
    {5, 20, 17, 14, 0, 0, 17, 14},
    {44, 30, 20, 18, 2, 0, 22, 18},  // at the far corner
    {30, 18, 10, 9, 0, 0, 10, 9},
};

// Texels that differ from their neighbours in colour and alpha, so that a
// texel read from the wrong place shows; alphaAt may then set a texel's alpha.
void paintNoise(SDL_Surface* s, const std::function<void(int x, int y, Uint8& alpha)>& alphaAt) {
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            const unsigned h = static_cast<unsigned>(x * 73856093u ^ y * 19349663u);
            p[0] = static_cast<Uint8>(h), p[1] = static_cast<Uint8>(h >> 8), p[2] = static_cast<Uint8>(x * 5 + y * 3);
            p[3] = static_cast<Uint8>(64 + (h >> 16) % 192);
            alphaAt(x, y, p[3]);
        }
}

void writeSheet(const std::filesystem::path& file, int scale, bool opaqueBlock) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW * scale, kH * scale, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    paintNoise(s, [&](int x, int y, Uint8& a) {
        // Frame 4 and the texel ring filtering reads around it: opaque.
        if (opaqueBlock && x >= 4 * scale && x < 23 * scale && y >= 19 * scale && y < 35 * scale) a = 255;
    });
    std::filesystem::create_directories(file.parent_path());
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0);
    SDL_FreeSurface(s);
}

ImageSheetPtr makeSheet(std::shared_ptr<FrameKeep> keep) {
    auto sheet = std::make_shared<ImageSheet>();
    sheet->path = "sheet.png";
    sheet->options.frames = kFrames;
    sheet->options.sheetContentWidth = kW;
    sheet->options.sheetContentHeight = kH;
    sheet->options.keep = std::move(keep);
    return sheet;
}

std::shared_ptr<FrameKeep> keepOf(std::vector<int> frames) {
    auto k = std::make_shared<FrameKeep>();
    k->set(std::move(frames));
    return k;
}

// A placement of one frame in a 160 x 120 window.
struct Placement {
    const char* what;
    float x, y, xScale, yScale, rotation;
    Color fill{1, 1, 1, 1};
    float alpha = 1;
    BlendMode blend = BlendMode::Normal;
};

class KeptFrames : public ::testing::Test {
protected:
    void SetUp() override {
        writeSheet(dir.path() / "sheet.png", 1, true);
        writeSheet(dir.path() / "sheet@2x.png", 2, true);
    }

    struct Drawn {
        std::vector<Uint32> pixels;
        size_t textureBytes = 0;
    };
    // A window and its renderer kept from one draw to the next.
    struct Canvas {
        std::unique_ptr<OffscreenTarget> target = OffscreenTarget::create(160, 120);
        std::unique_ptr<Renderer> renderer;
        explicit Canvas(const std::filesystem::path& root)
            : renderer(std::make_unique<Renderer>(target->renderer(), root, nullptr)) {}
    };

    // Draws frames of the sheet, each at the placement, in one window; density
    // 2 uses the "@2x" file, drawn at 2 window pixels a unit. ownCopies: the
    // renderer copies rectangles itself; else SDL draws everything.
    Drawn draw(const ImageSheetPtr& sheet, const std::vector<int>& frames, const Placement& at, int density,
               bool ownCopies, Canvas* kept = nullptr) {
        std::optional<Canvas> fresh;
        Canvas& canvas = kept ? *kept : fresh.emplace(dir.path());
        OffscreenTarget* target = canvas.target.get();
        Renderer* r = canvas.renderer.get();
        r->setPixelsPerUnit(static_cast<float>(density));
        r->setSoftwareTarget(ownCopies ? target->surface() : nullptr);
        auto root = std::make_shared<Group>();
        root->xScale = root->yScale = static_cast<float>(density);
        float dx = 0;
        for (int f : frames) {
            auto img = std::make_shared<SheetImage>(sheet, f);
            img->x = (at.x + dx) / static_cast<float>(density), img->y = at.y / static_cast<float>(density);
            img->xScale = at.xScale, img->yScale = at.yScale, img->rotation = at.rotation;
            img->fill = at.fill;
            img->alpha = at.alpha;
            img->blend = at.blend;
            root->insert(img);
            dx += 7;  // overlapping a little, in order
        }
        test::drawFrame(*r, *root, Color{0.2f, 0.3f, 0.1f, 1});
        Drawn d;
        SDL_Surface* s = target->surface();
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                d.pixels.push_back(*reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4));
        d.textureBytes = r->textures().textureBytes();
        r->setSoftwareTarget(nullptr);
        return d;
    }

    static size_t differing(const Drawn& a, const Drawn& b) {
        size_t n = a.pixels.size() == b.pixels.size() ? 0 : SIZE_MAX;
        for (size_t i = 0; n != SIZE_MAX && i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
        return n;
    }

    test::TempDir dir;
};

TEST_F(KeptFrames, DrawTheWholeSheetsPixelsWhereverTheyAreDrawn) {
    const Placement placements[] = {
        {"upright on whole pixels", 60, 50, 1, 1, 0},
        {"upright between pixels", 60.37f, 49.71f, 1, 1, 0},
        {"scaled up", 50.3f, 40.6f, 1.83f, 1.37f, 0},
        {"scaled down", 70.2f, 60.1f, 0.41f, 0.63f, 0},
        {"the rider's scale", 70.6f, 60.3f, 0.15f, 0.15f, 0},
        {"flipped across", 60.5f, 50.2f, -1, 1, 0},
        {"flipped down", 60.2f, 50.5f, 1, -1, 0},
        {"flipped and scaled", 60.4f, 50.3f, -1.3f, -0.7f, 0},
        {"turned a little", 70, 55, 1, 1, 17},
        {"turned 45", 70.3f, 55.6f, 1.2f, 1.2f, 45},
        {"turned 90", 70, 55, 1, 1, 90},
        {"turned 180", 70.5f, 55.5f, 1, 1, 180},
        {"turned 233", 70.1f, 55.8f, 0.7f, 0.9f, 233},
        {"turned 300, small", 70.4f, 55.3f, 0.3f, 0.3f, 300},
        {"tinted", 60.3f, 50.8f, 1, 1, 0, {1, 0.5f, 0.25f, 1}},
        {"faded", 60.3f, 50.8f, 1.1f, 1.1f, 0, {1, 1, 1, 1}, 0.6f},
        {"added", 60, 50, 1, 1, 0, {1, 1, 1, 1}, 0.8f, BlendMode::Add},
        {"multiplied", 60.2f, 50.4f, 1.4f, 1.4f, 12, {1, 1, 1, 1}, 1, BlendMode::Multiply},
        {"off the left edge", -6.3f, 50.2f, 1, 1, 0},
        {"off the right edge", 150.6f, 50.4f, 1.2f, 1.2f, 0},
        {"off the top", 60.2f, -5.7f, 1, 1, 0},
        {"off the bottom", 60.7f, 114.2f, 1.3f, 1.1f, 0},
        {"turned off the right edge", 152.3f, 60.2f, 1, 1, 33},
        {"turned off the top", 60.2f, -3.1f, 1, 1, 200},
        {"turned off the bottom", 60.2f, 117.1f, 1.1f, 1.1f, 71},
    };
    // The frames at the sheet's corners are kept too; the set leaves two out.
    const std::vector<int> kept = {1, 3, 4, 5};
    for (const int density : {1, 2})
        for (const bool ownCopies : {true, false})
            for (const auto& at : placements) {
                SCOPED_TRACE(std::string(at.what) + (density == 2 ? " @2x" : " 1x") + (ownCopies ? "" : ", SDL's copies"));
                const Drawn whole = draw(makeSheet(nullptr), kept, at, density, ownCopies);
                const Drawn part = draw(makeSheet(keepOf(kept)), kept, at, density, ownCopies);
                EXPECT_EQ(differing(whole, part), 0u);
                EXPECT_LT(part.textureBytes, whole.textureBytes);
            }
}

// Turned quads running off the window's left edge read a little outside the
// frame: the border kept around an inner frame holds what they read.
TEST_F(KeptFrames, TurnedOffTheLeftEdgeReadTheBorderAsTheSheet) {
    const Placement placements[] = {
        {"turned 20", -4.3f, 60.2f, 1, 1, 20},
        {"turned 160, scaled", -2.6f, 60.7f, 1.6f, 1.3f, 160},
    };
    for (const int density : {1, 2})
        for (const auto& at : placements) {
            SCOPED_TRACE(std::string(at.what) + (density == 2 ? " @2x" : " 1x"));
            const Drawn whole = draw(makeSheet(nullptr), {6}, at, density, true);
            const Drawn part = draw(makeSheet(keepOf({6})), {6}, at, density, true);
            EXPECT_EQ(differing(whole, part), 0u);
        }
}

TEST_F(KeptFrames, KeepEachFramesOpacityForDrawingUnblended) {
    // Frame 4 is opaque with the texels beside it; drawn over a clear window,
    // its pixels replace it only when drawn without blending, as from the whole.
    for (const int density : {1, 2}) {
        SCOPED_TRACE(density);
        const Placement at{"upright", 60, 50, 1, 1, 0};
        EXPECT_EQ(differing(draw(makeSheet(nullptr), {4, 2}, at, density, true),
                            draw(makeSheet(keepOf({2, 4})), {4, 2}, at, density, true)),
                  0u);
        auto target = OffscreenTarget::create(160, 120);
        Renderer r(target->renderer(), dir.path(), nullptr);
        r.setPixelsPerUnit(static_cast<float>(density));
        auto sheet = makeSheet(keepOf({2, 4}));
        for (int f : {2, 4}) {
            const SheetPick pick = r.textures().sheetFrame("sheet.png", sheet->options, f);
            ASSERT_NE(pick.kept, nullptr);
            ASSERT_GE(pick.info->frameOpaque.size(), 4u);
        }
        const SheetPick pick = r.textures().sheetFrame("sheet.png", sheet->options, 4);
        EXPECT_TRUE(pick.info->frameOpaque[3]);
        EXPECT_FALSE(pick.info->frameOpaque[1]);
    }
}

TEST_F(KeptFrames, ANewSetDecodesAheadWhileTheOldOneStandsInThenTheOldGoes) {
    Canvas canvas(dir.path());
    Renderer& r = *canvas.renderer;
    auto keep = keepOf({1, 2});
    auto sheet = makeSheet(keep);
    const Placement at{"upright", 60, 50, 1, 1, 0};
    unsigned frame = 0;
    auto drawAt = [&](const std::vector<int>& frames) {
        r.setAppFrame(++frame);
        return draw(sheet, frames, at, 1, true, &canvas);
    };
    const Drawn before = drawAt({1});
    const size_t oneSet = r.textures().textureBytes();
    keep->set({1, 3});
    // Frame 1 is held: it shows from the old set and the new one decodes on a worker.
    EXPECT_EQ(differing(drawAt({1}), before), 0u);
    // Frame 3 is held by nothing but the new set: its draw waits for it.
    const Drawn three = drawAt({3});
    EXPECT_EQ(differing(three, draw(makeSheet(nullptr), {3}, at, 1, true)), 0u);
    EXPECT_GT(r.textures().textureBytes(), oneSet);
    // The old set goes at the sweep after it has stood unused for a while.
    for (int i = 0; i < 2 * static_cast<int>(Renderer::kSweepEveryFrames) + 2; ++i) drawAt({3});
    size_t sets = 0;
    r.textures().forEach([&](const std::string& path, size_t) { sets += path == "sheet.png"; });
    EXPECT_EQ(sets, 1u);
    // The whole sheet was never loaded.
    EXPECT_LT(r.textures().textureBytes(), size_t{kW} * kH * 4);
}

TEST_F(KeptFrames, AScreenThatMayShowAnyFrameHoldsTheWholeSheetLoadedAhead) {
    Canvas canvas(dir.path());
    Renderer& r = *canvas.renderer;
    auto keep = keepOf({1, 2});
    auto sheet = makeSheet(keep);
    const Placement at{"upright", 60, 50, 1, 1, 0};
    (void)draw(sheet, {1}, at, 1, true, &canvas);
    keep->keepWhole();
    // The held set draws frame 1 while the whole sheet decodes.
    const SheetPick first = r.textures().sheetFrame("sheet.png", sheet->options, 1);
    EXPECT_NE(first.kept, nullptr);
    // A frame outside the set waits for the whole sheet, and then all come from it.
    const Drawn six = draw(sheet, {6, 1}, at, 1, true, &canvas);
    EXPECT_EQ(differing(six, draw(makeSheet(nullptr), {6, 1}, at, 1, true)), 0u);
    EXPECT_EQ(r.textures().sheetFrame("sheet.png", sheet->options, 1).kept, nullptr);
}

TEST_F(KeptFrames, BadTablesSetsAndFilesCostOneLineAndTheGameCarriesOn) {
    struct Case {
        const char* what;
        std::vector<SheetFrame> frames;  // empty: the fixture's
        std::vector<int> keep;
        std::vector<int> drawn;
        const char* damage;  // the file's new bytes, or nullptr
        size_t lines;
        const char* says;
        bool drawsAsWhole;  // the same pixels as the whole sheet; else nothing but the clear colour
    } cases[] = {
        {"frames the table lacks", {}, {1, 3, 40, -2}, {1, 3}, nullptr, 1, "not in its table", true},
        {"a frame past the picture's edge", {{0, 0, 12, 10, 0, 0, 12, 10}, {50, 40, 20, 10, 0, 0, 20, 10}}, {1, 2}, {1, 2},
         nullptr, 1, "reaches outside the picture", true},
        {"a frame at a huge place", {{0, 0, 12, 10, 0, 0, 12, 10}, {2000000000, 0, 20, 10, 0, 0, 20, 10}}, {1, 2}, {1},
         nullptr, 1, "reaches outside the picture", true},
        {"a frame drawn that is not kept", {}, {1, 3}, {1, 5}, nullptr, 1, "shows but is not kept", true},
        {"a damaged file", {}, {1, 3}, {1, 3}, "\x89PNG\r\n\x1a\nnot a picture at all", 1, "sheet.png", false},
        {"nothing kept but unknown frames", {}, {99}, {1}, nullptr, 1, "not in its table", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeSheet(dir.path() / "sheet.png", 1, true);
        if (c.damage) std::ofstream(dir.path() / "sheet.png", std::ios::binary | std::ios::trunc) << c.damage;
        auto sheet = std::const_pointer_cast<ImageSheet>(makeSheet(keepOf(c.keep)));
        auto whole = std::const_pointer_cast<ImageSheet>(makeSheet(nullptr));
        if (!c.frames.empty()) sheet->options.frames = whole->options.frames = c.frames;
        const Placement at{"upright", 40.3f, 50.6f, 1, 1, 0};
        testing::internal::CaptureStderr();
        const Drawn kept = draw(sheet, c.drawn, at, 1, true);
        const std::string err = testing::internal::GetCapturedStderr();
        size_t lines = 0;
        for (char ch : err) lines += ch == '\n';
        EXPECT_EQ(lines, c.lines) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        testing::internal::CaptureStderr();
        const Drawn plain = draw(whole, c.drawn, at, 1, true);
        (void)testing::internal::GetCapturedStderr();
        EXPECT_EQ(differing(kept, plain), 0u);
        if (!c.drawsAsWhole) {
            EXPECT_EQ(kept.textureBytes, 0u);
            for (Uint32 p : kept.pixels) ASSERT_EQ(p, kept.pixels[0]);
        }
    }
}

// Where pictures are drawn in opaque and clear pieces, kept frames are cut as
// the whole sheet's frames are, so that holding a sheet as its kept frames
// blends no more: each kept frame has the whole's insides, which lie on
// texels of the kept texture that are opaque, or clear, with every texel
// filtering reads around them, and a draw makes the same pieces. A 320 x 192
// sheet whose frames have an opaque core and a clear band inside a
// see-through rest that differs texel to texel.
TEST(KeptFramesInPieces, HaveTheWholeSheetsInsidesAndPieces) {
    const std::vector<SheetFrame> frames = {
        {0, 0, 128, 96, 0, 0, 128, 96},       // at the sheet's corner
        {140, 0, 120, 80, 4, 2, 128, 88},     // not kept
        {36, 100, 144, 92, 0, 0, 144, 92},    // on the bottom edge
        {192, 88, 128, 104, 0, 0, 128, 104},  // at the far corner
    };
    const std::vector<int> kept = {1, 3, 4};
    test::TempDir dir;
    for (const int scale : {1, 2}) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 320 * scale, 192 * scale, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        paintNoise(s, [&](int x, int y, Uint8& a) {
            const int ux = x / scale, uy = y / scale;
            for (const SheetFrame& f : frames) {
                if (ux >= f.x + 6 && ux < f.x + f.width - 6 && uy >= f.y + 5 && uy < f.y + f.height / 2) a = 255;
                if (ux >= f.x + 4 && ux < f.x + f.width - 4 && uy >= f.y + f.height / 2 + 3 && uy < f.y + f.height - 4) a = 0;
            }
        });
        ASSERT_EQ(IMG_SavePNG(s, (dir.path() / (scale == 2 ? "pieces@2x.png" : "pieces.png")).string().c_str()), 0);
        SDL_FreeSurface(s);
    }
    auto sheetWith = [&](std::shared_ptr<FrameKeep> keep) {
        auto sheet = std::make_shared<ImageSheet>();
        sheet->path = "pieces.png";
        sheet->options.frames = frames;
        sheet->options.sheetContentWidth = 320;
        sheet->options.sheetContentHeight = 192;
        sheet->options.keep = std::move(keep);
        return sheet;
    };
    // The frames' triangles sent in one window, drawn whole or in pieces.
    auto triangles = [&](const ImageSheetPtr& sheet, int density, bool cut, float x, float y) {
        auto target = OffscreenTarget::create(240, 160);
        Renderer r(target->renderer(), dir.path(), nullptr);
        r.setSplitInsides(cut);
        r.setPixelsPerUnit(static_cast<float>(density));
        auto root = std::make_shared<Group>();
        root->xScale = root->yScale = static_cast<float>(density);
        float dx = 0;
        for (int f : kept) {
            auto img = std::make_shared<SheetImage>(sheet, f);
            img->x = (x + dx) / static_cast<float>(density), img->y = y / static_cast<float>(density);
            root->insert(img);
            dx += 70;
        }
        test::drawFrame(r, *root);
        return r.stats().triangles;
    };
    for (const int density : {1, 2}) {
        SCOPED_TRACE(density == 2 ? "@2x" : "1x");
        auto target = OffscreenTarget::create(64, 64);
        Renderer wholeR(target->renderer(), dir.path(), nullptr), keptR(target->renderer(), dir.path(), nullptr);
        const auto whole = sheetWith(nullptr), part = sheetWith(keepOf(kept));
        for (Renderer* r : {&wholeR, &keptR}) {
            r->setSplitInsides(true);
            r->setPixelsPerUnit(static_cast<float>(density));
        }
        for (size_t i = 0; i < frames.size(); ++i) {
            const int frame = static_cast<int>(i + 1);
            SCOPED_TRACE(frame);
            const SheetPick w = wholeR.textures().sheetFrame("pieces.png", whole->options, frame);
            // The frame left out is asked of the set its neighbour comes from.
            const SheetPick k = keptR.textures().sheetFrame("pieces.png", part->options, frame == 2 ? 1 : frame);
            ASSERT_NE(w.info, nullptr);
            ASSERT_NE(k.kept, nullptr);
            const auto wholeInsides = w.info->insides.of(i);
            const auto keptInsides = k.info->insides.of(i);
            ASSERT_FALSE(wholeInsides.empty());
            if (frame == 2) {
                EXPECT_TRUE(keptInsides.empty());
                continue;
            }
            const SoftwarePicture* pic = keptR.textures().softwarePicture(k.info->texture);
            ASSERT_NE(pic, nullptr);
            ASSERT_EQ(keptInsides.size(), wholeInsides.size());
            bool opaqueSeen = false, clearSeen = false;
            for (size_t n = 0; n < keptInsides.size(); ++n) {
                const Inside& in = keptInsides[n];
                EXPECT_EQ(in.clear, wholeInsides[n].clear);
                EXPECT_EQ(in.at.area(), wholeInsides[n].at.area());
                (in.clear ? clearSeen : opaqueSeen) = true;
                // Every texel of it and its ring in the kept texture (cut to the
                // texture, where the edge texel repeats) is of its kind.
                size_t wrong = 0;
                for (int y = std::max(0, in.at.y0 - 1); y < std::min(pic->h, in.at.y1 + 1); ++y)
                    for (int x = std::max(0, in.at.x0 - 1); x < std::min(pic->w, in.at.x1 + 1); ++x)
                        wrong += pic->pixels[y * pic->pitch + x * 4 + 3] != (in.clear ? 0 : 255);
                EXPECT_EQ(wrong, 0u) << (in.clear ? "clear" : "opaque") << " inside " << n;
            }
            EXPECT_TRUE(opaqueSeen && clearSeen);
        }
        const struct {
            const char* what;
            float x, y;
        } places[] = {{"on whole pixels", 60, 50}, {"between pixels", 60.37f, 49.71f}, {"off the left and top edges", 10.4f, 8.3f},
                      {"off the right and bottom edges", 200.6f, 140.2f}};
        for (const auto& at : places) {
            SCOPED_TRACE(at.what);
            const int cut = triangles(part, density, true, at.x, at.y);
            EXPECT_EQ(cut, triangles(whole, density, true, at.x, at.y));
            EXPECT_GT(cut, triangles(part, density, false, at.x, at.y));
        }
    }
}

// A frame's edges lo < hi in the sheet (size texels) and kept (keptSize texels,
// shifted): each truncates down to the same texel, and a mirrored copy, which
// takes its width as lo * size - (int)(hi * size) truncated towards zero, gets
// the same width.
void truncatesAsTheSheet(float lo, float hi, float size, float keptLo, float keptHi, float keptSize, int shift) {
    for (const auto& [whole, kept] : {std::pair{lo, keptLo}, std::pair{hi, keptHi}}) {
        EXPECT_EQ(static_cast<int>(kept * keptSize) + shift, static_cast<int>(whole * size));
        const double exact = static_cast<double>(whole * size) - shift;
        if (std::floor(exact) == exact) {
            EXPECT_EQ(kept * keptSize, static_cast<float>(exact));
        } else {
            EXPECT_NE(kept * keptSize, std::floor(kept * keptSize));
        }
    }
    const int hiTexel = static_cast<int>(hi * size), keptHiTexel = static_cast<int>(keptHi * keptSize);
    EXPECT_EQ(static_cast<int>(keptLo * keptSize - static_cast<float>(keptHiTexel)),
              static_cast<int>(lo * size - static_cast<float>(hiTexel)));
}

// Where the shifted place has no float of its own, the coordinate still
// truncates both ways as the sheet's: the rider's board at @2x sits a hair
// below texel 240 of 3626, which no float near 622 can say.
TEST(KeptLayout, CoordinatesWithoutAnExactFloatTruncateAsTheSheets) {
    const struct {
        const char* what;
        float lo, hi;
        int size, shift, keptSize;
    } cases[] = {
        {"exact", 29.f / 1022, 56.f / 1022, 1022, 12, 200},
        {"a hair past a texel, moved far on", 240.f / 3626, 356.f / 3626, 3626, -382, 838},
        {"a hair past a texel, moved back", 240.f / 3626, 356.f / 3626, 3626, 200, 838},
        {"odd edges of a wide sheet", 1111.f / 2044, 1417.f / 2044, 2044, -1500, 3000},
        {"edges of a tall sheet", 3331.f / 3626, 3423.f / 3626, 3626, 2590, 840},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto lo = keptCoordinate(c.lo, c.size, c.shift, c.keptSize);
        const auto hi = keptCoordinate(c.hi, c.size, c.shift, c.keptSize);
        ASSERT_TRUE(lo && hi);
        truncatesAsTheSheet(c.lo, c.hi, static_cast<float>(c.size), *lo, *hi, static_cast<float>(c.keptSize), c.shift);
    }
}

// The rider's and the combo's sheets: any set of their frames lays out so that
// each frame draws texel for texel, at both densities.
TEST(KeptLayout, TheGamesSheetsLayOutTexelForTexel) {
    SheetOptions sheet;
    sheet.sheetContentWidth = 1022;
    sheet.sheetContentHeight = 1813;
    // Frames on every whole and odd place, as a packer may leave them.
    for (int y = 0; y + 40 <= 1813; y += 37)
        for (int x = 0; x + 30 <= 1022; x += 29) sheet.frames.push_back({x, y, 27 + x % 3, 35 + y % 5, 0, 0, 30, 40});
    for (const int scale : {1, 2}) {
        for (size_t step : {size_t{1}, size_t{7}, size_t{31}}) {
            std::vector<int> frames;
            for (size_t i = 0; i < sheet.frames.size(); i += step * 5 + 3) frames.push_back(static_cast<int>(i + 1));
            const auto l = layoutKeptFrames(sheet, 1022 * scale, 1813 * scale, frames, "test", nullptr);
            ASSERT_TRUE(l.has_value()) << scale << " " << step;
            for (int f : frames) {
                const auto& s = l->shifts[static_cast<size_t>(f - 1)];
                ASSERT_TRUE(s.kept);
                const FrameCoordinates c = frameCoordinates(sheet.frames[static_cast<size_t>(f - 1)], sheet);
                const float w = static_cast<float>(1022 * scale), h = static_cast<float>(1813 * scale);
                const float kw = static_cast<float>(l->width), kh = static_cast<float>(l->height);
                truncatesAsTheSheet(c.u0, c.u1, w, s.at.u0, s.at.u1, kw, s.dx);
                truncatesAsTheSheet(c.v0, c.v1, h, s.at.v0, s.at.v1, kh, s.dy);
            }
        }
    }
}

} // namespace
