#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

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

// A PNG whose header has been read and found within limits, not yet decoded, so
// that it can be decoded straight into pixels its caller owns (a texture's own),
// or a band of rows at a time, and never be held twice. The file is read as the
// decode goes, never whole. Decoding needs no renderer: it may run on any thread.
class PendingPicture {
public:
    PendingPicture(PendingPicture&&) noexcept;
    PendingPicture& operator=(PendingPicture&&) noexcept;
    ~PendingPicture();

    int width() const;
    int height() const;
    // Whether the file can hold a see-through pixel. The layout decoded is then
    // RGBA bytes (SDL_PIXELFORMAT_RGBA32), else XRGB words (SDL_PIXELFORMAT_RGB888,
    // the unused byte zero): what SDL itself makes of RGBA and RGB files.
    bool hasAlpha() const;
    std::uint32_t sdlFormat() const;
    // Decodes into height() rows of width() * 4 bytes, pitch bytes apart. Once
    // only (later tries fail silently); false, with one line to log, when the
    // file turns out damaged.
    bool decodeInto(void* pixels, int pitch, const LogSink& log = stderrSink());

    // Gets the rows firstRow .. firstRow + rows - 1, in the layout above, pitch
    // bytes apart; false stops the decode.
    using BandSink = std::function<bool(int firstRow, int rows, std::uint8_t* pixels, int pitch)>;
    // Decodes bandRows rows at a time (the last band may be shorter; any count
    // from 1 up, the height or more meaning all at once) into a buffer of its
    // own that holds one band, handing each band to sink top to bottom. The
    // bytes are those decodeInto gives. Once only; false when the sink stopped
    // it, or, with one line to log, when the file turns out damaged: then the
    // bands already handed over are no picture and the caller drops them.
    bool decodeBands(int bandRows, const BandSink& sink, const LogSink& log = stderrSink());

private:
    struct State;
    explicit PendingPicture(std::unique_ptr<State> s);
    friend std::optional<PendingPicture> openPicture(const std::filesystem::path&, const PictureLimits&, const LogSink&);
    std::unique_ptr<State> s_;
};

// Reads the PNG at path through the regular-file check and its header within
// limits, so a hostile file can neither hang the start nor take the machine's
// memory. Nothing for a missing file (silently) or a refused one (one line).
std::optional<PendingPicture> openPicture(const std::filesystem::path& path, const PictureLimits& limits = {},
                                          const LogSink& log = stderrSink());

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
