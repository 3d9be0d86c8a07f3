// Where the kept frames of a sheet go in a texture of their own: each frame's
// texels with a border of the sheet's own neighbouring texels, so that
// filtering at a frame's edge reads what it read in the whole sheet.
#pragma once
#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/display/sheet_options.h"
#include "platform/render/picture_trim.h"
#include "platform/storage/log_sink.h"

namespace plat {

// Texels kept around each frame: filtering reads one beyond a frame's edge, and
// a frame's coordinates may truncate to the texel before it.
inline constexpr int kKeptBorder = 2;

// A frame's texture coordinates in its whole sheet, as the renderer draws it.
struct FrameCoordinates {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};
FrameCoordinates frameCoordinates(const SheetFrame& f, const SheetOptions& sheet);

// A coordinate u of a texture size texels across, for a texture keptSize
// across whose texels are shift before the first's: u' with u' * keptSize
// equal, in float arithmetic, to u * size - shift, so that a renderer that
// truncates coordinates to whole texels (the software one, SDL's own
// routines included) reads exactly the shifted texels, and a filtering one
// samples the same place. Where u * size - shift has no float of its own, the
// float next to it on the same side of the whole texel stands in for it, so
// that it truncates down and towards zero as the sheet's did. Nothing where no
// float near gives exactly that.
std::optional<float> keptCoordinate(float u, int size, int shift, int keptSize);

struct KeptLayout {
    // One frame's texels with their border: from, in the sheet's pixels (the
    // border may reach past the sheet's edges, where the edge texel repeats),
    // lands at (toX, toY).
    struct Piece {
        int frame = 0;  // 1-based
        PixelRect from;
        int toX = 0, toY = 0;
    };
    // Texels of the sheet at (x, y) sit at (x - dx, y - dy) in the texture;
    // u0 .. v1 are the frame's coordinates there (see keptCoordinates).
    struct Shift {
        int dx = 0, dy = 0;
        bool kept = false;
        FrameCoordinates at;
    };
    int width = 0, height = 0;
    std::vector<Piece> pieces;
    std::vector<Shift> shifts;  // by frame number - 1
    int sheetWidth = 0, sheetHeight = 0;
};

// The layout for frames (1-based) of a sheet decoded at width x height.
// Frames the table lacks are left out, with one line to log; nothing, with one
// line, when a frame reaches outside the picture (the sheet is then held
// whole); nothing, silently, when the kept frames would take as much room as
// the whole sheet.
std::optional<KeptLayout> layoutKeptFrames(const SheetOptions& sheet, int width, int height, const std::vector<int>& frames,
                                           const std::string& name, const LogSink& log);

// Copies the sheet's rows first .. first + count - 1 (row first at rows, pitch
// bytes apart, 4 bytes a pixel) into the pieces that take them.
void copyKeptRows(const KeptLayout& layout, int first, int count, const Uint8* rows, int pitch, Uint8* out, int outPitch);

} // namespace plat
