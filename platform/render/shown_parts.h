// What later opaque draws leave showing of each earlier draw of a frame, in
// whole pixels of the output. A draw cut to boxes of what shows of it (one
// scissored draw per box, the boxes apart) lights exactly the pixels it lit
// inside them, and what it no longer lights is drawn over by opaque pixels
// anyway, so the frame keeps every pixel while a software OpenGL driver shades
// each hidden pixel only once.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace plat {

struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 past the last pixel
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long area() const { return empty() ? 0 : static_cast<long>(x1 - x0) * (y1 - y0); }
    bool operator==(const PixelBox&) const = default;
};

// One batch of a frame as it goes to the driver.
struct BatchView {
    bool opaque = false;  // drawn without blending: what it lights shows its own texels only
    std::span<const SDL_Vertex> vertices;
    std::span<const int> indices;
};

// A part of a batch to draw: indices into ShownParts::indices(), with the box
// it is cut to (none: drawn whole). A draw cut to several boxes is several
// parts naming the same indices.
struct DrawPart {
    size_t batch = 0;
    size_t first = 0, count = 0;
    std::optional<PixelBox> scissor;
};

class ShownParts {
public:
    // Fewer pixels spared than this leave a draw whole: a cut costs the driver a draw of its own.
    static constexpr long kMinSparedPixels = 2048;
    // Coverage is also kept in tiles of this many pixels a side, where a draw's
    // shown pixels are grouped into boxes.
    static constexpr int kTile = 8;

    // Plans a frame of w x h pixels drawn as these batches in this order: parts
    // out in drawing order; a draw nothing of which shows is left out.
    void plan(std::span<const BatchView> batches, int w, int h, std::vector<DrawPart>& out);
    const std::vector<int>& indices() const { return indices_; }
    // Indices of the last plan's draws nothing of which shows.
    size_t leftOut() const { return leftOut_; }

    // The pieces plan works with, for a frame of w x h pixels (nothing covered).
    void begin(int w, int h);
    // The box of the pixels a draw within these bounds may light that nothing
    // covered so far hides.
    PixelBox shownOf(float x0, float y0, float x1, float y1) const;
    // Boxes apart from one another holding every pixel of shown (a box from
    // shownOf) that nothing covers, chosen so that their area plus
    // kMinSparedPixels for each box past the first is least among a few
    // layouts (the box itself, columns or rows of tiles grouped): out is
    // cleared, then filled.
    void boxesOf(const PixelBox& shown, std::vector<PixelBox>& out);
    // An upright opaque rectangle over what came before: the pixels it surely lights are covered.
    void cover(float x0, float y0, float x1, float y1);

private:
    struct Unit {
        size_t batch, first, count;  // indices of the batch
        bool drawn;
        size_t box = 0, boxes = 0;  // its cut in boxes_ (none: drawn whole)
    };
    bool tileCovered(int tx, int ty) const;
    // Groups a run of n tile lines, each showing [lo, hi) across, into boxes.
    long group(int n, long span, std::vector<PixelBox>& out, bool columns, const PixelBox& shown);
    int w_ = 0, h_ = 0, tw_ = 0, th_ = 0;
    std::vector<unsigned char> covered_;
    std::vector<unsigned char> tiles_;  // 1: every pixel of the tile covered
    std::vector<Unit> units_;           // last first
    std::vector<PixelBox> boxes_, found_, columns_, rows_;
    struct Run {
        int a, b, lo, hi;
    };
    std::vector<int> lo_, hi_, from_;
    std::vector<Run> runs_;
    std::vector<long> best_;
    std::vector<int> indices_;
    size_t leftOut_ = 0;
};

} // namespace plat
