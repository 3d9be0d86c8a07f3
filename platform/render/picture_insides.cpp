/*
 * Finds where a decoded picture is wholly opaque or wholly clear, keeping one byte per block of
 * texels instead of the pixels. The constructor lays a grid of blocks over each region and strikes
 * out those too near an inner edge. addBand then narrows each block to the kinds its whole
 * neighbourhood shares, in whatever order the rows come. insides() turns what is left into a few
 * large rectangles, so it means something only once every row has been handed in: a block whose
 * rows never came still counts as both kinds.
 */
#include "platform/render/picture_insides.h"

#include <algorithm>
#include <cmath>

namespace plat {
namespace {

// Bits, so that AND-ing texels together leaves just the kinds that hold for all of them. A block
// starts with both (3); one see-through texel, or an opaque one beside a clear one, brings it to 0
// for good.
constexpr std::uint8_t kOpaque = 1, kClear = 2;

// The largest rectangle of set cells in a w x h grid (row by row, each column's
// run of set cells above it as a histogram).
TexelRect largestRect(const std::vector<uint8_t>& set, int w, int h, std::vector<int>& heights, std::vector<int>& stack) {
    heights.assign(static_cast<size_t>(w) + 1, 0);  // the extra column, always 0, empties the stack
    TexelRect best;
    for (int j = 0; j < h; ++j) {
        const uint8_t* row = set.data() + static_cast<size_t>(j) * static_cast<size_t>(w);
        // Heights carry over from row to row: a set cell adds one to its column's run, an unset
        // cell starts it again from 0.
        for (int i = 0; i < w; ++i) heights[static_cast<size_t>(i)] = row[i] ? heights[static_cast<size_t>(i)] + 1 : 0;
        stack.clear();
        for (int i = 0; i <= w; ++i) {
            const int hi = heights[static_cast<size_t>(i)];
            // The stack holds columns of rising height. A column is popped at the first one no
            // taller than it, which is where its rectangle must end. With heights 2, 1, 2 the pops
            // give areas 2, 2 and then 3, the last being the row of height 1 across all three
            // columns.
            while (!stack.empty() && heights[static_cast<size_t>(stack.back())] >= hi) {
                const int top = heights[static_cast<size_t>(stack.back())];
                stack.pop_back();
                // The column left on the stack is lower than top, so the rectangle can reach back
                // only to the one after it, or to column 0 when none is left.
                const int left = stack.empty() ? 0 : stack.back() + 1;
                const TexelRect r{left, j + 1 - top, i, j + 1};
                if (top > 0 && r.area() > best.area()) best = r;
            }
            stack.push_back(i);
        }
    }
    return best;
}

} // namespace

InsideTally::InsideTally(int width, int height, std::vector<TexelRect> regions, int block)
    : width_(std::max(0, width)), height_(std::max(0, height)), block_(std::clamp(block, 1, 64)) {
    for (const TexelRect& r : regions) {
        Region g;
        g.at = {std::max(0, r.x0), std::max(0, r.y0), std::min(width_, r.x1), std::min(height_, r.y1)};
        // A region left empty by the cut keeps 0 columns and 0 rows but is still stored, so region
        // numbers go on matching frame numbers.
        if (g.at.x1 > g.at.x0 && g.at.y1 > g.at.y0) {
            // Rounded up: a region 10 texels wide with blocks of 4 gets 3 columns, the last one
            // covering 2 texels of it.
            g.columns = (g.at.x1 - g.at.x0 + block_ - 1) / block_;
            g.rows = (g.at.y1 - g.at.y0 + block_ - 1) / block_;
        }
        g.firstBlock = blocks_.size();
        // A block whose neighbourhood reaches past a region's edge inside the picture qualifies for nothing.
        blocks_.resize(blocks_.size() + static_cast<size_t>(g.columns) * static_cast<size_t>(g.rows), kOpaque | kClear);
        for (int j = 0; j < g.rows; ++j)
            for (int i = 0; i < g.columns; ++i) {
                const int bx0 = g.at.x0 + i * block_, by0 = g.at.y0 + j * block_;
                // Example: a region from 8 to 24 in a picture 64 wide, with blocks of 4, has
                // columns at 8, 12, 16 and 20. The first and last would need texels 7 and 24,
                // outside the region, so only the middle two can qualify. At the picture's own
                // edge nothing is lost.
                const bool out = (bx0 - 1 < g.at.x0 && g.at.x0 > 0) || (bx0 + block_ >= g.at.x1 && g.at.x1 < width_) ||
                                 (by0 - 1 < g.at.y0 && g.at.y0 > 0) || (by0 + block_ >= g.at.y1 && g.at.y1 < height_);
                if (out) blocks_[g.firstBlock + static_cast<size_t>(j) * static_cast<size_t>(g.columns) + static_cast<size_t>(i)] = 0;
            }
        regions_.push_back(g);
    }
    // Sized once here, so that addBand has nothing to allocate.
    row_.resize(static_cast<size_t>(width_));
}

InsideTally InsideTally::of(int width, int height, const SheetOptions* frames, int block) {
    std::vector<TexelRect> regions;
    if (!frames) {
        regions.push_back({0, 0, width, height});
    } else if (frames->sheetContentWidth > 0 && frames->sheetContentHeight > 0) {
        const double sx = static_cast<double>(width) / frames->sheetContentWidth;
        const double sy = static_cast<double>(height) / frames->sheetContentHeight;
        // Converting a double beyond int's range is undefined, so the value is clamped first; the
        // constructor then cuts it to the picture.
        auto texel = [](double v) { return static_cast<int>(std::clamp(v, -1e9, 1e9)); };
        // Starts round up and ends round down, leaving out texels a frame only partly covers. At
        // half scale a frame at x 3, 5 wide, spans 1.5 to 4, so texels 2 and 3 are kept.
        for (const SheetFrame& f : frames->frames)
            regions.push_back({texel(std::ceil(f.x * sx)), texel(std::ceil(f.y * sy)),
                               texel(std::floor((static_cast<double>(f.x) + f.width) * sx)),
                               texel(std::floor((static_cast<double>(f.y) + f.height) * sy))});
    } else {
        // Without a content size there is no scale: each frame gets an empty region and so no
        // insides.
        regions.resize(frames->frames.size());
    }
    return InsideTally(width, height, std::move(regions), block);
}

void InsideTally::addBand(int firstRow, int rows, const std::uint8_t* pixels, int pitch) {
    const int top = std::max(0, firstRow), bottom = std::min(height_, firstRow + rows);
    for (int y = top; y < bottom; ++y) {
        // pixels points at firstRow even when that row lies above the picture, so the offset
        // counts from firstRow, not from top.
        const std::uint8_t* src = pixels + static_cast<std::ptrdiff_t>(y - firstRow) * pitch;
        for (int x = 0; x < width_; ++x) {
            const std::uint8_t a = src[x * 4 + 3];
            row_[static_cast<size_t>(x)] = a == 255 ? kOpaque : a == 0 ? kClear : 0;
        }
        // Each block's neighbourhood: its texels and one more on every side,
        // cut to the picture (past its edge the edge texel repeats).
        for (const Region& g : regions_) {
            if (y < g.at.y0 - 1 || y > g.at.y1) continue;
            // A cheap range that may hold a block too many; the test inside the loop is the exact
            // one. With blocks of 4 from row 0, row 8 gives blocks 0 to 2: block 0 reaches only to
            // row 4 and is skipped, while blocks 1 (rows 3 to 8) and 2 (rows 7 to 12) both take
            // the row.
            const int j0 = std::max(0, (y - g.at.y0 - block_) / block_ - 1), j1 = std::min(g.rows - 1, (y - g.at.y0 + 1) / block_);
            for (int j = j0; j <= j1; ++j) {
                const int by0 = g.at.y0 + j * block_;
                if (y < by0 - 1 || y > by0 + block_) continue;
                std::uint8_t* b = blocks_.data() + g.firstBlock + static_cast<size_t>(j) * static_cast<size_t>(g.columns);
                for (int i = 0; i < g.columns; ++i) {
                    // A block can only lose kinds, so one at 0 needs no more looking at.
                    if (!b[i]) continue;
                    const int bx0 = g.at.x0 + i * block_;
                    const int x0 = std::max(0, bx0 - 1), x1 = std::min(width_, bx0 + block_ + 1);
                    std::uint8_t k = b[i];
                    for (int x = x0; x < x1 && k; ++x) k &= row_[static_cast<size_t>(x)];
                    b[i] = k;
                }
            }
        }
    }
}

PictureInsides InsideTally::insides(int maxRects, long long minArea) const {
    PictureInsides out;
    // The leading 0 makes first one longer than the regions, so that region i ends where region i
    // + 1 begins, even when it has no rectangles.
    out.first.push_back(0);
    std::vector<uint8_t> set;
    std::vector<int> heights, stack;
    for (const Region& g : regions_) {
        const auto begin = blocks_.begin() + static_cast<std::ptrdiff_t>(g.firstBlock);
        const auto end = begin + static_cast<std::ptrdiff_t>(static_cast<size_t>(g.columns) * static_cast<size_t>(g.rows));
        for (const std::uint8_t want : {kOpaque, kClear}) {
            set.assign(static_cast<size_t>(end - begin), 0);
            std::transform(begin, end, set.begin(), [want](std::uint8_t k) { return static_cast<std::uint8_t>((k & want) != 0); });
            // Greedy: take the largest rectangle, unset its blocks, search again. Unsetting them
            // is what keeps the rectangles of one kind disjoint.
            for (int found = 0; found < maxRects && !set.empty(); ++found) {
                const TexelRect r = largestRect(set, g.columns, g.rows, heights, stack);
                // Back from blocks to texels; the last column or row may be a partial block, hence
                // the cut to the region.
                const TexelRect texels{g.at.x0 + r.x0 * block_, g.at.y0 + r.y0 * block_, std::min(g.at.x1, g.at.x0 + r.x1 * block_),
                                       std::min(g.at.y1, g.at.y0 + r.y1 * block_)};
                // Rectangles are ranked by blocks but measured against minArea in texels: 1024
                // texels take 64 whole blocks of 4 x 4. The floor of 1 keeps empty rectangles out
                // even when minArea is 0 or less.
                if (r.area() == 0 || texels.area() < std::max(1LL, minArea)) break;
                for (int j = r.y0; j < r.y1; ++j)
                    std::fill_n(set.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(j) * static_cast<size_t>(g.columns) +
                                                                          static_cast<size_t>(r.x0)),
                                r.x1 - r.x0, uint8_t{0});
                out.rects.push_back({texels, want == kClear});
            }
        }
        out.first.push_back(static_cast<uint32_t>(out.rects.size()));
    }
    return out;
}

} // namespace plat
