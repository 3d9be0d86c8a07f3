/*
 * Finds which pixels of each draw stay visible under later opaque rectangles, then drops hidden
 * draws and cuts partly hidden ones to boxes. The planning walks the frame from its last draw to
 * its first, so the coverage map holds just what later draws hide when a draw is measured. A
 * coarser map of tiles, kept in step with the pixels, is what visible areas are grouped into boxes
 * from. A second pass restores drawing order and joins neighbours with equal cuts. The maps are
 * sized and cleared by begin, which has to run before anything is measured or covered.
 */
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
    // Two triangles sharing the diagonal from b to b + 2: for b = 4 the indices must be 4, 5, 6,
    // 4, 6, 7.
    const int want[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
    for (size_t k = 0; k < 6; ++k)
        if (idx[at + k] != want[k]) return false;
    if (b < 0 || static_cast<size_t>(b) + 4 > v.size()) return false;
    const SDL_FPoint p0 = v[static_cast<size_t>(b)].position, p1 = v[static_cast<size_t>(b) + 1].position,
                     p2 = v[static_cast<size_t>(b) + 2].position, p3 = v[static_cast<size_t>(b) + 3].position;
    // The corners go round the rectangle, setting off along a row or along a column. The equality
    // is exact, so a quad turned even slightly is handled as loose triangles.
    const bool rowsFirst = p0.y == p1.y && p1.x == p2.x && p2.y == p3.y && p3.x == p0.x;
    const bool colsFirst = p0.x == p1.x && p1.y == p2.y && p2.x == p3.x && p3.y == p0.y;
    if (!rowsFirst && !colsFirst) return false;
    // p0 and p2 are opposite corners, so their minimum and maximum give the bounds of a mirrored
    // quad as well.
    x0 = std::min(p0.x, p2.x);
    x1 = std::max(p0.x, p2.x);
    y0 = std::min(p0.y, p2.y);
    y1 = std::max(p0.y, p2.y);
    return std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1);
}

// Pixels whose centres may lie within [lo, hi], and those that surely do, of 0..n.
void mayLight(float lo, float hi, int n, int& first, int& end) {
    // Leans outwards, so a pixel in doubt counts as lit: lo = 10.5 gives ceil(9.98) = 10, while
    // surelyLights starts at 11. Clamping before the cast keeps far-off bounds within int.
    first = static_cast<int>(std::clamp(std::ceil(lo - kSnap - 0.5f), 0.f, static_cast<float>(n)));
    end = static_cast<int>(std::clamp(std::floor(hi + kSnap - 0.5f) + 1, 0.f, static_cast<float>(n)));
}
void surelyLights(float lo, float hi, int n, int& first, int& end) {
    // Leans inwards, so a pixel in doubt never counts as hiding what lies below. A sliver can give
    // end <= first, which callers see as an empty box.
    first = static_cast<int>(std::clamp(std::floor(lo + kSnap - 0.5f) + 1, 0.f, static_cast<float>(n)));
    end = static_cast<int>(std::clamp(std::ceil(hi - kSnap - 0.5f), 0.f, static_cast<float>(n)));
}

} // namespace

void ShownParts::begin(int w, int h) {
    w_ = std::max(0, w);
    h_ = std::max(0, h);
    covered_.assign(static_cast<size_t>(w_) * static_cast<size_t>(h_), 0);
    // Rounded up, so a partial tile at the edge gets an entry: a width of 20 gives 27 / 8 = 3
    // tiles, the last 4 pixels wide.
    tw_ = (w_ + kTile - 1) / kTile;
    th_ = (h_ + kTile - 1) / kTile;
    tiles_.assign(static_cast<size_t>(tw_) * static_cast<size_t>(th_), 0);
}

