/*
 * Works out the sizes of pictures, sprites and meshes, steps sprite animation and cuts a strip
 * image into equal frames. Sizes are derived on every call from the sheet or the vertices, so a
 * new frame number counts at once. Sprite::advance moves an index, and the width and height then
 * look up the sheet frame that index selects.
 */
#include "platform/display/shapes.h"

#include <algorithm>
#include <cmath>

namespace plat {

float SheetImage::width() const {
    const SheetFrame* f = sheet ? sheet->frame(frameNumber) : nullptr;
    return f ? static_cast<float>(f->sourceWidth) : 0.f;
}

float SheetImage::height() const {
    const SheetFrame* f = sheet ? sheet->frame(frameNumber) : nullptr;
    return f ? static_cast<float>(f->sourceHeight) : 0.f;
}

void Sprite::advance(double nowMs) {
    if (!playing || frames.empty() || frameMs <= 0) return;
    // A clock behind the start, or a step count too large to be exact, shows the first frame.
    const double step = std::floor((nowMs - startMs) / frameMs);
    // The negated test also catches NaN, which a plain step < 0 would let through to the cast
    // below.
    if (!(step >= 0) || step > 9e15) {
        current = 0;
        return;
    }
    const auto n = static_cast<double>(frames.size());
    // With 4 frames and 2 loops, step 7 is the last one shown while playing; step 8 holds index 3
    // and stops.
    if (loops > 0 && step >= n * loops) {
        current = frames.size() - 1;
        playing = false;
        return;
    }
    // Step 9 of 4 frames gives index 1. Counting from the start time means late or skipped calls
    // add no drift.
    current = static_cast<size_t>(std::fmod(step, n));
}

float Sprite::width() const {
    const SheetFrame* f = sheet ? sheet->frame(frameNumber()) : nullptr;
    return f ? static_cast<float>(f->sourceWidth) : 0.f;
}

float Sprite::height() const {
    const SheetFrame* f = sheet ? sheet->frame(frameNumber()) : nullptr;
    return f ? static_cast<float>(f->sourceHeight) : 0.f;
}

Bounds Mesh::localBounds() const {
    if (vertices.size() < 2) return {};
    Bounds b{vertices[0], vertices[1], vertices[0], vertices[1]};
    // Stops before a trailing x that has no y.
    for (size_t i = 0; i + 1 < vertices.size(); i += 2) {
        b.xMin = std::min(b.xMin, vertices[i]);
        b.xMax = std::max(b.xMax, vertices[i]);
        b.yMin = std::min(b.yMin, vertices[i + 1]);
        b.yMax = std::max(b.yMax, vertices[i + 1]);
    }
    return b;
}

float Mesh::width() const {
    const Bounds b = localBounds();
    return b.xMax - b.xMin;
}

float Mesh::height() const {
    const Bounds b = localBounds();
    return b.yMax - b.yMin;
}

} // namespace plat

namespace plat {

ImageSheetPtr makeStripSheet(const std::string& path, int imageWidth, int imageHeight, int frameWidth,
                             int frameHeight, int frameCount) {
    auto sheet = std::make_shared<ImageSheet>();
    sheet->path = path;
    sheet->options.sheetContentWidth = imageWidth;
    sheet->options.sheetContentHeight = imageHeight;
    // A frame that does not fit yields a sheet without frames, whose lookups give null; this also
    // keeps zero out of the divisions.
    if (frameWidth <= 0 || frameHeight <= 0 || imageWidth < frameWidth || imageHeight < frameHeight) return sheet;
    const int cols = imageWidth / frameWidth;
    const int rows = imageHeight / frameHeight;
    // A 100x50 image with 30x20 frames holds 3 columns and 2 rows, so at most 6 frames; index 4
    // lands at x 30, y 20.
    const int n = std::min(frameCount, cols * rows);
    for (int i = 0; i < n; ++i) {
        SheetFrame f;
        f.x = (i % cols) * frameWidth;
        f.y = (i / cols) * frameHeight;
        f.width = f.sourceWidth = frameWidth;
        f.height = f.sourceHeight = frameHeight;
        sheet->options.frames.push_back(f);
    }
    return sheet;
}

} // namespace plat
