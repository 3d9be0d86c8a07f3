#include "platform/storage/picture_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <png.h>

#include <cstring>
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

// libpng's reader points back at the image record, so the record stays put
// (on the heap) while the picture is moved about.
struct PendingPicture::State {
    std::filesystem::path path;
    std::string bytes;
    png_image image{};
    bool alpha = false;  // as the file has it; image.format becomes the layout asked for
    bool open = false;
    ~State() {
        if (open) png_image_free(&image);
    }
};

PendingPicture::PendingPicture(std::unique_ptr<State> s) : s_(std::move(s)) {}
PendingPicture::PendingPicture(PendingPicture&&) noexcept = default;
PendingPicture& PendingPicture::operator=(PendingPicture&&) noexcept = default;
PendingPicture::~PendingPicture() = default;

int PendingPicture::width() const { return static_cast<int>(s_->image.width); }
int PendingPicture::height() const { return static_cast<int>(s_->image.height); }
bool PendingPicture::hasAlpha() const { return s_->alpha; }
std::uint32_t PendingPicture::sdlFormat() const { return hasAlpha() ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB888; }

bool PendingPicture::decodeInto(void* pixels, int pitch, const LogSink& log) {
    State& s = *s_;
    const bool alpha = hasAlpha();
    if (!s.open || !pixels || pitch < width() * 4) {
        if (log) log("files: " + s.path.string() + " does not decode (no room for its pixels)");
        return false;
    }
    s.image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_BGRA;
    // finish_read frees libpng's state whatever it returns.
    s.open = false;
    if (!png_image_finish_read(&s.image, nullptr, pixels, pitch, nullptr)) {
        if (log) log("files: " + s.path.string() + " does not decode (" + s.image.message + ")");
        return false;
    }
    if (!alpha) {
        // XRGB's unused byte is zero, as SDL's own conversion leaves it.
        for (int y = 0; y < height(); ++y) {
            auto* row = static_cast<Uint8*>(pixels) + static_cast<size_t>(y) * static_cast<size_t>(pitch);
            for (int x = 0; x < width(); ++x) row[x * 4 + 3] = 0;
        }
    }
    return true;
}

std::optional<PendingPicture> openPicture(const std::filesystem::path& path, const PictureLimits& limits, const LogSink& log) {
    auto bytes = readRegularFile(path, file_limits::picture, log);
    if (!bytes) return std::nullopt;
    if (!checkedImageSize(*bytes, path, log, limits)) return std::nullopt;
    auto s = std::make_unique<PendingPicture::State>();
    s->path = path;
    s->bytes = std::move(*bytes);
    s->image.version = PNG_IMAGE_VERSION;
    // Read from the bytes checked above, as PNG only, whatever the content sniffs as.
    if (!png_image_begin_read_from_memory(&s->image, s->bytes.data(), s->bytes.size())) {
        if (log) log("files: " + path.string() + " does not decode (" + s->image.message + ")");
        png_image_free(&s->image);
        return std::nullopt;
    }
    s->open = true;
    s->alpha = (s->image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // The header parsed here is libpng's own; it must agree with the one checked.
    const ImageSize checked = *parseImageHeader(s->bytes);
    if (static_cast<int>(s->image.width) != checked.width || static_cast<int>(s->image.height) != checked.height) {
        if (log) log("files: " + path.string() + " does not decode (its header is unclear)");
        return std::nullopt;
    }
    return PendingPicture(std::move(s));
}

SurfacePtr loadPicture(const std::filesystem::path& path, const PictureLimits& limits, const LogSink& log) {
    auto pending = openPicture(path, limits, log);
    if (!pending) return nullptr;
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, pending->width(), pending->height(), 32, pending->sdlFormat()));
    if (!surface) {
        if (log) log("files: " + path.string() + " does not decode (" + SDL_GetError() + ")");
        return nullptr;
    }
    if (!pending->decodeInto(surface->pixels, surface->pitch, log)) return nullptr;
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
