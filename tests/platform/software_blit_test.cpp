#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <vector>

#include "platform/render/software_blit.h"

namespace {

using plat::SoftwareBlitter;
using plat::SoftwarePicture;

// Bytes that differ from their neighbours, every alpha among them.
std::vector<Uint8> noise(size_t n, unsigned seed) {
    std::vector<Uint8> v(n);
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        v[i] = static_cast<Uint8>(seed >> 16);
    }
    for (size_t i = 3; i < n; i += 32) v[i] = 0;     // some clear
    for (size_t i = 7; i < n; i += 24) v[i] = 255;   // some opaque
    return v;
}

// The four-at-a-time copies draw what the two-at-a-time ones draw (the renderer's
// tests hold those to SDL's own pixels): every blend, tinted and faded, copied at
// its own size and stretched both ways, on every start and width of a row; and
// so do copies whose rows are drawn in bands on several threads.
TEST(SoftwareBlitter, WideAndBandedCopiesDrawTheSamePixelsAsNarrowOnes) {
    if (!SoftwareBlitter::wideAvailable()) GTEST_SKIP() << "no AVX2 here";
    const int pw = 53, ph = 31;
    const auto picPixels = noise(static_cast<size_t>(pw) * ph * 4, 7);
    struct Case {
        SDL_Rect src, dst;
        SDL_Color mod;
        SDL_BlendMode blend;
        bool alpha;
    };
    const SDL_Color plain{255, 255, 255, 255}, tint{200, 130, 60, 255}, faded{255, 255, 255, 140};
    const std::vector<Case> cases = {
        {{0, 0, 53, 31}, {3, 2, 53, 31}, plain, SDL_BLENDMODE_BLEND, true},
        {{1, 2, 50, 20}, {-5, 7, 50, 20}, tint, SDL_BLENDMODE_BLEND, true},
        {{0, 0, 53, 31}, {10, -3, 53, 31}, faded, SDL_BLENDMODE_ADD, true},
        {{0, 0, 53, 31}, {60, 40, 53, 31}, tint, SDL_BLENDMODE_MOD, true},
        {{0, 0, 53, 31}, {1, 1, 53, 31}, tint, SDL_BLENDMODE_NONE, false},
        {{0, 0, 20, 31}, {-7, 0, 97, 60}, plain, SDL_BLENDMODE_BLEND, true},
        {{4, 3, 9, 11}, {5, 5, 91, 53}, tint, SDL_BLENDMODE_BLEND, true},
        {{0, 0, 53, 31}, {2, 9, 71, 18}, faded, SDL_BLENDMODE_ADD, true},
        {{0, 0, 30, 31}, {33, 4, 77, 69}, tint, SDL_BLENDMODE_MOD, true},
        {{0, 0, 53, 31}, {0, 0, 100, 62}, tint, SDL_BLENDMODE_NONE, false},
        {{0, 0, 53, 31}, {9, 9, 41, 25}, plain, SDL_BLENDMODE_BLEND, true},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        const Case& k = cases[c];
        const SoftwarePicture pic{picPixels.data(), pw * 4, pw, ph, k.alpha};
        // Widths of 1 to 8 shown pixels cover every tail after the groups of four.
        for (int cut = 0; cut < 8; ++cut) {
            SDL_Surface* narrowTarget = SDL_CreateRGBSurfaceWithFormat(0, 91 + cut, 64, 32, SDL_PIXELFORMAT_RGBA32);
            SDL_Surface* wideTarget = SDL_CreateRGBSurfaceWithFormat(0, 91 + cut, 64, 32, SDL_PIXELFORMAT_RGBA32);
            SDL_Surface* bandedTarget = SDL_CreateRGBSurfaceWithFormat(0, 91 + cut, 64, 32, SDL_PIXELFORMAT_RGBA32);
            ASSERT_TRUE(narrowTarget && wideTarget && bandedTarget);
            const auto back = noise(static_cast<size_t>(narrowTarget->pitch) * narrowTarget->h, 11 + static_cast<unsigned>(cut));
            std::memcpy(narrowTarget->pixels, back.data(), back.size());
            std::memcpy(wideTarget->pixels, back.data(), back.size());
            std::memcpy(bandedTarget->pixels, back.data(), back.size());
            SoftwareBlitter narrow(false), wide(true), banded(true);
            banded.bandFrom(0, 0);
            EXPECT_TRUE(narrow.copy(narrowTarget, pic, k.src, k.dst, k.mod, k.blend));
            EXPECT_TRUE(wide.copy(wideTarget, pic, k.src, k.dst, k.mod, k.blend));
            EXPECT_TRUE(banded.copy(bandedTarget, pic, k.src, k.dst, k.mod, k.blend));
            EXPECT_EQ(std::memcmp(narrowTarget->pixels, wideTarget->pixels, back.size()), 0)
                << "case " << c << ", target width " << 91 + cut;
            EXPECT_EQ(std::memcmp(narrowTarget->pixels, bandedTarget->pixels, back.size()), 0)
                << "case " << c << ", target width " << 91 + cut << ", in bands";
            SDL_FreeSurface(narrowTarget);
            SDL_FreeSurface(wideTarget);
            SDL_FreeSurface(bandedTarget);
        }
    }
}

} // namespace