PixelBox ShownParts::shownOf(float x0, float y0, float x1, float y1) const {
    // Written as a negation so that NaN bounds give an empty box, as reversed ones do.
    if (!(x0 <= x1 && y0 <= y1)) return {};
    PixelBox may;
    mayLight(x0, x1, w_, may.x0, may.x1);
    mayLight(y0, y1, h_, may.y0, may.y1);
    if (may.empty()) return {};
    // Starts inside out, so the first uncovered pixel sets every side; if there is none, the box
    // stays empty.
    PixelBox shown{may.x1, may.y1, may.x0, may.y0};
    const auto n = static_cast<size_t>(may.x1 - may.x0);
    for (int y = may.y0; y < may.y1; ++y) {
        const unsigned char* row = covered_.data() + static_cast<size_t>(y) * static_cast<size_t>(w_) + may.x0;
        // A zero byte is an uncovered pixel. The first and last of the row are enough for an
        // outline, so covered pixels between them stay inside the box.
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

bool ShownParts::tileCovered(int tx, int ty) const {
    return tiles_[static_cast<size_t>(ty) * static_cast<size_t>(tw_) + static_cast<size_t>(tx)] != 0;
}

// Finds the cheapest set of boxes by dynamic programming: best_[k] is the least cost of boxing the
// first k runs, and from_[k] is the run its last box starts at, or -1 where run k - 1 shows
// nothing and is skipped. The caller fills the first n entries of lo_ and hi_ beforehand.
long ShownParts::group(int n, long span, std::vector<PixelBox>& out, bool columns, const PixelBox& shown) {
    // Line i runs along [a(i), b(i)) and shows [lo_[i], hi_[i]) across (empty:
    // nothing); neighbours showing the same go as one run, so a box's edges fall
    // only where what shows changes.
    const int first = columns ? shown.x0 : shown.y0, last = columns ? shown.x1 : shown.y1;
    const int tile0 = first / kTile;
    runs_.clear();
    for (int i = 0; i < n; ++i) {
        const int a = std::max(first, (tile0 + i) * kTile), b = std::min(last, (tile0 + i + 1) * kTile);
        const int lo = lo_[static_cast<size_t>(i)], hi = hi_[static_cast<size_t>(i)];
        if (!runs_.empty() && runs_.back().lo == lo && runs_.back().hi == hi) runs_.back().b = b;
        else runs_.push_back({a, b, lo, hi});
    }
    const size_t m = runs_.size();
    best_.assign(m + 1, 0);
    from_.assign(m + 1, 0);
    for (size_t k = 1; k <= m; ++k) {
        long best = -1;
        int from = -1;
        // A run that shows nothing costs nothing to skip. For any other, best stays at -1 until a
        // box holds it.
        if (runs_[k - 1].lo >= runs_[k - 1].hi) best = best_[k - 1];
        int mn = static_cast<int>(span), mx = 0;
        // The box reaches back one run at a time, so mn and mx only widen and need no rescan.
        for (size_t j = k; j-- > 0;) {
            if (runs_[j].lo < runs_[j].hi) {
                mn = std::min(mn, runs_[j].lo);
                mx = std::max(mx, runs_[j].hi);
            }
            if (mx <= mn) continue;
            // Two runs 80 wide showing [0, 100) and [100, 200) cost 160 * 200 + 2048 = 34048 as
            // one box and 2 * (8000 + 2048) = 20096 as two, so they part. At 8 wide it is 5248
            // against 5696, and they stay together.
            const long cost = best_[j] + static_cast<long>(runs_[k - 1].b - runs_[j].a) * (mx - mn) + kMinSparedPixels;
            if (best < 0 || cost < best) {
                best = cost;
                from = static_cast<int>(j);
            }
        }
        best_[k] = std::max(0L, best);
        from_[k] = from;
    }
    out.clear();
    // Only the starting run was stored, so each box's extent across is worked out again. Boxes
    // come out last first, hence the reversal below.
    for (size_t k = m; k > 0;) {
        const int j = from_[k];
        if (j < 0) {
            --k;
            continue;
        }
        int mn = static_cast<int>(span), mx = 0;
        for (size_t i = static_cast<size_t>(j); i < k; ++i)
            if (runs_[i].lo < runs_[i].hi) {
                mn = std::min(mn, runs_[i].lo);
                mx = std::max(mx, runs_[i].hi);
            }
        const int a = runs_[static_cast<size_t>(j)].a, b = runs_[k - 1].b;
        out.push_back(columns ? PixelBox{a, mn, b, mx} : PixelBox{mn, a, mx, b});
        k = static_cast<size_t>(j);
    }
    std::reverse(out.begin(), out.end());
    return best_[m];
}

void ShownParts::boxesOf(const PixelBox& shown, std::vector<PixelBox>& out) {
    out.clear();
    if (shown.empty()) return;
    // The whole box is the fallback, replaced only by a strictly cheaper layout.
    out.push_back(shown);
    if (shown.area() < 2 * kMinSparedPixels) return;
    const int tx0 = shown.x0 / kTile, tx1 = (shown.x1 - 1) / kTile + 1;
    const int ty0 = shown.y0 / kTile, ty1 = (shown.y1 - 1) / kTile + 1;
    // group charges for every box, the first included, so the single box has to carry the same
    // charge to compare fairly.
    long best = shown.area() + kMinSparedPixels;
    // Columns of tiles, each showing the rows from its first uncovered tile to its last.
    const int cols = tx1 - tx0, rows = ty1 - ty0;
    // Sized for the longer direction, since both passes below use the same arrays.
    lo_.assign(static_cast<size_t>(std::max(cols, rows)), 0);
    hi_.assign(lo_.size(), 0);
    for (int i = 0; i < cols; ++i) {
        int t = ty0;
        while (t < ty1 && tileCovered(tx0 + i, t)) ++t;
        int u = ty1;
        while (u > t && tileCovered(tx0 + i, u - 1)) --u;
        // Tiles may stick out past the box, so their edges are clipped to it. A line covered from
        // end to end gets lo = hi = 0, which group reads as showing nothing.
        lo_[static_cast<size_t>(i)] = t < u ? std::max(shown.y0, t * kTile) : 0;
        hi_[static_cast<size_t>(i)] = t < u ? std::min(shown.y1, u * kTile) : 0;
    }
    if (const long cost = group(cols, h_, columns_, true, shown); !columns_.empty() && cost < best) {
        best = cost;
        out.swap(columns_);
    }
    for (int i = 0; i < rows; ++i) {
        int t = tx0;
        while (t < tx1 && tileCovered(t, ty0 + i)) ++t;
        int u = tx1;
        while (u > t && tileCovered(u - 1, ty0 + i)) --u;
        lo_[static_cast<size_t>(i)] = t < u ? std::max(shown.x0, t * kTile) : 0;
        hi_[static_cast<size_t>(i)] = t < u ? std::min(shown.x1, u * kTile) : 0;
    }
    // Rows have to beat the cheaper of the single box and the columns, because best was lowered if
    // the columns won.
    if (const long cost = group(rows, w_, rows_, false, shown); !rows_.empty() && cost < best) out.swap(rows_);
}

void ShownParts::cover(float x0, float y0, float x1, float y1) {
    PixelBox sure;
    surelyLights(x0, x1, w_, sure.x0, sure.x1);
    surelyLights(y0, y1, h_, sure.y0, sure.y1);
    if (sure.empty()) return;
    for (int y = sure.y0; y < sure.y1; ++y)
        std::memset(covered_.data() + static_cast<size_t>(y) * static_cast<size_t>(w_) + sure.x0, 1,
                    static_cast<size_t>(sure.x1 - sure.x0));
    // Only tiles this rectangle touches can have become full.
    for (int ty = sure.y0 / kTile; ty <= (sure.y1 - 1) / kTile; ++ty)
        for (int tx = sure.x0 / kTile; tx <= (sure.x1 - 1) / kTile; ++tx) {
            unsigned char& tile = tiles_[static_cast<size_t>(ty) * static_cast<size_t>(tw_) + static_cast<size_t>(tx)];
            if (tile) continue;
            // Clipped to the frame, so a partial edge tile is full once the pixels it really has
            // are covered.
            const int px0 = tx * kTile, px1 = std::min(w_, px0 + kTile), py0 = ty * kTile, py1 = std::min(h_, py0 + kTile);
            // A tile wholly inside the rectangle needs no scan. Otherwise the pixels decide, so
            // two rectangles that each hide half a tile fill it together.
            bool all = true;
            if (px0 < sure.x0 || px1 > sure.x1 || py0 < sure.y0 || py1 > sure.y1)
                for (int y = py0; y < py1 && all; ++y)
                    all = !std::memchr(covered_.data() + static_cast<size_t>(y) * static_cast<size_t>(w_) + px0, 0,
                                       static_cast<size_t>(px1 - px0));
            tile = all ? 1 : 0;
        }
}

// The parts in out point into indices_, which the next call clears, so they hold until then.
void ShownParts::plan(std::span<const BatchView> batches, int w, int h, std::vector<DrawPart>& out) {
    out.clear();
    indices_.clear();
    units_.clear();
    boxes_.clear();
    leftOut_ = 0;
    begin(w, h);
    auto judge = [&](size_t batch, size_t first, size_t count, float x0, float y0, float x1, float y1) {
        Unit u{batch, first, count, true, boxes_.size(), 0};
        const PixelBox shown = shownOf(x0, y0, x1, y1);
        PixelBox may;
        mayLight(x0, x1, w_, may.x0, may.x1);
        mayLight(y0, y1, h_, may.y0, may.y1);
        if (shown.empty()) {
            u.drawn = may.empty();  // an empty box keeps what it is, for the driver to skip
        } else {
            boxesOf(shown, found_);
            long cost = 0;
            for (const PixelBox& b : found_) cost += b.area();
            // The first box is free, as the draw would be made anyway. If 10000 pixels may be lit
            // and two boxes hold 3000 each, cost is 6000 + 2048 = 8048; that spares 1952, under
            // the limit, and the draw stays whole.
            cost += kMinSparedPixels * static_cast<long>(found_.size() - 1);
            if (may.area() - cost >= kMinSparedPixels) {
                boxes_.insert(boxes_.end(), found_.begin(), found_.end());
                u.boxes = found_.size();
            }
        }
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
                // Must follow judge, or the quad would be hidden by itself. Loose triangles are
                // never added to the coverage, since their bounds reach past what they light.
                if (batch.opaque) cover(x0, y0, x1, y1);
                end -= 6;
                continue;
            }
            size_t start = end - 3;
            while (start >= 6 && !uprightQuad(batch.vertices, idx, start - 6, x0, y0, x1, y1)) start -= 3;
            // No quad fits into fewer than six indices, so a leftover triangle joins this run.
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
                units_.push_back({b, start, end - start, true, boxes_.size(), 0});  // the driver's to judge
            end = start;
        }
    }
    // Back in drawing order, drawn units of a batch that share a cut go in one
    // run of indices, drawn once whole or once in each of its boxes.
    auto sameCut = [&](const Unit& a, const Unit& b) {
        return a.batch == b.batch && a.boxes == b.boxes &&
               std::equal(boxes_.begin() + static_cast<std::ptrdiff_t>(a.box),
                          boxes_.begin() + static_cast<std::ptrdiff_t>(a.box + a.boxes),
                          boxes_.begin() + static_cast<std::ptrdiff_t>(b.box));
    };
    // Points into units_, which no longer grows during this pass.
    const Unit* run = nullptr;
    size_t runFirst = 0;
    auto endRun = [&] {
        if (!run) return;
        // The count is what was appended since the run began, so a run has to be closed before the
        // next one's indices go in.
        const size_t count = indices_.size() - runFirst;
        if (run->boxes == 0) out.push_back({run->batch, runFirst, count, std::nullopt});
        for (size_t k = 0; k < run->boxes; ++k) out.push_back({run->batch, runFirst, count, boxes_[run->box + k]});
    };
    // units_ was filled from the last draw to the first, so reading it backwards gives drawing
    // order.
    for (size_t i = units_.size(); i-- > 0;) {
        const Unit& u = units_[i];
        // The open run is not ended here, so units on either side of a hidden one can still join.
        if (!u.drawn) {
            leftOut_ += u.count;
            continue;
        }
        if (!run || !sameCut(*run, u)) {
            endRun();
            run = &u;
            runFirst = indices_.size();
        }
        const auto& idx = batches[u.batch].indices;
        indices_.insert(indices_.end(), idx.begin() + static_cast<std::ptrdiff_t>(u.first),
                        idx.begin() + static_cast<std::ptrdiff_t>(u.first + u.count));
    }
    endRun();
}

} // namespace plat
