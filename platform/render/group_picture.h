#pragma once
#include <filesystem>
#include <memory>

#include "platform/display/fonts.h"
#include "platform/display/node.h"
#include "platform/storage/log_sink.h"

namespace plat {

// The rectangle an object covers in its parent's units, its own move, turn and
// scale applied: for a group, all of its children, also those off the screen.
Bounds drawnBounds(const Node& node);

// Where the pictures and fonts an off-screen drawing needs come from.
struct PictureSource {
    std::filesystem::path resourceRoot;
    std::shared_ptr<FontLibrary> fonts;
};

// Draws the object and its children, as they stand, into a PNG of width x height
// pixels at file: its drawn bounds fill the picture, which is transparent where
// nothing covers them. It is drawn on a surface and renderer of its own, so the
// frame on screen is untouched whichever renderer draws that, and the file is
// written atomically. False, with one line to log and nothing written, for an
// object that draws nothing, a size of zero or past the picture limits, or a file
// that cannot be written.
bool drawToPicture(const Node& node, int width, int height, const std::filesystem::path& file,
                   const PictureSource& source, const LogSink& log);

} // namespace plat
