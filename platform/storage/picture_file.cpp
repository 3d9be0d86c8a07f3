#include "platform/storage/picture_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <png.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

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

namespace {

// libpng reads the file through this, a piece at a time, so the compressed
// picture is never held whole; it ends at the size limit however the file grows.
struct FileFeed {
    static constexpr std::size_t kPiece = 64 * 1024;

    std::optional<RegularFile> file;
    std::unique_ptr<unsigned char[]> piece;
    std::size_t at = 0, have = 0;
    std::uintmax_t taken = 0;
    const char* why = "";  // why the last refill gave nothing

    bool refill() {
        at = have = 0;
        if (taken > file_limits::picture) {
            why = "the file grew past its size limit";
            return false;
        }
        ssize_t n = 0;
        do n = ::read(file->fd(), piece.get(), kPiece);
        while (n < 0 && errno == EINTR);
        if (n <= 0) {
            why = n == 0 ? "the file ends early" : std::strerror(errno);
            return false;
        }
        have = static_cast<std::size_t>(n);
        taken += have;
        return true;
    }
};

// What libpng points back at while it works: the feed and the text of its error.
struct PngContext {
    FileFeed feed;
    char message[160] = {};
};

[[noreturn]] void onPngError(png_structp png, png_const_charp text) {
    auto* c = static_cast<PngContext*>(png_get_error_ptr(png));
    std::snprintf(c->message, sizeof c->message, "%s", text ? text : "damaged");
    png_longjmp(png, 1);
}

// Warnings (an odd ancillary chunk) leave the picture good; saying nothing is what we want.
void onPngWarning(png_structp, png_const_charp) {}

void onPngRead(png_structp png, png_bytep out, std::size_t length) {
    auto& feed = static_cast<PngContext*>(png_get_io_ptr(png))->feed;
    while (length > 0) {
        if (feed.at == feed.have && !feed.refill()) png_error(png, feed.why);
        const std::size_t n = std::min(length, feed.have - feed.at);
        std::memcpy(out, feed.piece.get() + feed.at, n);
        feed.at += n;
        out += n;
        length -= n;
    }
}

// libpng reports errors by longjmp, back into this frame: whatever runs inside
// must hold nothing that needs destroying, and its results live in memory.
template <class Work>
[[gnu::noinline]] bool guarded(png_structp png, const Work& work) {
    if (setjmp(png_jmpbuf(png))) return false;
    work();
    return true;
}

// XRGB's unused byte is zero, as SDL's own conversion leaves it.
void clearUnusedBytes(std::uint8_t* rows, int pitch, int width, int count) {
    for (int y = 0; y < count; ++y) {
        std::uint8_t* row = rows + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch);
        for (int x = 0; x < width; ++x) row[x * 4 + 3] = 0;
    }
}

} // namespace

// The record libpng points back at stays put (on the heap) while the picture is moved about.
struct PendingPicture::State {
    std::filesystem::path path;
    PngContext context;
    png_structp png = nullptr;
    png_infop info = nullptr;
    int width = 0, height = 0;
    int colorType = 0, bitDepth = 0;
    bool interlaced = false;
    bool alpha = false;  // as the file has it, tRNS included
    bool open = false;
    int passes = 1;

