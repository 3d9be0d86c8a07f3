#include "platform/render/shown_parts.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat {

namespace {

// Further than the driver moves a corner when it snaps it to its sub-pixel grid.
constexpr float kSnap = 1.0f / 64;

// Six indices of four corners making an upright rectangle, as a quad is sent.
bool uprightQuad(std::span<const SDL_Vertex> v, std::span<const int> idx, size_t at, float& x0, float& y0, float& x1,
                 float& y1) {
    if (at + 6 > idx.size()) return false;
    const int b = idx[at];
    const int want[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
    for (size_t k = 0; k < 6; ++k)
        if (idx[at + k] != want[k]) return false;
    if (b < 0 || static_cast<size_t>(b) + 4 > v.size()) return false;
    const SDL_FPoint p0 = v[static_cast<size_t>(b)].position, p1 = v[static_cast<size_t>(b) + 1].position,
                     p2 = v[static_cast<size_t>(b) + 2].position, p3 = v[static_cast<size_t>(b) + 3].position;
    const bool rowsFirst = p0.y == p1.y && p1.x == p2.x && p2.y == p3.y && p3.x == p0.x;
    const bool colsFirst = p0.x == p1.x && p1.y == p2.y && p2.x == p3.x && p3.y == p0.y;
    if (!rowsFirst && !colsFirst) return false;
    x0 = std::min(p0.x, p2.x);
    x1 = std::max(p0.x, p2.x);
    y0 = std::min(p0.y, p2.y);
    y1 = std::max(p0.y, p2.y);
    return std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1);
}

// Pixels whose centres may lie within [lo, hi], and those that surely do, of 0..n.
void mayLight(float lo, float hi, int n, int& first, int& end) {
    first = static_cast<int>(std::clamp(std::ceil(lo - kSnap - 0.5f), 0.f, static_cast<float>(n)));
    end = static_cast<int>(std::clamp(std::floor(hi + kSnap - 0.5f) + 1, 0.f, static_cast<float>(n)));
}
void surelyLights(float lo, float hi, int n, int& first, int& end) {
    first = static_cast<int>(std::clamp(std::floor(lo + kSnap - 0.5f) + 1, 0.f, static_cast<float>(n)));
    end = static_cast<int>(std::clamp(std::ceil(hi - kSnap - 0.5f), 0.f, static_cast<float>(n)));
}

} // namespace

void ShownParts::begin(int w, int h) {
    w_ = std::max(0, w);
    h_ = std::max(0, h);
    covered_.assign(static_cast<size_t>(w_) * static_cast<size_t>(h_), 0);
}

PixelBox ShownParts::shownOf(float x0, float y0, float x1, float y1) const {
    if (!(x0 <= x1 && y0 <= y1)) return {};
    PixelBox may;
    mayLight(x0, x1, w_, may.x0, may.x1);
    mayLight(y0, y1, h_, may.y0, may.y1);
    if (may.empty()) return {};
    PixelBox shown{may.x1, may.y1, may.x0, may.y0};
    const auto n = static_cast<size_t>(may.x1 - may.x0);
    for (int y = may.y0; y < may.y1; ++y) {
        const unsigned char* row = covered_.data() + static_cast<size_t>(y) * static_cast<size_t>(w_) + may.x0;
        const auto* left = static_cast<const unsigned char*>(std::memchr(row, 0, n));
        if (!left) continue;
        const auto* right = static_cast<const unsigned char*>(memrchr(row, 0, n));
        shown.x0 = std::min(shown.x0, may.x0 + static_cast<int>(left - row));
        shown.x1 = std::max(shown.x1, may.x0 + static_cast<int>(right - row) + 1);
        shown.y0 = std::min(shown.y0, y);
        shown.y1 = y + 1;
    }
    return shown.empty() ? PixelBox{} : shown;
}

void ShownParts::cover(float x0, float y0, float x1, float y1) {
    PixelBox sure;
    surelyLights(x0, x1, w_, sure.x0, sure.x1);
    surelyLights(y0, y1, h_, sure.y0, sure.y1);
    if (sure.empty()) return;
    for (int y = sure.y0; y < sure.y1; ++y)
        std::memset(covered_.data() + static_cast<size_t>(y) * static_cast<size_t>(w_) + sure.x0, 1,
                    static_cast<size_t>(sure.x1 - sure.x0));
}

void ShownParts::plan(std::span<const BatchView> batches, int w, int h, std::vector<DrawPart>& out) {
    out.clear();
    indices_.clear();
    units_.clear();
    begin(w, h);
    auto judge = [&](size_t batch, size_t first, size_t count, float x0, float y0, float x1, float y1) {
        Unit u{batch, first, count, true, std::nullopt};
        const PixelBox shown = shownOf(x0, y0, x1, y1);
        PixelBox may;
        mayLight(x0, x1, w_, may.x0, may.x1);
        mayLight(y0, y1, h_, may.y0, may.y1);
        if (shown.empty()) u.drawn = may.empty();  // an empty box keeps what it is, for the driver to skip
        else if (may.area() - shown.area() >= kMinSparedPixels) u.scissor = shown;
        units_.push_back(u);
    };
    for (size_t b = batches.size(); b-- > 0;) {
        const BatchView& batch = batches[b];
        const auto& idx = batch.indices;
        // Walk the batch back in quads, and in runs of other triangles.
        size_t end = idx.size() - idx.size() % 3;
        while (end > 0) {
            float x0, y0, x1, y1;
            if (end >= 6 && uprightQuad(batch.vertices, idx, end - 6, x0, y0, x1, y1)) {
                judge(b, end - 6, 6, x0, y0, x1, y1);
                if (batch.opaque) cover(x0, y0, x1, y1);
                end -= 6;
                continue;
            }
            size_t start = end - 3;
            while (start >= 6 && !uprightQuad(batch.vertices, idx, start - 6, x0, y0, x1, y1)) start -= 3;
            if (start < 6) start = 0;
            float lx = INFINITY, ly = INFINITY, hx = -INFINITY, hy = -INFINITY;
            bool sane = true;
            for (size_t k = start; k < end; ++k) {
                const int v = idx[k];
                if (v < 0 || static_cast<size_t>(v) >= batch.vertices.size()) {
                    sane = false;
                    break;
                }
                const SDL_FPoint p = batch.vertices[static_cast<size_t>(v)].position;
                lx = std::min(lx, p.x);
                hx = std::max(hx, p.x);
                ly = std::min(ly, p.y);
                hy = std::max(hy, p.y);
            }
            if (sane && std::isfinite(lx) && std::isfinite(hx) && std::isfinite(ly) && std::isfinite(hy))
                judge(b, start, end - start, lx, ly, hx, hy);
            else
                units_.push_back({b, start, end - start, true, std::nullopt});  // the driver's to judge
            end = start;
        }
    }
    // Back in drawing order, drawn units of a batch that share a cut go in one part.
    for (size_t i = units_.size(); i-- > 0;) {
        const Unit& u = units_[i];
        if (!u.drawn) continue;
        if (out.empty() || out.back().batch != u.batch || out.back().scissor != u.scissor)
            out.push_back({u.batch, indices_.size(), 0, u.scissor});
        const auto& idx = batches[u.batch].indices;
        indices_.insert(indices_.end(), idx.begin() + static_cast<std::ptrdiff_t>(u.first),
                        idx.begin() + static_cast<std::ptrdiff_t>(u.first + u.count));
        out.back().count += u.count;
    }
}

} // namespace plat
