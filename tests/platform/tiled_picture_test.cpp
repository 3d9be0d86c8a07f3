#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/shapes.h"
#include "platform/render/renderer.h"
#include "platform/render/software_blit.h"
#include "platform/render/target.h"
#include "platform/render/tiled_picture.h"
#include "tests/support/harness.h"
#include "tests/support/target_bytes.h"
#include "tests/support/draw_frame.h"

using namespace plat;

namespace {

constexpr int kT = TiledPicture::kTile;

// RGBA texels that differ from their neighbours, with every alpha, inside a
// frame round a wholly clear middle (as a curtain of drapes is); a clear
// corner tile; a tile clear in alpha but not in colour; and an opaque one of
// one colour. Rows pitch bytes apart, the padding filled too.
struct Fixture {
    int w, h, pitch;
    std::vector<Uint8> bytes;
    Fixture(int width, int height) : w(width), h(height), pitch(width * 4 + 12) {
        bytes.resize(static_cast<size_t>(pitch) * static_cast<size_t>(h));
        unsigned seed = static_cast<unsigned>(w * 131 + h);
        for (auto& b : bytes) {
            seed = seed * 1103515245u + 12345u;
            b = static_cast<Uint8>(seed >> 16);
        }
        auto fill = [&](int x0, int y0, int x1, int y1, Uint32 v) {
            for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
                for (int x = std::max(0, x0); x < std::min(w, x1); ++x) std::memcpy(texel(x, y), &v, 4);
        };
        fill(kT / 2 + 3, kT / 2 + 5, w - kT / 2 - 1, h - kT / 2 - 2, 0);  // the clear middle, off the tile grid
        fill(0, 0, kT, kT, 0);                                          // a clear corner
        fill(w - kT, h - kT, w, h, 0x00336699u);                        // clear, with a colour
        fill(kT, 0, 2 * kT, kT, 0xff204060u);                           // opaque, of one colour
    }
    Uint8* texel(int x, int y) { return bytes.data() + static_cast<ptrdiff_t>(y) * pitch + 4 * x; }
    SoftwarePicture whole() const { return {bytes.data(), pitch, w, h, true}; }
    std::unique_ptr<TiledPicture> tiled() const {
        auto t = std::make_unique<TiledPicture>(w, h);
        for (int y = 0; y < h; y += kT)
            EXPECT_TRUE(t->addBand(y, std::min(kT, h - y), bytes.data() + static_cast<ptrdiff_t>(y) * pitch, pitch));
        EXPECT_TRUE(t->complete());
        return t;
    }
};

std::vector<Uint32> rowOf(const Fixture& f, int y, int x0, int n) {
    std::vector<Uint32> out(static_cast<size_t>(n));
    std::memcpy(out.data(), f.bytes.data() + static_cast<ptrdiff_t>(y) * f.pitch + 4 * x0, static_cast<size_t>(n) * 4);
    return out;
}

// Every texel comes back as the picture holds it, whatever the picture's size
// against the tile grid, read row by row from any column or whole.
TEST(TiledPicture, HoldsEveryTexelAsThePictureHasIt) {
    const std::pair<int, int> sizes[] = {{32, 32}, {100, 70}, {31, 65}, {1, 40}, {130, 1}, {64, 96}, {97, 33}};
    for (const auto& [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const Fixture f(w, h);
        const auto t = f.tiled();
        for (int y = 0; y < h; ++y)
            for (const auto& [x0, n] : std::vector<std::pair<int, int>>{{0, w}, {w / 3, w - w / 3}, {w - 1, 1}, {w / 2, (w + 1) / 4}}) {
                if (n <= 0) continue;
                std::vector<Uint32> got(static_cast<size_t>(n));
                t->row(y, x0, n, got.data());
                ASSERT_EQ(got, rowOf(f, y, x0, n)) << "row " << y << " from " << x0;
            }
        std::vector<Uint8> copy(f.bytes.size(), 0xab);
        t->copyTo(copy.data(), f.pitch);
        for (int y = 0; y < h; ++y)
            ASSERT_EQ(std::memcmp(copy.data() + static_cast<ptrdiff_t>(y) * f.pitch, f.bytes.data() + static_cast<ptrdiff_t>(y) * f.pitch,
                                  static_cast<size_t>(w) * 4),
                      0)
                << "row " << y;
    }
}

TEST(TiledPicture, HoldsTilesOfOneColourAsThatColourAlone) {
    const Fixture f(8 * kT, 6 * kT);
    const auto t = f.tiled();
    // Wholly inside the clear middle 6 x 4 tiles; the clear corner, the
    // coloured clear corner and the opaque one.
    EXPECT_EQ(t->tileCount(), 48u);
    EXPECT_EQ(t->plainTiles(), 24u + 3u);
    EXPECT_EQ(t->clearTiles(), 24u + 2u);
    EXPECT_TRUE(t->worthHolding());
    EXPECT_LE(t->bytes(), (48u - 27u) * kT * kT * 4 + 48u * 16u);
    EXPECT_GE(t->bytes(), (48u - 27u) * kT * kT * 4);
    // Noise all over leaves nothing plain: not worth holding as tiles.
    Fixture busy(4 * kT, 4 * kT);
    for (int y = 0; y < busy.h; ++y)
        for (int x = 0; x < busy.w; ++x) busy.texel(x, y)[3] = static_cast<Uint8>(1 + (x * 7 + y) % 254);
    const auto b = busy.tiled();
    EXPECT_EQ(b->plainTiles(), 0u);
    EXPECT_FALSE(b->worthHolding());
}

// A band out of turn, of the wrong height, too narrow or missing is refused
// and changes nothing: the right bands still make the whole picture.
TEST(TiledPicture, RefusesBandsOutOfTurnAndKeepsWhatItHas) {
    const Fixture f(70, 70);
    const Uint8* px = f.bytes.data();
    auto band = [&](int y) { return px + static_cast<ptrdiff_t>(y) * f.pitch; };
    TiledPicture t(70, 70);
    struct Bad {
        const char* what;
        int first, rows;
        const Uint8* pixels;
        int pitch;
    } bad[] = {
        {"the second band first", kT, kT, band(kT), f.pitch},
        {"a band off the grid", 1, kT, band(1), f.pitch},
        {"too few rows", 0, kT - 1, band(0), f.pitch},
        {"too many rows", 0, kT + 1, band(0), f.pitch},
        {"no rows", 0, 0, band(0), f.pitch},
        {"no pixels", 0, kT, nullptr, f.pitch},
        {"rows shorter than the picture", 0, kT, band(0), 69 * 4},
    };
    for (const auto& b : bad) EXPECT_FALSE(t.addBand(b.first, b.rows, b.pixels, b.pitch)) << b.what;
    EXPECT_FALSE(t.complete());
    EXPECT_TRUE(t.addBand(0, kT, band(0), f.pitch));
    EXPECT_FALSE(t.addBand(0, kT, band(0), f.pitch)) << "a band again";
    EXPECT_TRUE(t.addBand(kT, kT, band(kT), f.pitch));
    EXPECT_FALSE(t.addBand(2 * kT, kT, band(2 * kT), f.pitch)) << "the last band is what is left";
    EXPECT_TRUE(t.addBand(2 * kT, 70 - 2 * kT, band(2 * kT), f.pitch));
    EXPECT_TRUE(t.complete());
    EXPECT_FALSE(t.addBand(3 * kT, 1, band(0), f.pitch)) << "past the end";
    std::vector<Uint8> copy(f.bytes.size());
    t.copyTo(copy.data(), f.pitch);
    for (int y = 0; y < 70; ++y) EXPECT_EQ(std::memcmp(copy.data() + y * f.pitch, band(y), 70 * 4), 0) << "row " << y;

    TiledPicture none(0, 5);
    EXPECT_FALSE(none.addBand(0, 5, band(0), f.pitch));
    EXPECT_FALSE(none.complete());
}

// The blits read a tiled picture to the same bytes as the whole one: at its
// own size and stretched both ways (the @2x pictures shrink to two thirds at
// 1366x768 and to 0.94 at 2560x1440), from any part of it, running off each
// edge of the target, tinted and faded, in every blend mode the blits take,
// with its rows drawn on one thread or in bands on several.
TEST(SoftwareBlitter, TiledPicturesDrawTheBytesOfWholeOnes) {
    const Fixture f(5 * kT + 7, 3 * kT + 9);
    const auto tiles = f.tiled();
    const SoftwarePicture whole = f.whole();
    const SoftwarePicture tiled{nullptr, 0, f.w, f.h, true, tiles.get()};
    struct Case {
        SDL_Rect src, dst;
        SDL_Color mod;
        SDL_BlendMode blend;
    };
    const SDL_Color plain{255, 255, 255, 255}, tint{200, 130, 60, 255}, faded{255, 255, 255, 140};
    const std::vector<Case> cases = {
        {{0, 0, f.w, f.h}, {3, 2, f.w, f.h}, plain, SDL_BLENDMODE_BLEND},
        {{5, 9, 120, 80}, {-17, -6, 120, 80}, tint, SDL_BLENDMODE_BLEND},
        {{0, 0, f.w, f.h}, {4, 1, f.w * 2 / 3, f.h * 2 / 3}, plain, SDL_BLENDMODE_BLEND},
        {{0, 0, f.w, f.h}, {-9, 5, f.w * 15 / 16, f.h * 15 / 16}, faded, SDL_BLENDMODE_BLEND},
        {{31, 30, 66, 40}, {10, 10, 106, 64}, tint, SDL_BLENDMODE_BLEND},
        {{0, 0, f.w, f.h}, {150, 90, f.w, f.h}, plain, SDL_BLENDMODE_BLEND},
        {{0, 0, f.w, f.h}, {2, 3, f.w / 4, f.h / 5}, plain, SDL_BLENDMODE_BLEND},
        {{0, 0, f.w, f.h}, {7, 7, f.w * 2 / 3, f.h * 2 / 3}, faded, SDL_BLENDMODE_ADD},
        {{0, 0, f.w, f.h}, {0, -20, f.w, f.h}, tint, SDL_BLENDMODE_MOD},
        {{0, 0, f.w, f.h}, {-3, 0, f.w * 4 / 3, f.h * 4 / 3}, plain, SDL_BLENDMODE_NONE},
        {{1, 1, 64, 64}, {20, 20, 64, 64}, tint, SDL_BLENDMODE_NONE},
    };
    for (int pass = 0; pass < 3; ++pass) {
        const bool wide = pass > 0, banded = pass == 2;
        if (wide && !SoftwareBlitter::wideAvailable()) continue;
        for (size_t c = 0; c < cases.size(); ++c) {
            const Case& k = cases[c];
            SDL_Surface* a = SDL_CreateRGBSurfaceWithFormat(0, 181, 117, 32, SDL_PIXELFORMAT_RGBA32);
            SDL_Surface* b = SDL_CreateRGBSurfaceWithFormat(0, 181, 117, 32, SDL_PIXELFORMAT_RGBA32);
            ASSERT_TRUE(a && b);
            for (int y = 0; y < a->h; ++y)
                for (int x = 0; x < a->w; ++x) {
                    const Uint32 v = static_cast<Uint32>(x * 2654435761u ^ y * 40503u);
                    std::memcpy(static_cast<Uint8*>(a->pixels) + y * a->pitch + 4 * x, &v, 4);
                    std::memcpy(static_cast<Uint8*>(b->pixels) + y * b->pitch + 4 * x, &v, 4);
                }
            SoftwareBlitter fromWhole(wide), fromTiles(wide);
            if (banded) fromTiles.bandFrom(0, 0);
            EXPECT_TRUE(fromWhole.copy(a, whole, k.src, k.dst, k.mod, k.blend));
            EXPECT_TRUE(fromTiles.copy(b, tiled, k.src, k.dst, k.mod, k.blend));
            EXPECT_EQ(std::memcmp(a->pixels, b->pixels, static_cast<size_t>(a->pitch) * a->h), 0)
                << "case " << c << (wide ? ", four at a time" : "") << (banded ? ", in bands" : "");
            SDL_FreeSurface(a);
            SDL_FreeSurface(b);
        }
    }
    // Tiles that do not make the picture they say they do are not read.
    TiledPicture half(f.w, f.h);
    half.addBand(0, kT, f.bytes.data(), f.pitch);
    SDL_Surface* t = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    SoftwareBlitter blit;
    EXPECT_FALSE(blit.copy(t, {nullptr, 0, f.w, f.h, true, &half}, {0, 0, 8, 8}, {0, 0, 8, 8}, plain, SDL_BLENDMODE_BLEND));
    EXPECT_FALSE(blit.copy(t, {nullptr, 0, f.w + 1, f.h, true, tiles.get()}, {0, 0, 8, 8}, {0, 0, 8, 8}, plain,
                           SDL_BLENDMODE_BLEND));
    SDL_FreeSurface(t);
}

void savePng(const Fixture& f, const std::filesystem::path& file) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Uint8*>(f.bytes.data()), f.w, f.h, 32, f.pitch,
                                                        SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0);
    SDL_FreeSurface(s);
}

