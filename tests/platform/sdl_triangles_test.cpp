// Triangles too big for the 32-bit arithmetic of SDL's software triangle blit
// are found exactly where it would overflow, and drawn as pieces that cover
// them with the picture's own pixels.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/render/sdl_triangles.h"
#include "platform/render/target.h"

using namespace plat;

namespace {

SDL_Vertex corner(float x, float y, float u, float v) { return SDL_Vertex{{x, y}, {255, 255, 255, 255}, {u, v}}; }

// At 4096 texels across, a u of 0.9 lies near texel 3686, large enough for a big triangle's area
// times that texel to pass the 32-bit limit.
constexpr int kTexW = 4096, kTexH = 4;

// Gives the texture and output sizes that the overflow check works from. The drawing test below
// creates its target and texture with these same sizes, so what is predicted here applies to what
// SDL really draws.
SdlTriangleSpace space() {
    SdlTriangleSpace s;
    s.texW = kTexW, s.texH = kTexH;
    s.outW = 1024, s.outH = 768;
    return s;
}

} // namespace

// In the second row the doubled area is 900 * 700 - 100 * 100 = 620000, and times texel 3686 that
// is about 2.29 billion, over the signed limit of 2147483647. The first row reaches only 2400 *
// 3686, so it fits although its texel is just as far in.
TEST(SdlTriangles, OverflowIsFoundWhereSdlMultipliesTheThirdCornersTexelByTheArea) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        SDL_Vertex a, b, c;
        bool overflows;
    } cases[] = {
        {"small, far into the sheet", corner(10, 10, 0.7f, 0), corner(60, 20, 0.75f, 0), corner(20, 60, 0.9f, 1), false},
        {"big, third corner far into the sheet", corner(0, 0, 0.1f, 0), corner(900, 100, 0.2f, 0), corner(100, 700, 0.9f, 1), true},
        {"big, third corner at the sheet's origin", corner(0, 0, 0.9f, 0), corner(900, 100, 0.8f, 0), corner(100, 700, 0, 0), false},
        {"big, off the surface", corner(2000, 0, 0.1f, 0), corner(2900, 100, 0.2f, 0), corner(2100, 700, 0.9f, 1), false},
        {"flat", corner(0, 0, 0.9f, 0), corner(900, 0, 0.9f, 0), corner(400, 0, 0.9f, 1), false},
        {"not a number", corner(nan, 0, 0, 0), corner(900, 0, 0, 0), corner(0, 700, 0.9f, 1), true},
        {"huge", corner(0, 0, 0, 0), corner(1e12f, 0, 0, 0), corner(0, 700, 0.9f, 1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(overflowsSdlTriangle(c.a, c.b, c.c, space()), c.overflows);
        std::vector<SDL_Vertex> pieces;
        splitForSdl(c.a, c.b, c.c, space(), pieces);
        // The assertion on the size must come first, because the checks after it index the vector.
        // Corner order matters too, since the third corner decides the overflow.
        if (!c.overflows) {
            // Left as it is, so that it draws exactly as before.
            ASSERT_EQ(pieces.size(), 3u);
            EXPECT_EQ(pieces[2].tex_coord.x, c.c.tex_coord.x);
            EXPECT_EQ(pieces[1].position.x, c.b.position.x);
        }
        // Writing the bound as i + 2 < size keeps an empty result from wrapping around, as size()
        // - 2 would on an unsigned value.
        for (size_t i = 0; i + 2 < pieces.size(); i += 3)
            EXPECT_FALSE(overflowsSdlTriangle(pieces[i], pieces[i + 1], pieces[i + 2], space()));
    }
    // Nothing usable is left of corners that are not numbers.
    std::vector<SDL_Vertex> pieces;
    // Index 5 is the "not a number" row, so this must follow if rows are added above it or moved.
    splitForSdl(cases[5].a, cases[5].b, cases[5].c, space(), pieces);
    EXPECT_TRUE(pieces.empty());
}

TEST(SdlTriangles, PiecesOfAnOverflowingTriangleCoverItWithThePicturesPixelsOnly) {
    auto target = OffscreenTarget::create(1024, 768);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* r = target->renderer();
    SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kTexW, kTexH);
    ASSERT_NE(tex, nullptr);
    // One colour fills the whole texture, so a drawn pixel of another colour shows that sampling
    // went wrong somewhere.
    std::vector<Uint32> fill(static_cast<size_t>(kTexW) * kTexH, 0xff3080c0u);
    SDL_UpdateTexture(tex, nullptr, fill.data(), kTexW * 4);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    // The doubled area is 980 * 730 - 110 * 70 = 707700, and the third corner's texel is about
    // 3891, giving roughly 2.75 billion.
    const SDL_Vertex a = corner(20, 10, 0.1f, 0), b = corner(1000, 120, 0.2f, 0), c = corner(90, 740, 0.95f, 0.9f);
    ASSERT_TRUE(overflowsSdlTriangle(a, b, c, space()));
    std::vector<SDL_Vertex> pieces;
    splitForSdl(a, b, c, space(), pieces);
    ASSERT_GT(pieces.size(), 3u);
    // With no index list, SDL takes the vertices three at a time, which is how the pieces are laid
    // out.
    ASSERT_EQ(SDL_RenderGeometry(r, tex, pieces.data(), static_cast<int>(pieces.size()), nullptr, 0), 0);
    SDL_Surface* out = target->surface();
    ASSERT_NE(out, nullptr);
    long lit = 0, foreign = 0;
    for (int y = 0; y < out->h; ++y)
        for (int x = 0; x < out->w; ++x) {
            Uint8 pr, pg, pb;
            // The pitch counts bytes, so it is divided by 4 to step through 32-bit pixels.
            SDL_GetRGB(static_cast<const Uint32*>(out->pixels)[y * out->pitch / 4 + x], out->format, &pr, &pg, &pb);
            if (pr == 0 && pg == 0 && pb == 0) continue;
            ++lit;
            foreign += !(pr == 0x30 && pg == 0x80 && pb == 0xc0);
        }
    // Half the cross product is the triangle's area, here 353850 pixels. The 1% margin below
    // allows for edge pixels, whose centres may fall on either side.
    const double area = std::fabs((b.position.x - a.position.x) * (c.position.y - a.position.y) -
                                  (b.position.y - a.position.y) * (c.position.x - a.position.x)) / 2;
    EXPECT_EQ(foreign, 0);
    EXPECT_NEAR(static_cast<double>(lit), area, area * 0.01);
    SDL_DestroyTexture(tex);
}
