/*
 * Tells in advance whether a triangle would overflow SDL's 32-bit arithmetic, and cuts one that
 * would into smaller triangles. The test repeats the fixed-point steps in 64-bit integers and
 * compares the results with the range of int. The splitter runs that test on a piece, appends the
 * piece if it passes, and otherwise quarters it at its edge midpoints and tries again until its
 * budget of halvings is spent. Nothing is kept between calls.
 */
#include "platform/render/sdl_triangles.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace plat {

namespace {

bool fits(int64_t v) { return v >= INT_MIN && v <= INT_MAX; }

// SDL's float-to-int conversion, refused where it would be undefined.
bool toInt(float f, int64_t& out) {
    // The negated less-than refuses NaN too, since NaN compares false with everything.
    if (!(std::fabs(f) < 1.0e9f)) return false;
    out = static_cast<int>(f);
    return true;
}

struct P {
    int64_t x, y;
};

// Twice the signed area of a, b and (cx, cy): (0,0), (4,0), (0,4) give 4 * 4 - 0 = 16. Zero means
// the three lie on one line.
int64_t cross(const P& a, const P& b, int64_t cx, int64_t cy) { return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x); }

constexpr int kFixedBits = 1;  // SDL's FP_BITS
constexpr int kMostHalvings = 6;  // at most 4096 pieces

// The sums come out the same from either end, so pieces sharing an edge meet at the same new
// corner.
SDL_Vertex midway(const SDL_Vertex& p, const SDL_Vertex& q) {
    auto avg = [](Uint8 u, Uint8 v) { return static_cast<Uint8>((u + v) / 2); };
    SDL_Vertex m;
    m.position = {(p.position.x + q.position.x) * 0.5f, (p.position.y + q.position.y) * 0.5f};
    m.tex_coord = {(p.tex_coord.x + q.tex_coord.x) * 0.5f, (p.tex_coord.y + q.tex_coord.y) * 0.5f};
    m.color = {avg(p.color.r, q.color.r), avg(p.color.g, q.color.g), avg(p.color.b, q.color.b), avg(p.color.a, q.color.a)};
    return m;
}

void split(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, const SdlTriangleSpace& s, std::vector<SDL_Vertex>& out,
           int halvings) {
    // Tested before the budget is looked at, so pieces made by the last halving can still be kept.
    if (!overflowsSdlTriangle(a, b, c, s)) {
        out.insert(out.end(), {a, b, c});
        return;
    }
    if (halvings == 0) return;
    // Halving does not make a corner at infinity or far beyond any texture usable.
    for (const SDL_Vertex* v : {&a, &b, &c})
        for (float f : {v->position.x, v->position.y, v->tex_coord.x, v->tex_coord.y})
            if (!(std::fabs(f) < 1.0e7f)) return;
    const SDL_Vertex ab = midway(a, b), bc = midway(b, c), ca = midway(c, a);
    split(a, ab, ca, s, out, halvings - 1);
    split(ab, b, bc, s, out, halvings - 1);
    split(ca, bc, c, s, out, halvings - 1);
    split(ab, bc, ca, s, out, halvings - 1);
}

} // namespace

bool overflowsSdlTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, const SdlTriangleSpace& s) {
    const SDL_Vertex* v[3] = {&a, &b, &c};
    P src[3], dst[3];
    for (int i = 0; i < 3; ++i) {
        int64_t x = 0, y = 0;
        if (!toInt(v[i]->tex_coord.x * static_cast<float>(s.texW), src[i].x) ||
            !toInt(v[i]->tex_coord.y * static_cast<float>(s.texH), src[i].y) || !toInt(v[i]->position.x * s.scaleX, x) ||
            !toInt(v[i]->position.y * s.scaleY, y))
            return true;
        // The viewport is added after truncation: -0.5 with a viewport at 10 becomes 0 + 10, where
        // adding first would give 9.
        dst[i] = {(x + s.viewX) * (1 << kFixedBits), (y + s.viewY) * (1 << kFixedBits)};
    }
    const int64_t area = cross(dst[0], dst[1], dst[2].x, dst[2].y);
    if (area == 0) return false;  // SDL draws nothing of a flat triangle
    if (!fits(area)) return true;
    // The pixels it walks: the corners' bounds, within the surface.
    int64_t x0 = dst[0].x, x1 = dst[0].x, y0 = dst[0].y, y1 = dst[0].y;
    for (const P& p : dst) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    const int64_t left = std::max<int64_t>(x0 >> kFixedBits, 0), top = std::max<int64_t>(y0 >> kFixedBits, 0);
    const int64_t right = std::min<int64_t>((x0 >> kFixedBits) + ((x1 - x0) >> kFixedBits), s.outW);
    const int64_t bottom = std::min<int64_t>((y0 >> kFixedBits) + ((y1 - y0) >> kFixedBits), s.outH);
    if (right <= left || bottom <= top) return false;  // it walks no pixel
    // SDL pulls texel positions on the far edge of the corners' bounds in by one.
    int64_t maxX = src[0].x, minX = src[0].x, maxY = src[0].y, minY = src[0].y;
    for (const P& p : src) {
        maxX = std::max(maxX, p.x), minX = std::min(minX, p.x);
        maxY = std::max(maxY, p.y), minY = std::min(minY, p.y);
    }
    P s2 = src[2];
    if (maxX > minX && s2.x == maxX) --s2.x;
    if (maxY > minY && s2.y == maxY) --s2.y;
    const int64_t size = area < 0 ? -area : area;
    // A right triangle with legs of 100 pixels has area 200 * 200 = 40000 in fixed units; at texel
    // position 60000 the product is 2400000000, past INT_MAX.
    if (!fits(s2.x * size) || !fits(s2.y * size)) return true;
    // Its edge functions are linear, so they are largest at the walk's corners.
    for (int64_t px : {left, right - 1})
        for (int64_t py : {top, bottom - 1}) {
            // The middle of the pixel in fixed units: pixel 3 gives 7, which stands for 3.5.
            const int64_t fx = px * (1 << kFixedBits) + 1, fy = py * (1 << kFixedBits) + 1;
            if (!fits(cross(dst[1], dst[2], fx, fy)) || !fits(cross(dst[2], dst[0], fx, fy)) || !fits(cross(dst[0], dst[1], fx, fy)))
                return true;
        }
    return false;
}

// Appends to out without clearing it, so one vector can gather the pieces of several triangles.
void splitForSdl(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, const SdlTriangleSpace& s,
                 std::vector<SDL_Vertex>& out) {
    split(a, b, c, s, out, kMostHalvings);
}

} // namespace plat
