#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/display/sheet_options.h"
#include "platform/render/picture_insides.h"

namespace plat {

// Learns, band of rows by band, whether a decoded picture and each frame of its
// sheet has any see-through pixel, so a picture never has to be held whole to
// know it. A frame counts with one pixel more on each side where the picture
// goes on, so that filtering at its edge never reaches a see-through neighbour.
class OpacityTally {
public:
    // alpha: the rows are RGBA bytes; else XRGB, opaque throughout.
    OpacityTally(int width, int height, bool alpha, const SheetOptions* frames = nullptr);

    // Rows firstRow .. firstRow + rows - 1, pitch bytes apart, in order or not.
    void addBand(int firstRow, int rows, const std::uint8_t* pixels, int pitch);

    // From now on also learns where the picture (frames null) or each frame is
    // wholly opaque or wholly clear inside (see InsideTally); nothing without alpha.
    void learnInsides(const SheetOptions* frames);
    PictureInsides insides() const { return insides_ ? insides_->insides() : PictureInsides{}; }

    bool opaque() const { return opaque_; }
    // By sheet frame number - 1; empty without a sheet.
    std::vector<bool> frameOpaque() const;

private:
    struct Area {
        int x0, y0, x1, y1;  // in pixels, end exclusive
    };
    int width_, height_;
    bool alpha_;
    bool opaque_ = true;
    std::vector<Area> areas_;
    std::vector<bool> frameOpaque_;
    std::optional<InsideTally> insides_;
};

} // namespace plat
