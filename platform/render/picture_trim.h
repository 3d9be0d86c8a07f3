#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/display/affine.h"
#include "platform/display/node.h"
#include "platform/storage/log_sink.h"

namespace plat {

// The part of a picture that holds every pixel that shows, as fractions of the
// whole picture, so that a texture of only that part draws where the whole
// would have: a picture keeps its logical size and place, only its clear
// margins take no memory.
struct PictureTrim {
    float left = 0, top = 0, right = 1, bottom = 1;
    bool trimmed() const { return left > 0 || top > 0 || right < 1 || bottom < 1; }
    // The rectangle of the kept part, given the whole picture's.
    Bounds keptOf(const Bounds& whole) const;
    // Whether the kept part, keptWidth x keptHeight texels, drawn by t where
    // the whole picture's rectangle is whole, is sampled pixel for pixel as the
    // whole would be: unturned, at one or one half device pixel a texel. Always
    // when nothing is trimmed.
    bool samplesAsWhole(const Affine& t, const Bounds& whole, int keptWidth, int keptHeight) const;
};

// The kept rectangle in the decoded picture's own pixels.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// "a/b.png" and "a/b@2x.png" -> "a/b.trim.json": one table for both densities.
std::string trimTablePath(const std::string& picturePath);

// Reads the table beside a picture (in 1x pixels: x, y, width, height of the
// kept part and sourceWidth, sourceHeight of the whole) and scales it to a
// decoded picture of width x height. Nothing when there is no table; nothing
// and one line to log when the table is damaged or does not fit the picture,
// which is then drawn whole.
std::optional<PixelRect> readPictureTrim(const std::filesystem::path& table, int width, int height, const LogSink& log);

// The fractions of a kept rectangle within a width x height picture.
PictureTrim trimOf(const PixelRect& kept, int width, int height);

} // namespace plat
