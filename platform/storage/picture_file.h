#pragma once
#include <filesystem>
#include <memory>

#include "platform/storage/image_header.h"
#include "platform/storage/log_sink.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace plat {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The largest picture the renderer takes as one texture, and the decoded-size cap.
PictureLimits pictureLimitsFor(SDL_Renderer* renderer);

// Decodes the PNG at path, after the regular-file check and after its header's size
// is found within limits, so a hostile file can neither hang the start nor take the
// machine's memory. Null for a missing file (silently) or a refused one (one line).
SurfacePtr loadPicture(const std::filesystem::path& path, const PictureLimits& limits = {},
                       const LogSink& log = stderrSink());

// Encodes the surface as PNG and writes it atomically (see writeFileAtomic): the file
// holds the whole new picture or what it held before. False, with one line to log,
// when the picture cannot be encoded or written.
bool savePicture(SDL_Surface& surface, const std::filesystem::path& path, const LogSink& log = stderrSink());

} // namespace plat
