#include "platform/render/texture_cache.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/render/opacity_tally.h"
#include "platform/render/picture_upload.h"
#include "platform/storage/picture_file.h"

namespace plat {
namespace {

size_t bytesOf(const TextureInfo& t) {
    return t.texture ? static_cast<size_t>(t.pixelWidth) * static_cast<size_t>(t.pixelHeight) * 4 : 0;
}

// What decoding the file again costs: the whole picture, even where only a part is kept.
double decodedBytesOf(const TextureInfo& t) {
    const double kept = (t.trim.right - t.trim.left) * (t.trim.bottom - t.trim.top);
    return kept > 0 ? static_cast<double>(bytesOf(t)) / kept : static_cast<double>(bytesOf(t));
}

// A decoded picture is freed as soon as its texture holds it, but the heap keeps
// the pages resident; this hands them back. Pictures stay in the heap rather
// than in mappings of their own: the software renderer reads a pixel beyond a
// picture's edge now and then, harmless in the heap and fatal past a mapping.
void giveBackFreedPages() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

bool isSoftware(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    return r && SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

void keepOpacity(TextureInfo& info, const OpacityTally& tally, const SheetOptions* frames) {
    info.opaque = tally.opaque();
    if (frames) info.frameOpaque = tally.frameOpaque();
    if (!info.opaque) info.insides = tally.insides();
}

// Decodes and learns the opacity; touches nothing but its arguments, and
// allocates nothing, so that it can run on a worker thread.
bool decodeAndLearn(PendingPicture& pic, void* pixels, int pitch, OpacityTally& tally, const LogSink& log) {
    if (!pic.decodeInto(pixels, pitch, log)) return false;
    tally.addBand(0, pic.height(), static_cast<const Uint8*>(pixels), pitch);
    return true;
}

// For the software renderer: a streaming texture, whose lock hands out the
// texture's own pixels, so the file is decoded straight into them and the
// renderer's own blits read them back. In the layouts SDL itself would choose.
SDL_Texture* softwareTexture(SDL_Renderer* r, PendingPicture& pic, OpacityTally& tally, SoftwarePicture& out, const LogSink& log) {
    SDL_Texture* t = SDL_CreateTexture(r, pic.sdlFormat(), SDL_TEXTUREACCESS_STREAMING, pic.width(), pic.height());
    if (!t) return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0 || !decodeAndLearn(pic, pixels, pitch, tally, log)) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_UnlockTexture(t);
    out = {static_cast<const Uint8*>(pixels), pitch, pic.width(), pic.height(), pic.hasAlpha()};
    return t;
}

SDL_Texture* upload(SDL_Renderer* r, const PendingPicture& pic, const Uint8* pixels, int pitch) {
    SDL_Texture* t = SDL_CreateTexture(r, pic.sdlFormat(), SDL_TEXTUREACCESS_STATIC, pic.width(), pic.height());
    if (t && SDL_UpdateTexture(t, nullptr, pixels, pitch) != 0) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    return t;
}

} // namespace

// A picture decoding on a worker: for the software renderer straight into its
// texture, created and locked here and drawn by nothing until the decode is
// over; elsewhere into a buffer uploaded once it is. The worker's log lines are
// told on the main thread.
struct TextureCache::Pending {
    std::optional<PendingPicture> pic;
    bool fromDouble = false;
    std::optional<SheetOptions> frames;
    std::optional<OpacityTally> tally;  // made here, so that the worker allocates nothing
    TextureInfo info;
    SoftwarePicture software;
    void* pixels = nullptr;
    int pitch = 0;
    std::unique_ptr<Uint8[]> buffer;
    bool toTiles = false;  // decoded straight into tiles, as it was held before
    std::unique_ptr<TiledPicture> tiles;
    size_t budgeted = 0;  // the buffer's bytes, counted against the budget
    std::vector<std::string> lines;
    std::future<bool> done;
};

std::string doubleDensityPath(const std::string& path) {
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + "@2x";
    return path.substr(0, dot) + "@2x" + path.substr(dot);
}

TextureCache::TextureCache(SDL_Renderer* r, std::filesystem::path resourceRoot, LogSink log)
    : r_(r), root_(std::move(resourceRoot)), learnInsides_(r && !isSoftware(r)), buffered_(r && !isSoftware(r)),
      log_(std::move(log)), tiled_(r), budget_(kDecodeBudgetBytes), kept_(r, root_, log_, giveBackFreedPages) {
    kept_.setLearnInsides(learnInsides_);
}

TextureCache::~TextureCache() { clear(); }

void TextureCache::clear() {
    for (auto& [k, p] : pending_) {
        p->done.wait();
        if (p->info.texture) SDL_DestroyTexture(p->info.texture);
    }
    pending_.clear();
    budget_.clear();
    kept_.clear();
    for (auto* map : {&cache_, &wholes_}) {
        for (auto& [k, t] : *map)
            if (t.texture) destroy(t.texture);
        map->clear();
    }
    software_.clear();
    tiled_.clear();
}

void TextureCache::destroy(SDL_Texture* t) {
    software_.erase(t);
    if (tiled_.holds(t)) tiled_.forget(t);
    else SDL_DestroyTexture(t);
}

size_t TextureCache::heldBytes(const TextureInfo& info) const {
    return tiled_.holds(info.texture) ? tiled_.bytesOf(info.texture) : bytesOf(info);
}

void TextureCache::setPixelsPerUnit(float ppu) {
    const bool d = ppu >= 1.2f;
    if (d != double_) {
        clear();
        double_ = d;
    }
}

const TextureInfo& TextureCache::get(const std::string& path, const SheetOptions* frames) { return get(cache_, path, frames, true); }

const TextureInfo& TextureCache::getWhole(const std::string& path) { return get(wholes_, path, nullptr, false); }

const FrameKeep* TextureCache::keptOnly(const SheetOptions* frames) { return frames ? frames->keep.get() : nullptr; }

SheetPick TextureCache::sheetFrame(const std::string& path, const SheetOptions& frames, int frame, bool kept) {
    const FrameKeep* keep = keptOnly(&frames);
    if (!keep || !kept) return {&get(path, &frames)};
    auto whole = cache_.find(path);
    const bool wholeHeld = whole != cache_.end() && whole->second.texture;
    if (keep->whole()) {
        if (whole != cache_.end()) return {&touched(whole->second)};
        // The frames held so far stand in while the whole sheet decodes ahead.
        auto p = pending_.find(path);
        if (p == pending_.end() || p->second->done.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            if (const auto found = kept_.find(path, {}, frame, frame_); found.info) {
                if (p == pending_.end()) prefetch(path, &frames);
                return {found.info, found.at};
            }
        }
        return {&get(path, &frames)};
    }
    const std::string& key = keep->key();
    const auto found = kept_.find(path, key, frame, frame_);
    if (found.own) {
        // Nothing draws from the whole sheet now that the set is made.
        if (wholeHeld && !whole->second.goSoon) letGoSoonWhole(whole->second);
        return {found.info, found.at};
    }
    // A set that changed decodes on a worker while what is held stands in.
    if (!kept_.known(path, key) && (found.info || wholeHeld)) kept_.start(path, frames, *keep, double_, frame_);
    if (found.info) return {found.info, found.at};
    if (wholeHeld) return {&touched(whole->second)};
    if (kept_.make(path, frames, *keep, double_, frame_)) {
        if (const auto made = kept_.find(path, key, frame, frame_); made.info) return {made.info, made.at};
        // Drawn, yet not among the kept frames: held whole from now on, and said once.
        if (!keptMissTold_[path] && log_)
            log_("render: " + path + ": frame " + std::to_string(frame) + " shows but is not kept; the sheet is held whole");
        keptMissTold_[path] = true;
    }
    return {&get(path, &frames)};
}

TextureInfo* TextureCache::peek(const std::string& path) {
    auto it = cache_.find(path);
    return it == cache_.end() ? nullptr : &it->second;
}

const TextureInfo& TextureCache::touched(TextureInfo& info) {
    info.lastUsed = frame_;
    info.goSoon = false;
    info.drawnOnly = false;
    return info;
}

const TextureInfo& TextureCache::get(std::unordered_map<std::string, TextureInfo>& map, const std::string& path,
                                     const SheetOptions* frames, bool trim) {
    auto it = map.find(path);
    if (it != map.end()) return touched(it->second);
    if (auto p = pending_.find(path); &map == &cache_ && p != pending_.end()) {
        auto owned = std::move(p->second);
        pending_.erase(p);
        return finish(path, *owned);
    }
    // Its turn has not come: it loads now.
    if (&map == &cache_) budget_.forget(path);
    return load(map, path, frames, trim, false);
}

TextureInfo& TextureCache::load(std::unordered_map<std::string, TextureInfo>& map, const std::string& path,
                                const SheetOptions* frames, bool trim, bool doubleFailed, bool told) {
    TextureInfo info;
    info.lastUsed = frame_;
    const PictureLimits limits = pictureLimitsFor(r_);
    {
        // A file that is there but refused or damaged says so itself; only a
        // missing one is reported here, so each bad picture costs one line.
        const LogSink tell = [&](std::string_view line) {
            told = true;
            if (log_) log_(line);
        };
        const bool software = isSoftware(r_);
        // A damaged "@2x" file, found out only while decoding, still leaves the plain one.
        const auto tryFile = [&](const std::filesystem::path& file) {
            auto pic = openPicture(file, limits, tell);
            if (!pic) return false;
            // A single picture with a trim table keeps only its part that shows.
            const auto kept = trim && !frames ? readPictureTrim(root_ / trimTablePath(path), pic->width(), pic->height(), log_)
                                              : std::nullopt;
            SoftwarePicture sp;
            if (kept) {
                OpacityTally tally(kept->w, kept->h, pic->hasAlpha());
                if (learnInsides_) tally.learnInsides(nullptr);
                info.texture = textureInBands(r_, *pic, *kept, tally, software, sp, tell, uploadBandRows(pic->width()));
                if (info.texture && software) software_[info.texture] = sp;
                keepOpacity(info, tally, nullptr);
                info.trim = trimOf(*kept, pic->width(), pic->height());
                info.pixelWidth = kept->w;
                info.pixelHeight = kept->h;
                return info.texture != nullptr;
            }
            OpacityTally tally(pic->width(), pic->height(), pic->hasAlpha(), frames);
            if (learnInsides_) tally.learnInsides(frames);
            if (software) {
                if (tiled_.mayTile(path, pic->width(), pic->height(), pic->hasAlpha())) {
                    auto tiles = std::make_unique<TiledPicture>(pic->width(), pic->height());
                    info.texture = TiledStore::decodeTiles(*pic, tally, *tiles, tell) ? tiled_.adopt(path, std::move(tiles), sp)
                                                                                       : nullptr;
                } else {
                    info.texture = softwareTexture(r_, *pic, tally, sp, tell);
                }
                if (info.texture && !tiled_.holds(info.texture)) software_[info.texture] = sp;
            } else {
                // The driver keeps its own copy: bands go to it as they decode.
                info.texture = textureInBands(r_, *pic, PixelRect{0, 0, pic->width(), pic->height()}, tally, false, sp, tell,
                                              uploadBandRows(pic->width()));
            }
            keepOpacity(info, tally, frames);
            info.pixelWidth = pic->width();
            info.pixelHeight = pic->height();
            return info.texture != nullptr;
        };
        if (!(double_ && !doubleFailed && tryFile(root_ / doubleDensityPath(path)))) tryFile(root_ / path);
        ++decodes_;
        if (info.texture) {
            SDL_SetTextureScaleMode(info.texture, SDL_ScaleModeLinear);
        } else {
            info = TextureInfo{};
            info.lastUsed = frame_;
            if (!told && log_) log_("render: no picture at " + path);
        }
    }
    if (info.texture) giveBackFreedPages();
    return map.emplace(path, std::move(info)).first->second;
}

void TextureCache::prefetch(const std::string& path, const SheetOptions* frames) { prefetch(path, frames, false); }

void TextureCache::prefetch(const std::string& path, const SheetOptions* frames, bool next) {
    if (const FrameKeep* keep = keptOnly(frames); keep && !keep->whole()) {
        kept_.start(path, *frames, *keep, double_, frame_);
        return;
    }
    // Still held: announced again, it is kept.
    if (auto it = cache_.find(path); it != cache_.end()) touched(it->second);
    // A picture that keeps only a part of itself is trimmed as it loads, which the worker does not do.
    if (cache_.count(path) || pending_.count(path) || (!frames && std::filesystem::exists(root_ / trimTablePath(path)))) return;
    const PictureLimits limits = pictureLimitsFor(r_);
    auto p = std::make_unique<Pending>();
    bool told = false;
    const LogSink tell = [&](std::string_view line) {
        told = true;
        if (log_) log_(line);
    };
    if (double_) p->pic = openPicture(root_ / doubleDensityPath(path), limits, tell);
    p->fromDouble = p->pic.has_value();
    if (!p->pic) p->pic = openPicture(root_ / path, limits, tell);
    if (!p->pic) {
        // Known as missing, so that it is told once.
        TextureInfo none;
        none.lastUsed = frame_;
        ++decodes_;
        if (!told && log_) log_("render: no picture at " + path);
        cache_.emplace(path, std::move(none));
        return;
    }
    if (buffered_) {
        const size_t bytes = static_cast<size_t>(p->pic->width()) * static_cast<size_t>(p->pic->height()) * 4;
        if (!budget_.admits(bytes)) {
            budget_.wait(path, frames, next);
            return;
        }
        budget_.started(bytes);
        p->budgeted = bytes;
    }
    if (frames) p->frames = *frames;
    p->tally.emplace(p->pic->width(), p->pic->height(), p->pic->hasAlpha(), frames);
    if (learnInsides_) p->tally->learnInsides(frames);
    p->toTiles = isSoftware(r_) && tiled_.tiledBefore(path) &&
                 tiled_.mayTile(path, p->pic->width(), p->pic->height(), p->pic->hasAlpha());
    if (p->toTiles) p->tiles = std::make_unique<TiledPicture>(p->pic->width(), p->pic->height());
    if (isSoftware(r_) && !p->toTiles) {
        p->info.texture = SDL_CreateTexture(r_, p->pic->sdlFormat(), SDL_TEXTUREACCESS_STREAMING, p->pic->width(), p->pic->height());
        if (!p->info.texture) return;
        if (SDL_LockTexture(p->info.texture, nullptr, &p->pixels, &p->pitch) != 0) {
            SDL_DestroyTexture(p->info.texture);
            return;
        }
    }
    Pending* raw = p.get();
    try {
        p->done = std::async(std::launch::async, [raw] {
            const LogSink keep = [raw](std::string_view line) { raw->lines.emplace_back(line); };
            bool ok = false;
            if (raw->toTiles) {
                ok = TiledStore::decodeTiles(*raw->pic, *raw->tally, *raw->tiles, keep);
            } else if (raw->pixels) {
                ok = decodeAndLearn(*raw->pic, raw->pixels, raw->pitch, *raw->tally, keep);
            } else {
                const int pitch = raw->pic->width() * 4;
                raw->buffer.reset(new (std::nothrow) Uint8[static_cast<size_t>(pitch) * static_cast<size_t>(raw->pic->height())]);
                raw->pitch = pitch;
                ok = raw->buffer && decodeAndLearn(*raw->pic, raw->buffer.get(), pitch, *raw->tally, keep);
            }
            // SDL keeps state of its own for each thread that calls it (its error
            // text); a thread it did not start must let that go itself.
            SDL_TLSCleanup();
            return ok;
        });
    } catch (const std::system_error&) {
        // No thread to spare: it loads when first drawn, as without a prefetch.
        if (p->info.texture) SDL_DestroyTexture(p->info.texture);
        budget_.ended(p->budgeted);
        return;
    }
    pending_.emplace(path, std::move(p));
}

size_t TextureCache::bytesComingBack() const {
    size_t n = kept_.bytesComing();
    for (const auto& [path, p] : pending_) {
        const bool done = p->done.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        n += p->toTiles && done ? p->tiles->bytes() : static_cast<size_t>(p->pic->width()) * static_cast<size_t>(p->pic->height()) * 4;
    }
    return n;
}

bool TextureCache::decodesDone() const {
    return budget_.waitingCount() == 0 && std::all_of(pending_.begin(), pending_.end(), [](const auto& p) {
        return p.second->done.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
}

TextureInfo& TextureCache::finish(const std::string& path, Pending& p) {
    if (p.done.wait_for(std::chrono::seconds(0)) != std::future_status::ready) ++waited_;
    const bool ok = p.done.get();
    budget_.ended(p.budgeted);
    for (const auto& line : p.lines)
        if (log_) log_(line);
    TextureInfo info = std::move(p.info);
    info.lastUsed = frame_;
    if (ok) keepOpacity(info, *p.tally, p.frames ? &*p.frames : nullptr);
    if (ok && p.toTiles) {
        SoftwarePicture whole;
        info.texture = tiled_.adopt(path, std::move(p.tiles), whole);
        if (info.texture && !tiled_.holds(info.texture)) software_[info.texture] = whole;
    } else if (ok && p.pixels) {
        SDL_UnlockTexture(info.texture);
        p.software = {static_cast<const Uint8*>(p.pixels), p.pitch, p.pic->width(), p.pic->height(), p.pic->hasAlpha()};
        // Tiles worth holding take the whole's place at once.
        SoftwarePicture tiles;
        if (SDL_Texture* standIn = tiled_.fromWhole(path, p.software, tiles)) {
            SDL_DestroyTexture(info.texture);
            info.texture = standIn;
        } else {
            software_[info.texture] = p.software;
        }
    } else if (ok) {
        info.texture = upload(r_, *p.pic, p.buffer.get(), p.pitch);
        p.buffer.reset();
    } else if (info.texture) {
        SDL_DestroyTexture(info.texture);
        info.texture = nullptr;
    }
    ++decodes_;
    if (!info.texture && p.fromDouble) {
        // A damaged "@2x" file still leaves the plain one.
        --decodes_;
        return load(cache_, path, p.frames ? &*p.frames : nullptr, true, true, !p.lines.empty());
    }
    if (!info.texture) {
        TextureInfo none;
        none.lastUsed = frame_;
        if (p.lines.empty() && log_) log_("render: no picture at " + path);
        return cache_.emplace(path, std::move(none)).first->second;
    }
    info.pixelWidth = p.pic->width();
    info.pixelHeight = p.pic->height();
    SDL_SetTextureScaleMode(info.texture, SDL_ScaleModeLinear);
    giveBackFreedPages();
    return cache_.emplace(path, std::move(info)).first->second;
}

void TextureCache::finishReady() {
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->second->done.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        auto owned = std::move(it->second);
        const std::string path = it->first;
        it = pending_.erase(it);
        finish(path, *owned);
    }
    startWaiting();
}

void TextureCache::startWaiting() {
    while (auto w = budget_.next()) {
        prefetch(w->path, w->frames ? &*w->frames : nullptr, true);
        if (budget_.waiting(w->path)) return;
    }
}

void TextureCache::bufferDecodesAhead(size_t budgetBytes) {
    clear();
    buffered_ = true;
    budget_ = DecodeBudget(budgetBytes);
}

void TextureCache::pumpDecodes() {
    if (buffered_ && (!pending_.empty() || budget_.waitingCount() > 0)) finishReady();
}

SoftwarePicture* TextureCache::softwarePicture(SDL_Texture* t) {
    if (SoftwarePicture* tiled = tiled_.picture(t)) return tiled;
    auto it = software_.find(t);
    return it == software_.end() ? kept_.softwarePicture(t) : &it->second;
}

void TextureCache::touch(const std::string& path, const SheetOptions* frames) {
    if (const FrameKeep* keep = keptOnly(frames); keep && !keep->whole()) {
        kept_.touch(path, keep->key(), frame_);
        return;
    }
    for (auto* map : {&cache_, &wholes_})
        if (auto it = map->find(path); it != map->end() && !it->second.drawnOnly) touched(it->second);
}

void TextureCache::holdWhileDrawn(const std::string& path) {
    kept_.holdWhileDrawn(path);
    for (auto* map : {&cache_, &wholes_})
        if (auto it = map->find(path); it != map->end()) {
            it->second.drawnOnly = true;
            it->second.goSoon = decodedBytesOf(it->second) >= kGoSoonMinBytes;
        }
}

void TextureCache::letGoSoon(const std::string& path) {
    kept_.letGoSoon(path);
    for (auto* map : {&cache_, &wholes_})
        if (auto it = map->find(path); it != map->end()) letGoSoonWhole(it->second);
}

void TextureCache::letGoSoonWhole(TextureInfo& info) {
    if (decodedBytesOf(info) >= kGoSoonMinBytes) info.goSoon = true;
}

void TextureCache::dropUnused(unsigned idleFrames, unsigned soonFrames, const std::function<void(SDL_Texture*)>& onDrop) {
    finishReady();
    bool dropped = kept_.dropUnused(frame_, idleFrames, soonFrames, onDrop);
    tiled_.tileIdleWholes(frame_, soonFrames);
    for (auto* map : {&cache_, &wholes_}) {
        for (auto it = map->begin(); it != map->end();) {
            const unsigned idle = frame_ - it->second.lastUsed;
            // A file that did not load stays known, so that it is reported once.
            if (it->second.texture && (idle > idleFrames || (it->second.goSoon && idle > soonFrames))) {
                if (onDrop) onDrop(it->second.texture);
                destroy(it->second.texture);
                it = map->erase(it);
                dropped = true;
            } else {
                ++it;
            }
        }
    }
    if (dropped) giveBackFreedPages();
}

bool TextureCache::dropNow(const std::vector<std::string>& paths, const std::function<void(SDL_Texture*)>& onDrop) {
    bool dropped = false;
    for (const auto& path : paths)
        for (auto* map : {&cache_, &wholes_})
            if (auto it = map->find(path); it != map->end() && it->second.texture && it->second.goSoon) {
                if (onDrop) onDrop(it->second.texture);
                destroy(it->second.texture);
                map->erase(it);
                dropped = true;
            }
    if (dropped) giveBackFreedPages();
    return dropped;
}

size_t TextureCache::textureBytes() const {
    size_t n = 0;
    for (const auto* map : {&cache_, &wholes_})
        for (const auto& [k, t] : *map) n += heldBytes(t);
    return n + kept_.bytes();
}

void TextureCache::forEach(const std::function<void(const std::string& path, size_t bytes)>& fn) const {
    for (const auto* map : {&cache_, &wholes_})
        for (const auto& [k, t] : *map) fn(k, heldBytes(t));
    kept_.forEach(fn);
}

} // namespace plat
