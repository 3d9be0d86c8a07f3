/*
 * Decodes a sheet in bands and copies only the wanted frames into a smaller texture, keeping one
 * Held per path and key. start() or make() runs prepare(), decodeKept() fills the pixels on a
 * worker or on the calling thread, and finish() turns them into a usable texture and marks the set
 * ready. Renderer calls stay outside the worker, which touches only its own Held. Drawing goes
 * through find(), which refreshes lastUsed, and dropUnused() compares that with the current frame
 * to let sets go. A set that failed stays listed, so its key is not tried again before clear().
 */
#include "platform/render/kept_sheets.h"

#include <chrono>
#include <future>
#include <new>
#include <optional>
#include <system_error>

#include "platform/render/kept_insides.h"
#include "platform/render/opacity_tally.h"
#include "platform/render/picture_upload.h"
#include "platform/render/texture_cache.h"
#include "platform/storage/picture_file.h"

namespace plat {

// Ends up ready or failed, and neither is undone. It lives behind a unique_ptr because the worker
// keeps its address while the list around it may grow.
struct KeptSheets::Held {
    std::string key;
    TextureInfo info;  // the kept frames' texture; frameOpaque by frame number - 1
    KeptLayout layout;
    bool ready = false;   // the texture is made
    bool failed = false;  // it cannot be: the whole sheet serves
    // While it decodes (on a worker, or here): the file, the table, and where
    // the kept texels go (the software texture's own pixels, locked, or a
    // buffer uploaded when the decode is over).
    std::optional<PendingPicture> pic;
    std::optional<OpacityTally> tally;  // of the whole sheet's frames, as its rows go by
    void* pixels = nullptr;
    int pitch = 0;
    std::unique_ptr<Uint8[]> buffer;
    // What the decode had to say, held back so that finish() calls log_ and the worker does not.
    std::vector<std::string> lines;
    std::future<bool> done;
    bool decodedHere = false;

