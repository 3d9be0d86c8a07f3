/*
 * Cuts a textured quad into pieces that are opaque, clear or mixed, so that each can be drawn the
 * cheapest way. splitQuad cuts along every edge of the insides that crosses the quad, names each
 * cell by its centre and joins like neighbours within a row. An empty result means there was
 * nothing to split or the quad could not be split.
 */
#include "platform/render/quad_split.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace plat {
namespace {

// Bounds the fixed arrays of cuts: two quad edges and two for each inside, 18 at most. Insides
// past the eighth are ignored, so their area comes out mixed unless another inside covers it.
constexpr size_t kMaxInsides = 8;

// A cut across the quad: where it lies in texels, in the quad's units and in texture coordinates.
struct Cut {
    double texel;
    float at, uv;
};

using Cuts = std::array<Cut, 2 + 2 * kMaxInsides>;

// The quad's two edges and every inside's edge strictly between them, in order.
size_t cutsAlong(double t0, double t1, float a0, float a1, float uv0, float uv1, int size, std::span<const Inside> insides,
                 bool across, Cuts& out) {
    size_t n = 0;
    out[n++] = {t0, a0, uv0};
    out[n++] = {t1, a1, uv1};
    for (const Inside& in : insides)
        for (const int e : {across ? in.at.x0 : in.at.y0, across ? in.at.x1 : in.at.y1})
            if (e > t0 && e < t1) {
                // Texels 10 to 50 drawn from 100 to 180, cut at texel 20, give k 0.25 and position
                // 120. The texture coordinate comes from the texel itself, so it lands on the
                // texel's edge.
                const double k = (e - t0) / (t1 - t0);
                out[n++] = {static_cast<double>(e), static_cast<float>(a0 + (static_cast<double>(a1) - a0) * k),
                            static_cast<float>(static_cast<double>(e) / size)};
            }
    const auto end = out.begin() + static_cast<std::ptrdiff_t>(n);
    std::sort(out.begin(), end, [](const Cut& a, const Cut& b) { return a.texel < b.texel; });
    // Insides that share an edge give the same cut twice, which would make pieces of no width.
    return static_cast<size_t>(std::unique(out.begin(), end, [](const Cut& a, const Cut& b) { return a.texel == b.texel; }) -
                               out.begin());
}

} // namespace

void splitQuad(const TexturedQuad& q, int texW, int texH, std::span<const Inside> insides, std::vector<QuadPiece>& out) {
    out.clear();
    if (texW <= 0 || texH <= 0 || insides.empty()) return;
    // Written as a negation so that NaN is refused too, along with empty and mirrored quads.
    if (!(q.x1 > q.x0 && q.y1 > q.y0 && q.u1 > q.u0 && q.v1 > q.v0)) return;
    const double tx0 = static_cast<double>(q.u0) * texW, tx1 = static_cast<double>(q.u1) * texW;
    const double ty0 = static_cast<double>(q.v0) * texH, ty1 = static_cast<double>(q.v1) * texH;
    if (!(std::isfinite(tx0) && std::isfinite(tx1) && std::isfinite(ty0) && std::isfinite(ty1))) return;
    insides = insides.first(std::min(insides.size(), kMaxInsides));
    auto overlaps = [&](const Inside& in) {
        return in.at.x0 < tx1 && in.at.x1 > tx0 && in.at.y0 < ty1 && in.at.y1 > ty0 && in.at.area() > 0;
    };
    if (std::none_of(insides.begin(), insides.end(), overlaps)) return;

    Cuts xs, ys;
    const size_t nx = cutsAlong(tx0, tx1, q.x0, q.x1, q.u0, q.u1, texW, insides, true, xs);
    const size_t ny = cutsAlong(ty0, ty1, q.y0, q.y1, q.v0, q.v1, texH, insides, false, ys);
    auto kindAt = [&](size_t i, size_t j) {
        // Every inside's edge within the quad is a cut, so a cell lies wholly in or wholly out of
        // each inside and its centre speaks for all of it.
        const double tx = (xs[i].texel + xs[i + 1].texel) / 2, ty = (ys[j].texel + ys[j + 1].texel) / 2;
        for (const Inside& in : insides)
            if (tx > in.at.x0 && tx < in.at.x1 && ty > in.at.y0 && ty < in.at.y1) return in.clear ? PieceKind::Clear : PieceKind::Opaque;
        return PieceKind::Mixed;
    };
    for (size_t j = 0; j + 1 < ny; ++j) {
        size_t i = 0;
        while (i + 1 < nx) {
            const PieceKind kind = kindAt(i, j);
            // Joins cells along the row only; rows are never merged. Neighbouring pieces take
            // their common edge from the same cut, so no gap or overlap opens between them.
            size_t k = i + 1;
            while (k + 1 < nx && kindAt(k, j) == kind) ++k;
            out.push_back({{xs[i].at, ys[j].at, xs[k].at, ys[j + 1].at, xs[i].uv, ys[j].uv, xs[k].uv, ys[j + 1].uv}, kind});
            i = k;
        }
    }
}

} // namespace plat