// A large see-through picture through the renderer: held as its tiles, drawn
// by the blits and by SDL (which gets the whole, made from the tiles when a
// draw needs it, held in their place and tiled again when none has needed it
// for a while) to the bytes SDL draws from the whole picture.
class TiledPictures : public ::testing::Test {
protected:
    void SetUp() override {
        savePng(curtain, dir.path() / "curtain.png");
        target = OffscreenTarget::create(200, 100);
        ASSERT_NE(target, nullptr);
        renderer = std::make_unique<Renderer>(target->renderer(), dir.path(), nullptr);
        root = std::make_shared<Group>();
    }
    void draw() {
        test::drawFrame(*renderer, *root, Color{0.2f, 0.3f, 0.4f, 1});
    }
    std::vector<Uint8> drawn(bool bySdl) {
        renderer->setSoftwareTarget(bySdl ? nullptr : target->surface());
        draw();
        return test::bytesOf(*target);
    }
    std::shared_ptr<Image> picture(float x, float y, float scale, float rotation = 0, float alpha = 1,
                                   Color fill = {1, 1, 1, 1}, BlendMode blend = BlendMode::Normal) {
        auto img = std::make_shared<Image>("curtain.png", 100.f, 100.f);
        img->x = x;
        img->y = y;
        img->xScale = img->yScale = scale;
        img->rotation = rotation;
        img->alpha = alpha;
        img->fill = fill;
        img->blend = blend;
        root->insert(img);
        return img;
    }
    static constexpr size_t kWholeBytes = 16 * kT * 16 * kT * 4;
    Fixture curtain{16 * kT, 16 * kT};  // 1 MiB whole, most of it clear
    test::TempDir dir;
    std::unique_ptr<OffscreenTarget> target;
    std::unique_ptr<Renderer> renderer;
    GroupPtr root;
};