    ~State() { close(); }
    void close() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        png = nullptr;
        info = nullptr;
        context.feed = {};
        open = false;
    }
    bool fail(const LogSink& log, const std::string& why) {
        if (log) log("files: " + path.string() + " does not decode (" + why + ")");
        close();
        return false;
    }

    // The transforms libpng's simplified reader sets for 8-bit RGBA (files that
    // can be see-through) and BGRA (the others), so the bytes are the same.
    bool askForLayout() {
        return guarded(png, [this] {
            png_set_expand(png);
            if (!(colorType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
            // 16-bit samples count as linear light unless the file says otherwise.
            png_set_alpha_mode_fixed(png, PNG_ALPHA_PNG, bitDepth == 16 ? PNG_GAMMA_LINEAR : PNG_DEFAULT_sRGB);
            if (bitDepth == 16) png_set_scale_16(png);
            if (!alpha) png_set_add_alpha(png, 255, PNG_FILLER_AFTER);
            png_set_alpha_mode_fixed(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
            if (!alpha) png_set_bgr(png);
            passes = png_set_interlace_handling(png);
            png_read_update_info(png, info);
            if (png_get_rowbytes(png, info) != static_cast<std::size_t>(width) * 4) png_error(png, "unexpected row layout");
        });
    }

    // Rows first .. first + count - 1 of every pass, each pitch bytes after the last.
    bool readRows(std::uint8_t* rows, int pitch, int count) {
        return guarded(png, [&] {
            for (int y = 0; y < count; ++y) png_read_row(png, rows + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch), nullptr);
        });
    }
};

PendingPicture::PendingPicture(std::unique_ptr<State> s) : s_(std::move(s)) {}
PendingPicture::PendingPicture(PendingPicture&&) noexcept = default;
PendingPicture& PendingPicture::operator=(PendingPicture&&) noexcept = default;
PendingPicture::~PendingPicture() = default;

int PendingPicture::width() const { return s_->width; }
int PendingPicture::height() const { return s_->height; }
bool PendingPicture::hasAlpha() const { return s_->alpha; }
std::uint32_t PendingPicture::sdlFormat() const { return hasAlpha() ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB888; }

bool PendingPicture::decodeInto(void* pixels, int pitch, const LogSink& log) {
    State& s = *s_;
    // Decoded or told about already.
    if (!s.open) return false;
    if (!pixels || pitch < width() * 4) {
        if (log) log("files: " + s.path.string() + " does not decode (no room for its pixels)");
        s.close();
        return false;
    }
    if (!s.askForLayout()) return s.fail(log, s.context.message);
    auto* rows = static_cast<std::uint8_t*>(pixels);
    // An interlaced file fills every row once per pass.
    for (int pass = 0; pass < s.passes; ++pass)
        if (!s.readRows(rows, pitch, height())) return s.fail(log, s.context.message);
    if (!hasAlpha()) clearUnusedBytes(rows, pitch, width(), height());
    s.close();
    return true;
}

bool PendingPicture::decodeBands(int bandRows, const BandSink& sink, const LogSink& log) {
    State& s = *s_;
    if (!s.open) return false;
    if (!sink) {
        if (log) log("files: " + s.path.string() + " does not decode (nothing to take its rows)");
        s.close();
        return false;
    }
    const int pitch = width() * 4;
    const int band = std::clamp(bandRows, 1, height());
    if (s.interlaced) {
        // Its rows come in seven passes over the whole picture, so it is decoded whole first.
        std::unique_ptr<std::uint8_t[]> whole(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(pitch) * static_cast<std::size_t>(height())]);
        if (!whole) return s.fail(log, "out of memory");
        if (!decodeInto(whole.get(), pitch, log)) return false;
        for (int y = 0; y < height(); y += band)
            if (!sink(y, std::min(band, height() - y), whole.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch), pitch)) return false;
        return true;
    }
    std::unique_ptr<std::uint8_t[]> rows(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(pitch) * static_cast<std::size_t>(band)]);
    if (!rows) return s.fail(log, "out of memory");
    if (!s.askForLayout()) return s.fail(log, s.context.message);
    for (int y = 0; y < height(); y += band) {
        const int count = std::min(band, height() - y);
        if (!s.readRows(rows.get(), pitch, count)) return s.fail(log, s.context.message);
        if (!hasAlpha()) clearUnusedBytes(rows.get(), pitch, width(), count);
        if (!sink(y, count, rows.get(), pitch)) {
            s.close();
            return false;
        }
    }
    s.close();
    return true;
}

std::optional<PendingPicture> openPicture(const std::filesystem::path& path, const PictureLimits& limits, const LogSink& log) {
    auto file = openRegularFile(path, file_limits::picture, log);
    if (!file) return std::nullopt;
    auto s = std::make_unique<PendingPicture::State>();
    s->path = path;
    FileFeed& feed = s->context.feed;
    feed.file = std::move(*file);
    feed.piece.reset(new (std::nothrow) unsigned char[FileFeed::kPiece]);
    if (!feed.piece) {
        if (log) log("files: " + path.string() + " does not decode (out of memory)");
        return std::nullopt;
    }
    // An empty file is no PNG: the header check below says so.
    if (!feed.refill() && feed.why != std::string_view("the file ends early")) {
        if (log) log("files: refused " + path.string() + ": " + feed.why);
        return std::nullopt;
    }
    const auto checked = checkedImageSize({reinterpret_cast<const char*>(feed.piece.get()), feed.have}, path, log, limits);
    if (!checked) return std::nullopt;
    // Read as PNG only, whatever the content sniffs as.
    s->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s->context, onPngError, onPngWarning);
    if (s->png) s->info = png_create_info_struct(s->png);
    if (!s->png || !s->info) {
        s->fail(log, "out of memory");
        return std::nullopt;
    }
    png_set_read_fn(s->png, &s->context, onPngRead);
    PendingPicture::State& st = *s;
    const bool header = guarded(st.png, [&st] {
        // As the simplified reader: a fault libpng can step over is only a warning.
        png_set_benign_errors(st.png, 1);
        png_read_info(st.png, st.info);
        png_uint_32 w = 0, h = 0;
        int interlace = 0;
        png_get_IHDR(st.png, st.info, &w, &h, &st.bitDepth, &st.colorType, &interlace, nullptr, nullptr);
        st.width = static_cast<int>(std::min<png_uint_32>(w, 0x7fffffff));
        st.height = static_cast<int>(std::min<png_uint_32>(h, 0x7fffffff));
        st.interlaced = interlace != PNG_INTERLACE_NONE;
        int transparent = 0;
        png_get_tRNS(st.png, st.info, nullptr, &transparent, nullptr);
        st.alpha = (st.colorType & PNG_COLOR_MASK_ALPHA) != 0 || transparent > 0;
    });
    if (!header) {
        s->fail(log, s->context.message);
        return std::nullopt;
    }
    // The header parsed here is libpng's own; it must agree with the one checked.
    if (s->width != checked->width || s->height != checked->height) {
        s->fail(log, "its header is unclear");
        return std::nullopt;
    }
    s->open = true;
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
