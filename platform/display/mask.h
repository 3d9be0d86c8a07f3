#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/affine.h"
#include "platform/display/node.h"

namespace plat {

// A picture whose luminance multiplies the alpha of what a group draws: white
// shows, black hides, grey fades. Everything outside the picture is hidden.
// The picture is centred on (x, y) of the group's own coordinates.
struct Mask {
    std::string path;  // relative to the resource root
    float x = 0, y = 0;
    float xScale = 1, yScale = 1;
    float rotation = 0;  // degrees

    // Mask picture units to the group's local units.
    Affine localTransform() const {
        return Affine::translate(x, y) * Affine::rotateDeg(rotation) * Affine::scale(xScale, yScale);
    }
};

// A group that may carry a mask. Without one it draws like any group.
class MaskedGroup : public Group {
public:
    std::optional<Mask> mask;
};
using MaskedGroupPtr = std::shared_ptr<MaskedGroup>;

// The luminance of a mask picture, one byte per pixel, and its size in units
// (the plain file's size, also when the "@2x" pixels were read).
struct MaskPixels {
    int pixelWidth = 0, pixelHeight = 0;
    float width = 0, height = 0;
    std::vector<uint8_t> luminance;

    // Bilinear luminance 0..1 at a point in mask units (origin at the centre);
    // 0 outside the picture.
    float sample(float mx, float my) const;
};

// Reads a mask picture (nothing, with one console line, when it is missing or
// does not decode). With useDouble the "@2x" file gives the pixels when present.
std::optional<MaskPixels> loadMaskPixels(const std::filesystem::path& resourceRoot, const std::string& path,
                                         bool useDouble);

// Applies a mask to a block of drawn pixels. `rgba` holds w x h pixels (R, G, B,
// A bytes, rows `stride` bytes apart) whose colours are premultiplied by their
// alpha, as a group drawn onto a clear surface gives them; pixel (i, j) covers
// the window pixel (originX + i, originY + j). `windowToMask` maps window pixels
// to mask units. The result is straight alpha, ready for normal blending.
void applyMask(uint8_t* rgba, int w, int h, int stride, int originX, int originY, const Affine& windowToMask,
               const MaskPixels& mask);

// The mask's luminance at the centre of each of w x h window pixels from
// (originX, originY), row by row: what applyMask samples, kept so that a mask
// that has not moved is not sampled again.
void maskCoverage(std::vector<float>& out, int w, int h, int originX, int originY, const Affine& windowToMask,
                  const MaskPixels& mask);
// applyMask with the luminance already sampled by maskCoverage.
void applyCoverage(uint8_t* rgba, int w, int h, int stride, const float* coverage);

} // namespace plat
