#include "platform/render/tiny_quad.h"

#include <algorithm>
#include <cmath>

namespace plat {

bool lightsNoPixel(const Affine& t, float x0, float y0, float x1, float y1, bool exactCopies, bool clipped) {
    const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        float x = 0, y = 0;
        t.apply(xs[i], ys[i], x, y);
        if (!std::isfinite(x) || !std::isfinite(y)) return false;  // left to the draw to judge
        minX = i ? std::min(minX, x) : x;
        maxX = i ? std::max(maxX, x) : x;
        minY = i ? std::min(minY, y) : y;
        maxY = i ? std::max(maxY, y) : y;
    }
    // The same corners and differences as the renderer's batch code, which
    // copies (int) of the device size.
    if (exactCopies) {
        if (clipped || t.b != 0 || t.c != 0) return false;  // SDL's triangles light pixels by rules of their own
        return maxX - minX < 1 || maxY - minY < 1;
    }
    // An OpenGL rasteriser lights the pixels whose centres fall inside; its snapping
    // to sub-pixel steps is allowed for with a margin.
    constexpr float kSnap = 1.f / 64;
    const auto noCentre = [](float lo, float hi) { return std::floor(hi + kSnap - 0.5f) < std::ceil(lo - kSnap - 0.5f); };
    return noCentre(minX, maxX) || noCentre(minY, maxY);
}

} // namespace plat
