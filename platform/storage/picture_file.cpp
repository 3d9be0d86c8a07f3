#include "platform/storage/picture_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/storage/regular_file.h"

namespace plat {

void SurfaceFree::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

PictureLimits pictureLimitsFor(SDL_Renderer* renderer) {
    PictureLimits limits;
    SDL_RendererInfo info{};
    // Zero means the renderer names no limit (the software one); ours then holds.
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) {
        if (info.max_texture_width > 0) limits.maxWidth = std::min(limits.maxWidth, info.max_texture_width);
        if (info.max_texture_height > 0) limits.maxHeight = std::min(limits.maxHeight, info.max_texture_height);
    }
    return limits;
}

SurfacePtr loadPicture(const std::filesystem::path& path, const PictureLimits& limits, const LogSink& log) {
    const auto bytes = readRegularFile(path, file_limits::picture, log);
    if (!bytes) return nullptr;
    if (!checkedImageSize(*bytes, path, log, limits)) return nullptr;
    // Decoded from the bytes checked above, as PNG only, whatever the content sniffs as.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    if (!rw) return nullptr;
    SurfacePtr surface(IMG_LoadTyped_RW(rw, 1, "PNG"));
    if (!surface && log) log("files: " + path.string() + " does not decode (" + IMG_GetError() + ")");
    return surface;
}

} // namespace plat