TEST_F(TiledPictures, DrawToTheBytesOfTheWholeAndMakeTheWholeOnlyForSdl) {
    const Color tint{0.8f, 0.5f, 0.3f, 1};
    struct Scene {
        const char* what;
        std::function<void()> build;
        bool sdlDraws;  // SDL must draw part of it itself: the whole is made
    } scenes[] = {
        {"shrunk as at 1366x768 and at 2560x1440",
         [&] {
             picture(60, 50, 0.667f);
             picture(150, 40, 0.9375f, 0, 1, tint);
         },
         false},
        {"at its own size and grown, off every edge",
         [&] {
             picture(5, 10, 1);
             picture(190, 90, 1.33f, 0, 0.6f);
         },
         false},
        {"faded, added and multiplied",
         [&] {
             picture(100, 50, 0.8f, 0, 0.5f, tint);
             picture(80, 40, 0.7f, 0, 0.8f, {1, 1, 1, 1}, BlendMode::Add);
             picture(120, 60, 0.6f, 0, 1, tint, BlendMode::Multiply);
         },
         false},
        {"turned between upright draws",
         [&] {
             picture(70, 50, 0.5f);
             picture(100, 50, 0.6f, 30);
             picture(130, 50, 0.5f, 0, 1, tint);
         },
         true},
    };
    for (const auto& s : scenes) {
        SCOPED_TRACE(s.what);
        renderer = std::make_unique<Renderer>(target->renderer(), dir.path(), nullptr);
        root->removeAll();
        s.build();
        const auto byBlits = drawn(false);
        auto& cache = renderer->textures();
        EXPECT_EQ(cache.wholesMadeFromTiles(), s.sdlDraws ? 1u : 0u);
        if (s.sdlDraws) EXPECT_EQ(cache.textureBytes(), kWholeBytes) << "held once, as the whole";
        else EXPECT_LT(cache.textureBytes(), kWholeBytes / 2);
        // SDL drawing everything from the whole gives the same bytes.
        EXPECT_EQ(drawn(true), byBlits);
        EXPECT_EQ(cache.wholesMadeFromTiles(), 1u);
        EXPECT_EQ(cache.textureBytes(), kWholeBytes);
        EXPECT_EQ(cache.decodes(), 1u);
    }
}

