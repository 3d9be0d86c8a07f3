// Pictures drawn so small that they light no pixel: they are not drawn, and
// they do not count as using their picture, so a picture that lingers at a
// near-zero scale after its moment can be let go.
#pragma once
#include "platform/display/affine.h"

namespace plat {

// Whether the rectangle (x0, y0)-(x1, y1) under t lights no pixel of its target.
// exactCopies: the software renderer, which copies an upright quad into the
// pixels its truncated size gives, so one less than a pixel wide or high draws
// nothing; its turned or clipped quads are left to draw (SDL's triangles light
// pixels even far from their centres). Elsewhere (OpenGL) a quad lights no pixel
// when no pixel centre lies near its bounds.
bool lightsNoPixel(const Affine& t, float x0, float y0, float x1, float y1, bool exactCopies, bool clipped);

} // namespace plat
