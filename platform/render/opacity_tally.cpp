#include "platform/render/opacity_tally.h"

#include <algorithm>
#include <cmath>

namespace plat {
namespace {

// Rows from .. to - 1 of a band, counted from the band's first row.
bool rowsOpaque(const std::uint8_t* band, int pitch, int x0, int x1, int from, int to) {
    for (int y = from; y < to; ++y) {
        const std::uint8_t* row = band + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int x = x0; x < x1; ++x)
            if (row[x * 4 + 3] != 255) return false;
    }
    return true;
}

} // namespace

OpacityTally::OpacityTally(int width, int height, bool alpha, const SheetOptions* frames)
    : width_(width), height_(height), alpha_(alpha) {
    if (!frames) return;
    frameOpaque_.assign(frames->frames.size(), false);
    areas_.assign(frames->frames.size(), Area{0, 0, 0, 0});
    if (frames->sheetContentWidth <= 0 || frames->sheetContentHeight <= 0) return;
    const double sx = static_cast<double>(width) / frames->sheetContentWidth;
    const double sy = static_cast<double>(height) / frames->sheetContentHeight;
    for (size_t i = 0; i < frames->frames.size(); ++i) {
        const SheetFrame& f = frames->frames[i];
        const Area a{std::max(0, static_cast<int>(std::floor(f.x * sx)) - 1), std::max(0, static_cast<int>(std::floor(f.y * sy)) - 1),
                     std::min(width, static_cast<int>(std::ceil((f.x + f.width) * sx)) + 1),
                     std::min(height, static_cast<int>(std::ceil((f.y + f.height) * sy)) + 1)};
        // A frame with no area, or none inside the picture, is never drawn unblended.
        if (f.width <= 0 || f.height <= 0 || a.x1 <= a.x0 || a.y1 <= a.y0) continue;
        areas_[i] = a;
        frameOpaque_[i] = true;
    }
}

void OpacityTally::learnInsides(const SheetOptions* frames) {
    if (alpha_) insides_.emplace(InsideTally::of(width_, height_, frames));
}

void OpacityTally::addBand(int firstRow, int rows, const std::uint8_t* pixels, int pitch) {
    if (!alpha_ || rows <= 0) return;
    if (insides_) insides_->addBand(firstRow, rows, pixels, pitch);
    const int y0 = std::max(0, firstRow), y1 = std::min(height_, firstRow + rows);
    // Rows the picture has not are never looked at.
    if (y0 >= y1) return;
    // While the picture is opaque so far, so is every frame; past the first
    // see-through row, each frame is looked at on its own.
    if (opaque_) opaque_ = rowsOpaque(pixels, pitch, 0, width_, y0 - firstRow, y1 - firstRow);
    if (opaque_) return;
    for (size_t i = 0; i < areas_.size(); ++i) {
        if (!frameOpaque_[i]) continue;
        const Area& a = areas_[i];
        const int top = std::max(a.y0, y0), bottom = std::min(a.y1, y1);
        if (top < bottom) frameOpaque_[i] = rowsOpaque(pixels, pitch, a.x0, a.x1, top - firstRow, bottom - firstRow);
    }
}

std::vector<bool> OpacityTally::frameOpaque() const {
    // An opaque picture draws every frame unblended, even one with no area.
    return opaque_ ? std::vector<bool>(frameOpaque_.size(), true) : frameOpaque_;
}

} // namespace plat
