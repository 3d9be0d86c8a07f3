#pragma once
#include <SDL.h>

#include <vector>

namespace plat {

// Where SDL's software renderer puts a textured triangle: the texture's size,
// the renderer's scale and viewport, and the surface drawn on.
struct SdlTriangleSpace {
    int texW = 0, texH = 0;
    float scaleX = 1, scaleY = 1;
    int viewX = 0, viewY = 0;
    int outW = 0, outH = 0;
};

// SDL's software triangle blit (2.26) works in 32-bit ints: it multiplies a
// corner's texel position by the triangle's doubled area, so a big turned
// picture taken from far into a large sheet overflows there and SDL reads far
// outside the picture (a crash, or garbage on screen). True when this
// triangle would: non-finite or huge corners count too.
bool overflowsSdlTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, const SdlTriangleSpace& s);

// The triangle as a list of pieces, halved along its edges until each fits
// SDL's arithmetic; a piece that still does not after many halvings is left
// out (drawing nothing of it beats reading outside the picture).
void splitForSdl(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, const SdlTriangleSpace& s,
                 std::vector<SDL_Vertex>& out);

} // namespace plat
