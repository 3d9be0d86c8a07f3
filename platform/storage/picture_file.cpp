#include "platform/storage/picture_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "platform/storage/atomic_file.h"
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

namespace {

// SDL_RWops that appends whatever is written to a string, so a PNG is encoded whole in
// memory before any byte reaches the disk.
SDL_RWops* stringWriter(std::string& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* ops) -> Sint64 { return static_cast<Sint64>(static_cast<std::string*>(ops->hidden.unknown.data1)->size()); };
    rw->seek = [](SDL_RWops* ops, Sint64, int whence) -> Sint64 {
        // The encoder only ever asks where it is; the end is always there.
        const auto end = static_cast<Sint64>(static_cast<std::string*>(ops->hidden.unknown.data1)->size());
        return whence == RW_SEEK_CUR || whence == RW_SEEK_END ? end : SDL_SetError("cannot seek back in a PNG being encoded");
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* ops, const void* p, size_t size, size_t num) -> size_t {
        static_cast<std::string*>(ops->hidden.unknown.data1)->append(static_cast<const char*>(p), size * num);
        return num;
    };
    rw->close = [](SDL_RWops* ops) -> int {
        SDL_FreeRW(ops);
        return 0;
    };
    return rw;
}

} // namespace

bool savePicture(SDL_Surface& surface, const std::filesystem::path& path, const LogSink& log) {
    std::string png;
    SDL_RWops* rw = stringWriter(png);
    if (!rw || IMG_SavePNG_RW(&surface, rw, 1) != 0 || png.empty()) {
        if (log) log("files: " + path.string() + ": cannot encode the picture (" + SDL_GetError() + ")");
        return false;
    }
    return writeFileAtomic(path, png, log);
}

} // namespace plat