    bool holds(int frame) const {
        return ready && frame >= 1 && static_cast<size_t>(frame) <= layout.shifts.size() &&
               layout.shifts[static_cast<size_t>(frame - 1)].kept;
    }
    bool decoding() const { return done.valid() || decodedHere; }
};

namespace {

bool isSoftware(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    return r && SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// Decodes the sheet and keeps only the kept frames' texels; touches nothing
// but h, so that it can run on a worker thread.
bool decodeKept(KeptSheets::Held& h);

} // namespace

KeptSheets::KeptSheets(SDL_Renderer* r, std::filesystem::path resourceRoot, LogSink log, std::function<void()> freed)
    : r_(r), root_(std::move(resourceRoot)), log_(std::move(log)), freed_(std::move(freed)), software_(isSoftware(r)) {}

KeptSheets::~KeptSheets() { clear(); }

void KeptSheets::clear() {
    for (auto& [path, list] : sheets_)
        for (auto& h : list) {
            // The worker may still be writing into the software texture's pixels, so it must end
            // before the texture is destroyed.
            if (h->done.valid()) h->done.wait();
            if (h->info.texture) SDL_DestroyTexture(h->info.texture);
        }
    sheets_.clear();
    pictures_.clear();
}

KeptSheets::Held* KeptSheets::held(const std::string& path, const std::string& key) const {
    auto it = sheets_.find(path);
    if (it == sheets_.end()) return nullptr;
    for (const auto& h : it->second)
        if (h->key == key) return h.get();
    return nullptr;
}

bool KeptSheets::known(const std::string& path, const std::string& key) const { return held(path, key) != nullptr; }

bool KeptSheets::made(const std::string& path, const std::string& key) const {
    const Held* h = held(path, key);
    return h && h->ready;
}

KeptSheets::Found KeptSheets::find(const std::string& path, const std::string& key, int frame, unsigned now) {
    auto it = sheets_.find(path);
    if (it == sheets_.end()) return {};
    Held* own = nullptr;
    Held* other = nullptr;
    for (auto& h : it->second) {
        if (h->key == key) {
            // A worker that is done costs only its texture's making.
            if (h->done.valid() && h->done.wait_for(std::chrono::seconds(0)) == std::future_status::ready) finish(*h);
            // A set that just failed in finish() is not ready, so holds() turns it down and
            // another set may still serve.
            if (h->holds(frame)) own = h.get();
        } else if (!other && h->holds(frame)) {
            other = h.get();
        }
    }
    Held* use = own ? own : other;
    if (!use) return {};
    // Being drawn cancels an early release, whether it came from supersede(), letGoSoon() or
    // holdWhileDrawn(), so an older set stays while frames are still taken from it.
    use->info.lastUsed = now;
    use->info.goSoon = false;
    use->info.drawnOnly = false;
    return {&use->info, &use->layout.shifts[static_cast<size_t>(frame - 1)], use == own};
}

void KeptSheets::touch(const std::string& path, const std::string& key, unsigned now) {
    if (Held* h = held(path, key); h && h->ready && !h->info.drawnOnly) {
        h->info.lastUsed = now;
        h->info.goSoon = false;
    }
}

void KeptSheets::holdWhileDrawn(const std::string& path) {
    auto it = sheets_.find(path);
    if (it == sheets_.end()) return;
    for (auto& h : it->second)
        if (h->ready) h->info.drawnOnly = h->info.goSoon = true;
}

void KeptSheets::letGoSoon(const std::string& path) {
    auto it = sheets_.find(path);
    if (it == sheets_.end()) return;
    for (auto& h : it->second)
        if (h->ready) h->info.goSoon = true;
}

namespace {

// Opens the sheet's file, lays out its kept frames and makes the texture they
// go into; false when the set cannot be made.
bool prepare(KeptSheets::Held& h, SDL_Renderer* r, bool software, const std::filesystem::path& root, const std::string& path,
             const SheetOptions& sheet, const FrameKeep& keep, bool useDouble, bool learnInsides, const LogSink& log) {
    const PictureLimits limits = pictureLimitsFor(r);
    // A refused or damaged file says so when the whole sheet loads in its place.
    const LogSink quiet;
    // The layout works from the decoded size, so either file fits the same table: with a content
    // width of 100 and a picture 200 wide, a frame at x 10 starts at texel 20 and its border at
    // 18.
    if (useDouble) h.pic = openPicture(root / doubleDensityPath(path), limits, quiet);
    if (!h.pic) h.pic = openPicture(root / path, limits, quiet);
    if (!h.pic) return false;
    auto layout = layoutKeptFrames(sheet, h.pic->width(), h.pic->height(), keep.frames(), path, log);
    if (!layout) return false;
    h.layout = std::move(*layout);
    h.tally.emplace(h.pic->width(), h.pic->height(), h.pic->hasAlpha(), &sheet);
    if (learnInsides) h.tally->learnInsides(&sheet);
    const int w = h.layout.width, hh = h.layout.height;
    if (software) {
        h.info.texture = SDL_CreateTexture(r, h.pic->sdlFormat(), SDL_TEXTUREACCESS_STREAMING, w, hh);
        if (!h.info.texture) return false;
        // The lock stays on for the whole decode, so that the bands are written straight into the
        // texture; finish() releases it.
        if (SDL_LockTexture(h.info.texture, nullptr, &h.pixels, &h.pitch) != 0) {
            SDL_DestroyTexture(h.info.texture);
            h.info.texture = nullptr;
            return false;
        }
    } else {
        // Here the texture waits until finish(), because the worker must not call the renderer;
        // plain memory at 4 bytes a pixel takes the rows meanwhile.
        h.pitch = w * 4;
        h.buffer.reset(new (std::nothrow) Uint8[static_cast<size_t>(h.pitch) * static_cast<size_t>(hh)]);
        if (!h.buffer) return false;
        h.pixels = h.buffer.get();
    }
    h.info.pixelWidth = w;
    h.info.pixelHeight = hh;
    return true;
}

bool decodeKept(KeptSheets::Held& h) {
    const LogSink keep = [&h](std::string_view line) { h.lines.emplace_back(line); };
    PendingPicture& pic = *h.pic;
    auto* out = static_cast<Uint8*>(h.pixels);
    // The sheet is never held whole: each band of its rows leaves only the kept texels.
    return pic.decodeBands(
        uploadBandRows(pic.width()),
        [&h, out](int first, int rows, std::uint8_t* pixels, int pitch) {
            copyKeptRows(h.layout, first, rows, pixels, pitch, out, h.pitch);
            // The tally gets the full band, not the kept copy: it was sized to the whole picture,
            // and keptInsides() moves what it learnt to the kept places later.
            h.tally->addBand(first, rows, pixels, pitch);
            return true;
        },
        keep);
}

} // namespace

void KeptSheets::start(const std::string& path, const SheetOptions& sheet, const FrameKeep& keep, bool useDouble, unsigned now) {
    if (keep.whole()) return;
    if (Held* known = held(path, keep.key())) {
        // Still held: announced again, it is kept.
        if (known->ready) {
            known->info.lastUsed = now;
            known->info.goSoon = known->info.drawnOnly = false;
        }
        return;
    }
    auto h = std::make_unique<Held>();
    h->key = keep.key();
    h->info.lastUsed = now;
    if (!prepare(*h, r_, software_, root_, path, sheet, keep, useDouble, learnInsides_, log_)) {
        h->failed = true;
        sheets_[path].push_back(std::move(h));
        return;
    }
    // Moving h into the list below moves the pointer, not the Held, so raw stays good for the
    // worker.
    Held* raw = h.get();
    try {
        // The worker calls libpng only: SDL keeps no state of its for it.
        h->done = std::async(std::launch::async, [raw] { return decodeKept(*raw); });
    } catch (const std::system_error&) {
        // No thread to spare: it is made when first needed.
        if (h->info.texture) SDL_DestroyTexture(h->info.texture);
        // h is dropped without being listed, so known() still answers false and a later start() or
        // make() opens the file afresh.
        return;
    }
    sheets_[path].push_back(std::move(h));
}

bool KeptSheets::make(const std::string& path, const SheetOptions& sheet, const FrameKeep& keep, bool useDouble, unsigned now) {
    if (keep.whole()) return false;
    Held* h = held(path, keep.key());
    if (!h) {
        auto fresh = std::make_unique<Held>();
        fresh->key = keep.key();
        fresh->info.lastUsed = now;
        h = fresh.get();
        sheets_[path].push_back(std::move(fresh));
        if (!prepare(*h, r_, software_, root_, path, sheet, keep, useDouble, learnInsides_, log_)) {
            if (h->info.texture) SDL_DestroyTexture(h->info.texture);
            h->info.texture = nullptr;
            h->failed = true;
            return false;
        }
        h->decodedHere = true;
    }
    // Runs the decode here for a fresh set, or blocks in done.get() for a worker's; a ready or
    // failed set skips this and answers at once.
    if (h->decoding()) finish(*h);
    h->info.lastUsed = now;
    return h->ready;
}

// Closes a decode once: a future gives its result a single time, so done and decodedHere are both
// cleared straight after and decoding() turns false.
void KeptSheets::finish(Held& h) {
    const bool ok = h.decodedHere ? decodeKept(h) : h.done.get();
    h.decodedHere = false;
    h.done = {};
    for (const auto& line : h.lines)
        if (log_) log_(line);
    h.lines.clear();
    if (ok && software_) {
        SDL_UnlockTexture(h.info.texture);
        // The entry keeps the address the lock gave, as h.pixels is cleared below; dropUnused()
        // and clear() remove it along with its texture.
        pictures_[h.info.texture] = {static_cast<const Uint8*>(h.pixels), h.pitch, h.layout.width, h.layout.height, h.pic->hasAlpha()};
    } else if (ok) {
        h.info.texture = SDL_CreateTexture(r_, h.pic->sdlFormat(), SDL_TEXTUREACCESS_STATIC, h.layout.width, h.layout.height);
        if (h.info.texture && SDL_UpdateTexture(h.info.texture, nullptr, h.buffer.get(), h.pitch) != 0) {
            SDL_DestroyTexture(h.info.texture);
            h.info.texture = nullptr;
        }
    }
    h.buffer.reset();
    h.pixels = nullptr;
    // Covers a failed decode and a texture that could not be made or filled. Only a failed
    // software decode still has a texture to destroy.
    if (!ok || !h.info.texture) {
        if (h.info.texture) SDL_DestroyTexture(h.info.texture);
        h.info.texture = nullptr;
        h.failed = true;
        h.pic.reset();
        h.tally.reset();
        return;
    }
    h.pic.reset();
    h.info.frameOpaque = h.tally->frameOpaque();
    if (learnInsides_) h.info.insides = keptInsides(h.tally->insides(), h.layout);
    h.tally.reset();
    SDL_SetTextureScaleMode(h.info.texture, SDL_ScaleModeLinear);
    h.ready = true;
    supersede(h);
    // Called after the buffer, the picture and the tally are released, so that their memory is
    // among what can be handed back.
    if (freed_) freed_();
}

void KeptSheets::supersede(const Held& current) {
    for (auto& [path, list] : sheets_)
        for (auto& h : list)
            if (h.get() == &current)
                for (auto& other : list)
                    if (other.get() != &current && other->ready) other->info.goSoon = true;
}

bool KeptSheets::dropUnused(unsigned now, unsigned idleFrames, unsigned soonFrames, const std::function<void(SDL_Texture*)>& onDrop) {
    bool dropped = false;
    for (auto& [path, list] : sheets_) {
        for (auto& h : list)
            if (h->done.valid() && h->done.wait_for(std::chrono::seconds(0)) == std::future_status::ready) finish(*h);
        for (auto it = list.begin(); it != list.end();) {
            Held& h = **it;
            // Unsigned subtraction stays right when a 32-bit counter wraps: lastUsed 4294967290
            // and now 4 give 10.
            const unsigned idle = now - h.info.lastUsed;
            // With soonFrames 60, a marked set last used at frame 100 survives frame 160 and goes
            // at 161. Failed and decoding sets are not ready, so they stay.
            if (h.ready && (idle > idleFrames || (h.info.goSoon && idle > soonFrames))) {
                // The callback runs while the handle is still good. The pictures_ entry goes too,
                // since SDL may later give a new texture the same address.
                if (onDrop) onDrop(h.info.texture);
                pictures_.erase(h.info.texture);
                SDL_DestroyTexture(h.info.texture);
                it = list.erase(it);
                dropped = true;
            } else {
                ++it;
            }
        }
    }
    return dropped;
}

SoftwarePicture* KeptSheets::softwarePicture(SDL_Texture* t) {
    auto it = pictures_.find(t);
    return it == pictures_.end() ? nullptr : &it->second;
}

size_t KeptSheets::bytes() const {
    size_t n = 0;
    for (const auto& [path, list] : sheets_)
        for (const auto& h : list)
            if (h->ready) n += static_cast<size_t>(h->info.pixelWidth) * static_cast<size_t>(h->info.pixelHeight) * 4;
    return n;
}

// A software set has its texture from prepare() on and the others only a buffer, so either one
// marks a set that already takes room.
size_t KeptSheets::bytesComing() const {
    size_t n = 0;
    for (const auto& [path, list] : sheets_)
        for (const auto& h : list)
            if (!h->ready && !h->failed && (h->info.texture || h->buffer))
                n += static_cast<size_t>(h->info.pixelWidth) * static_cast<size_t>(h->info.pixelHeight) * 4;
    return n;
}

void KeptSheets::forEach(const std::function<void(const std::string& name, size_t bytes)>& fn) const {
    for (const auto& [path, list] : sheets_)
        for (const auto& h : list)
            if (h->ready) fn(path, static_cast<size_t>(h->info.pixelWidth) * static_cast<size_t>(h->info.pixelHeight) * 4);
}

} // namespace plat