TEST_F(TiledPictures, TheWholeGoesWhenNoDrawOfSdlsWantsItAndComesBackTheSame) {
    picture(70, 50, 0.5f);
    auto turned = picture(100, 50, 0.6f, 30);
    const auto turnedFrame = drawn(false);
    auto& cache = renderer->textures();
    ASSERT_EQ(cache.wholesMadeFromTiles(), 1u);
    EXPECT_EQ(cache.textureBytes(), kWholeBytes);
    turned->rotation = 0;
    const auto upright = drawn(false);
    for (unsigned i = 0; i < 3 * Renderer::kSweepEveryFrames; ++i) ASSERT_EQ(drawn(false), upright) << "frame " << i;
    EXPECT_LT(cache.textureBytes(), kWholeBytes / 2) << "back to tiles";
    turned->rotation = 30;
    EXPECT_EQ(drawn(false), turnedFrame);
    EXPECT_EQ(cache.wholesMadeFromTiles(), 2u);
    EXPECT_EQ(cache.decodes(), 1u) << "made from the tiles, never decoded again";
}

// Decoded ahead on a worker, it is held as tiles once drawn, drawn without
// waiting, and to the bytes of one decoded when first drawn.
TEST_F(TiledPictures, ADecodeAheadBecomesTilesWithoutAWait) {
    picture(100, 50, 0.667f);
    const auto loadedWhenDrawn = drawn(false);
    renderer = std::make_unique<Renderer>(target->renderer(), dir.path(), nullptr);
    auto& cache = renderer->textures();
    // Brought back ahead, then drawn: the same bytes, no wait, held as tiles.
    auto decodeAheadAndDraw = [&](unsigned decodesSoFar) {
        renderer->prefetch(*root);
        for (int i = 0; i < 20000 && !cache.decodesDone(); ++i) SDL_Delay(1);
        EXPECT_EQ(drawn(false), loadedWhenDrawn);
        EXPECT_EQ(cache.decodesWaitedFor(), 0u);
        EXPECT_EQ(cache.decodes(), decodesSoFar);
        EXPECT_LT(cache.textureBytes(), kWholeBytes / 2);
    };
    decodeAheadAndDraw(1);
    EXPECT_EQ(cache.wholesMadeFromTiles(), 0u);

    // Let go and decoded ahead again, it goes straight into tiles on the worker.
    cache.letGoSoon("curtain.png");
    ASSERT_TRUE(cache.dropNow({"curtain.png"}));
    EXPECT_EQ(cache.textureBytes(), 0u);
    decodeAheadAndDraw(2);
}

} // namespace
