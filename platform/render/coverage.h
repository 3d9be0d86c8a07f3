#pragma once
#include <SDL.h>

#include <cstddef>

namespace plat {

// Area, in pixels, of the part of a convex polygon that falls inside the
// w x h rectangle from the origin (what a rasteriser fills of it there).
float clippedArea(const SDL_FPoint* points, size_t n, float w, float h);

// Whether every pixel of the rectangle (x, y, w, h) of a decoded picture is
// fully opaque. A rectangle reaching outside the picture is not.
bool opaqueRect(SDL_Surface* picture, int x, int y, int w, int h);

} // namespace plat
