#include "platform/render/tiled_store.h"

#include <algorithm>

#include "platform/render/opacity_tally.h"

namespace plat {
namespace {

// A streaming texture of the picture, filled from its tiles; its own pixels in out.
SDL_Texture* wholeOf(SDL_Renderer* r, const TiledPicture& tiles, Uint32 format, SoftwarePicture& out) {
    SDL_Texture* t = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STREAMING, tiles.width(), tiles.height());
    if (!t) return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    // Every row is written, since a streaming lock does not promise the texture's old contents.
    tiles.copyTo(static_cast<Uint8*>(pixels), pitch);
    SDL_UnlockTexture(t);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    out = {static_cast<const Uint8*>(pixels), pitch, tiles.width(), tiles.height(), true};
    return t;
}

std::unique_ptr<TiledPicture> tilesOf(const SoftwarePicture& whole) {
    auto tiles = std::make_unique<TiledPicture>(whole.w, whole.h);
    // For a height of 100 the bands start at 0, 32, 64 and 96, the last with 4 rows.
    for (int y = 0; y < whole.h; y += TiledPicture::kTile)
        if (!tiles->addBand(y, std::min(TiledPicture::kTile, whole.h - y), whole.pixels + static_cast<ptrdiff_t>(y) * whole.pitch,
                            whole.pitch))
            return nullptr;
    return tiles;
}

} // namespace

// The store must go before its renderer, because SDL_DestroyRenderer frees the renderer's textures
// too.
TiledStore::~TiledStore() { clear(); }

void TiledStore::clear() {
    for (auto& [t, h] : held_) {
        if (h.whole) SDL_DestroyTexture(h.whole);
        SDL_DestroyTexture(t);
    }
    held_.clear();
}

bool TiledStore::mayTile(const std::string& path, int w, int h, bool alpha) const {
    // 512 x 512 texels make exactly 1048576 bytes and pass. Widening before the multiplication
    // keeps large sizes from overflowing int.
    return alpha && w > 0 && h > 0 && static_cast<size_t>(w) * static_cast<size_t>(h) * 4 >= kMinBytes &&
           !notWorth_.count(path);
}

SDL_Texture* TiledStore::keep(const std::string& path, std::unique_ptr<TiledPicture> tiles, SoftwarePicture& out) {
    SDL_Texture* standIn = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!standIn) return nullptr;
    SDL_SetTextureScaleMode(standIn, SDL_ScaleModeLinear);
    Held& h = held_[standIn];
    // Set before the move below, which empties tiles; the heap object stays where it is, so the
    // pointer in pic remains good.
    h.pic = {nullptr, 0, tiles->width(), tiles->height(), true, tiles.get()};
    h.tiles = std::move(tiles);
    out = h.pic;
    worth_.insert(path);
    return standIn;
}

bool TiledStore::decodeTiles(PendingPicture& pic, OpacityTally& tally, TiledPicture& into, const LogSink& log) {
    if (into.width() != pic.width() || into.height() != pic.height()) return false;
    const bool ok = pic.decodeBands(
        TiledPicture::kTile,
        [&](int first, int rows, std::uint8_t* pixels, int pitch) {
            tally.addBand(first, rows, pixels, pitch);
            return into.addBand(first, rows, pixels, pitch);
        },
        log);
    return ok && into.complete();
}

SDL_Texture* TiledStore::adopt(const std::string& path, std::unique_ptr<TiledPicture> tiles, SoftwarePicture& out) {
    if (!tiles || !tiles->complete()) return nullptr;
    if (tiles->worthHolding()) return keep(path, std::move(tiles), out);
    // From now on mayTile refuses this path, and tiledBefore no longer sends it straight to tiles.
    notWorth_.insert(path);
    worth_.erase(path);
    return wholeOf(r_, *tiles, SDL_PIXELFORMAT_RGBA32, out);
}

SDL_Texture* TiledStore::fromWhole(const std::string& path, const SoftwarePicture& whole, SoftwarePicture& out) {
    if (!whole.pixels || !mayTile(path, whole.w, whole.h, whole.alpha)) return nullptr;
    auto tiles = tilesOf(whole);
    if (!tiles) return nullptr;
    if (!tiles->worthHolding()) {
        notWorth_.insert(path);
        return nullptr;
    }
    return keep(path, std::move(tiles), out);
}

// The result points into the table: it lasts until the entry is forgotten or cleared, and adding
// others does not move it.
SoftwarePicture* TiledStore::picture(SDL_Texture* t) {
    auto it = held_.find(t);
    return it == held_.end() ? nullptr : &it->second.pic;
}

SDL_Texture* TiledStore::forSdl(SDL_Texture* t, unsigned frame) {
    auto it = held_.find(t);
    if (it == held_.end()) return t;
    Held& h = it->second;
    if (!h.whole) {
        SoftwarePicture whole;
        h.whole = wholeOf(r_, *h.tiles, SDL_PIXELFORMAT_RGBA32, whole);
        if (!h.whole) return nullptr;
        // Held once: the blits read the whole too while it is here.
        h.pic = whole;
        h.tiles.reset();
        ++wholesMade_;
    }
    h.wholeUsed = frame;
    return h.whole;
}

void TiledStore::tileIdleWholes(unsigned frame, unsigned idleFrames) {
    for (auto& [t, h] : held_) {
        // Unsigned subtraction stays right when the frame counter wraps. With idleFrames 60, a
        // whole used at frame 100 stays at 160 and goes at 161.
        if (!h.whole || frame - h.wholeUsed <= idleFrames) continue;
        // The tiles are cut while the whole still exists, since pic reads its pixels; on failure
        // the whole stays and a later call tries again.
        auto tiles = tilesOf(h.pic);
        if (!tiles) continue;
        SDL_DestroyTexture(h.whole);
        h.whole = nullptr;
        h.pic = {nullptr, 0, tiles->width(), tiles->height(), true, tiles.get()};
        h.tiles = std::move(tiles);
    }
}

void TiledStore::forget(SDL_Texture* t) {
    auto it = held_.find(t);
    if (it == held_.end()) return;
    if (it->second.whole) SDL_DestroyTexture(it->second.whole);
    SDL_DestroyTexture(t);
    held_.erase(it);
}

size_t TiledStore::bytesOf(SDL_Texture* t) const {
    auto it = held_.find(t);
    if (it == held_.end()) return 0;
    const Held& h = it->second;
    return h.tiles ? h.tiles->bytes() : static_cast<size_t>(h.pic.w) * static_cast<size_t>(h.pic.h) * 4;
}

} // namespace plat
