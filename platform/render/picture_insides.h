// The opaque and the clear insides of partly see-through pictures. A software
// OpenGL driver blends a pixel at about four times the cost of replacing it;
// blending a fully opaque sample gives that sample exactly, and blending a
// fully clear one leaves what is under it exactly. So where every sample is
// opaque a picture can be drawn without blending, and where every sample is
// clear it need not be drawn at all, with no pixel changed.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/display/sheet_options.h"

namespace plat {

// Texels [x0, x1) x [y0, y1) of a picture.
struct TexelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    long long area() const { return static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool operator==(const TexelRect&) const = default;
};

struct Inside {
    TexelRect at;
    bool clear = false;  // every texel fully clear; otherwise every texel fully opaque
    bool operator==(const Inside&) const = default;
};

// The insides of a picture (region 0, the whole) or of each frame of a sheet,
// flat: region i's are rects[first[i]] .. rects[first[i + 1]].
struct PictureInsides {
    std::vector<Inside> rects;
    std::vector<uint32_t> first;
    std::span<const Inside> of(size_t region) const {
        if (region + 1 >= first.size()) return {};
        return {rects.data() + first[region], rects.data() + first[region + 1]};
    }
};

inline constexpr int kMaxInsideRects = 3;
inline constexpr long long kMinInsideArea = 1024;
inline constexpr int kInsideBlock = 4;

// Learns, band of rows by band as a picture decodes, where in each region
// every texel and its eight neighbours are fully opaque, or all fully clear.
// Neighbours outside a region count as neither, except past the picture's own
// edge, where a sampler repeats the edge texel: linear filtering anywhere in
// such a place reads only such texels. It keeps one byte per block x block
// texels from each region's corner (a block qualifies only whole), never the
// picture's texels.
class InsideTally {
public:
    // Regions are cut to the picture; rows are RGBA bytes.
    InsideTally(int width, int height, std::vector<TexelRect> regions, int block = kInsideBlock);
    // The whole picture, or each frame of a sheet drawn from it (frames in
    // content units, scaled to the picture's texels; only texels wholly inside a frame).
    static InsideTally of(int width, int height, const SheetOptions* frames, int block = kInsideBlock);

    // Rows firstRow .. firstRow + rows - 1, pitch bytes apart, in any order. Allocates nothing.
    void addBand(int firstRow, int rows, const std::uint8_t* pixels, int pitch);

    // Per region, up to maxRects disjoint rectangles of each kind, opaque ones
    // first, largest first, each at least minArea texels.
    PictureInsides insides(int maxRects = kMaxInsideRects, long long minArea = kMinInsideArea) const;

private:
    struct Region {
        TexelRect at;
        int columns = 0, rows = 0;  // of blocks
        size_t firstBlock = 0;
    };
    int width_, height_, block_;
    std::vector<Region> regions_;
    std::vector<std::uint8_t> blocks_;  // per block, the kinds every texel of its neighbourhood has
    std::vector<std::uint8_t> row_;     // one row's kinds
};

} // namespace plat
