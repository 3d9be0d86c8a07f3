#include "platform/render/coverage.h"

#include <cmath>

namespace plat {
namespace {

// Keeps the part of the polygon on the inside of one edge (Sutherland-Hodgman).
template <class Inside, class Cross>
size_t clipEdge(const SDL_FPoint* in, size_t n, SDL_FPoint* out, Inside inside, Cross cross) {
    size_t m = 0;
    for (size_t i = 0; i < n; ++i) {
        const SDL_FPoint& p = in[i];
        const SDL_FPoint& q = in[(i + 1) % n];
        const bool pin = inside(p), qin = inside(q);
        if (pin) out[m++] = p;
        if (pin != qin) out[m++] = cross(p, q);
    }
    return m;
}

} // namespace

float clippedArea(const SDL_FPoint* points, size_t n, float w, float h) {
    // Four edges add at most one corner each.
    constexpr size_t kMax = 16;
    if (n < 3 || n > kMax - 4) return 0;
    SDL_FPoint a[kMax], b[kMax];
    for (size_t i = 0; i < n; ++i) a[i] = points[i];
    auto atX = [](float x) {
        return [x](const SDL_FPoint& p, const SDL_FPoint& q) {
            const float t = (x - p.x) / (q.x - p.x);
            return SDL_FPoint{x, p.y + t * (q.y - p.y)};
        };
    };
    auto atY = [](float y) {
        return [y](const SDL_FPoint& p, const SDL_FPoint& q) {
            const float t = (y - p.y) / (q.y - p.y);
            return SDL_FPoint{p.x + t * (q.x - p.x), y};
        };
    };
    n = clipEdge(a, n, b, [](const SDL_FPoint& p) { return p.x >= 0; }, atX(0));
    n = clipEdge(b, n, a, [w](const SDL_FPoint& p) { return p.x <= w; }, atX(w));
    n = clipEdge(a, n, b, [](const SDL_FPoint& p) { return p.y >= 0; }, atY(0));
    n = clipEdge(b, n, a, [h](const SDL_FPoint& p) { return p.y <= h; }, atY(h));
    float twice = 0;
    for (size_t i = 0; i < n; ++i) {
        const SDL_FPoint& p = a[i];
        const SDL_FPoint& q = a[(i + 1) % n];
        twice += p.x * q.y - q.x * p.y;
    }
    return std::fabs(twice) / 2;
}

bool opaqueRect(SDL_Surface* picture, int x, int y, int w, int h) {
    if (!picture || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > picture->w || y + h > picture->h) return false;
    const SDL_PixelFormat* f = picture->format;
    Uint32 key = 0;
    if (SDL_GetColorKey(picture, &key) == 0) return false;
    if (!f->palette && f->Amask == 0) return true;
    if (f->BytesPerPixel != 4 || f->palette) {
        // Rare layouts: read them as RGBA once.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
        const bool opaque = rgba && opaqueRect(rgba, x, y, w, h);
        SDL_FreeSurface(rgba);
        return opaque;
    }
    if (SDL_MUSTLOCK(picture) && SDL_LockSurface(picture) != 0) return false;
    bool opaque = true;
    for (int j = y; opaque && j < y + h; ++j) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture->pixels) + j * picture->pitch);
        for (int i = x; i < x + w; ++i)
            if ((row[i] & f->Amask) != f->Amask) {
                opaque = false;
                break;
            }
    }
    if (SDL_MUSTLOCK(picture)) SDL_UnlockSurface(picture);
    return opaque;
}

} // namespace plat
