#include "platform/render/texture_cache.h"

#include <SDL.h>

#include <cmath>
#include <memory>
#include <new>
#include <optional>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/render/coverage.h"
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

// Each frame's pixels, grown by one pixel where the picture goes on, so that
// filtering at a frame's edge never reaches a see-through neighbour.
std::vector<bool> opaqueFrames(SDL_Surface* s, const SheetOptions& sheet) {
    std::vector<bool> out(sheet.frames.size(), false);
    if (sheet.sheetContentWidth <= 0 || sheet.sheetContentHeight <= 0) return out;
    const double sx = static_cast<double>(s->w) / sheet.sheetContentWidth;
    const double sy = static_cast<double>(s->h) / sheet.sheetContentHeight;
    for (size_t i = 0; i < sheet.frames.size(); ++i) {
        const SheetFrame& f = sheet.frames[i];
        const int x0 = std::max(0, static_cast<int>(std::floor(f.x * sx)) - 1);
        const int y0 = std::max(0, static_cast<int>(std::floor(f.y * sy)) - 1);
        const int x1 = std::min(s->w, static_cast<int>(std::ceil((f.x + f.width) * sx)) + 1);
        const int y1 = std::min(s->h, static_cast<int>(std::ceil((f.y + f.height) * sy)) + 1);
        out[i] = f.width > 0 && f.height > 0 && opaqueRect(s, x0, y0, x1 - x0, y1 - y0);
    }
    return out;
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

// The decoded pixels seen as a surface, for the opacity checks.
struct PixelView {
    SDL_Surface* s;
    PixelView(void* pixels, int pitch, int w, int h, Uint32 format)
        : s(SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, format)) {}
    ~PixelView() { SDL_FreeSurface(s); }
    PixelView(const PixelView&) = delete;
    PixelView& operator=(const PixelView&) = delete;
};

void learnOpacity(TextureInfo& info, void* pixels, int pitch, const PendingPicture& pic, const SheetOptions* frames) {
    const PixelView view(pixels, pitch, pic.width(), pic.height(), pic.sdlFormat());
    info.opaque = view.s && opaqueRect(view.s, 0, 0, pic.width(), pic.height());
    if (frames) info.frameOpaque = info.opaque || !view.s ? std::vector<bool>(frames->frames.size(), info.opaque) : opaqueFrames(view.s, *frames);
}

// For the software renderer: a streaming texture, whose lock hands out the
// texture's own pixels, so the file is decoded straight into them and the
// renderer's own blits read them back. In the layouts SDL itself would choose.
SDL_Texture* softwareTexture(SDL_Renderer* r, PendingPicture& pic, TextureInfo& info, const SheetOptions* frames,
                             SoftwarePicture& out, const LogSink& log) {
    SDL_Texture* t = SDL_CreateTexture(r, pic.sdlFormat(), SDL_TEXTUREACCESS_STREAMING, pic.width(), pic.height());
    if (!t) return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0 || !pic.decodeInto(pixels, pitch, log)) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    learnOpacity(info, pixels, pitch, pic, frames);
    SDL_UnlockTexture(t);
    out = {static_cast<const Uint8*>(pixels), pitch, pic.width(), pic.height(), pic.hasAlpha()};
    return t;
}

// Elsewhere the driver keeps its own copy, so the file is decoded into one
// buffer, uploaded to a static texture, and the buffer let go.
SDL_Texture* uploadedTexture(SDL_Renderer* r, PendingPicture& pic, TextureInfo& info, const SheetOptions* frames,
                             const LogSink& log) {
    const int pitch = pic.width() * 4;
    std::unique_ptr<Uint8[]> pixels(new (std::nothrow) Uint8[static_cast<size_t>(pitch) * static_cast<size_t>(pic.height())]);
    if (!pixels || !pic.decodeInto(pixels.get(), pitch, log)) return nullptr;
    learnOpacity(info, pixels.get(), pitch, pic, frames);
    SDL_Texture* t = SDL_CreateTexture(r, pic.sdlFormat(), SDL_TEXTUREACCESS_STATIC, pic.width(), pic.height());
    if (t && SDL_UpdateTexture(t, nullptr, pixels.get(), pitch) != 0) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    return t;
}

// A picture with a trim table: decoded whole, then only the kept part goes into
// its texture (streaming for the software renderer, as above).
SDL_Texture* trimmedTexture(SDL_Renderer* r, PendingPicture& pic, const PixelRect& kept, TextureInfo& info, bool software,
                            SoftwarePicture& out, const LogSink& log) {
    const int pitch = pic.width() * 4;
    std::unique_ptr<Uint8[]> pixels(new (std::nothrow) Uint8[static_cast<size_t>(pitch) * static_cast<size_t>(pic.height())]);
    if (!pixels || !pic.decodeInto(pixels.get(), pitch, log)) return nullptr;
    Uint8* at = pixels.get() + static_cast<size_t>(kept.y) * static_cast<size_t>(pitch) + static_cast<size_t>(kept.x) * 4;
    {
        const PixelView view(at, pitch, kept.w, kept.h, pic.sdlFormat());
        info.opaque = view.s && opaqueRect(view.s, 0, 0, kept.w, kept.h);
    }
    SDL_Texture* t = SDL_CreateTexture(r, pic.sdlFormat(), software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                       kept.w, kept.h);
    if (!t) return nullptr;
    if (SDL_UpdateTexture(t, nullptr, at, pitch) != 0) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    if (software) {
        void* own = nullptr;
        int ownPitch = 0;
        if (SDL_LockTexture(t, nullptr, &own, &ownPitch) != 0) {
            SDL_DestroyTexture(t);
            return nullptr;
        }
        SDL_UnlockTexture(t);
        out = {static_cast<const Uint8*>(own), ownPitch, kept.w, kept.h, pic.hasAlpha()};
    }
    return t;
}

} // namespace

std::string doubleDensityPath(const std::string& path) {
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + "@2x";
    return path.substr(0, dot) + "@2x" + path.substr(dot);
}

TextureCache::~TextureCache() { clear(); }

void TextureCache::clear() {
    for (auto* map : {&cache_, &wholes_}) {
        for (auto& [k, t] : *map)
            if (t.texture) SDL_DestroyTexture(t.texture);
        map->clear();
    }
    software_.clear();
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

TextureInfo* TextureCache::peek(const std::string& path) {
    auto it = cache_.find(path);
    return it == cache_.end() ? nullptr : &it->second;
}

const TextureInfo& TextureCache::touched(TextureInfo& info) {
    info.lastUsed = frame_;
    info.goSoon = false;
    return info;
}

const TextureInfo& TextureCache::get(std::unordered_map<std::string, TextureInfo>& map, const std::string& path,
                                     const SheetOptions* frames, bool trim) {
    auto it = map.find(path);
    if (it != map.end()) return touched(it->second);
    TextureInfo info;
    info.lastUsed = frame_;
    const PictureLimits limits = pictureLimitsFor(r_);
    {
        // A file that is there but refused or damaged says so itself; only a
        // missing one is reported here, so each bad picture costs one line.
        bool told = false;
        const LogSink tell = [&](std::string_view line) {
            told = true;
            if (log_) log_(line);
        };
        const bool software = isSoftware(r_);
        // A damaged "@2x" file, found out only while decoding, still leaves the plain one.
        const auto load = [&](const std::filesystem::path& file) {
            auto pic = openPicture(file, limits, tell);
            if (!pic) return false;
            // A single picture with a trim table keeps only its part that shows.
            const auto kept = trim && !frames ? readPictureTrim(root_ / trimTablePath(path), pic->width(), pic->height(), log_)
                                              : std::nullopt;
            if (kept) {
                SoftwarePicture sp;
                info.texture = trimmedTexture(r_, *pic, *kept, info, software, sp, tell);
                if (info.texture && software) software_[info.texture] = sp;
                info.trim = trimOf(*kept, pic->width(), pic->height());
                info.pixelWidth = kept->w;
                info.pixelHeight = kept->h;
                return info.texture != nullptr;
            }
            if (software) {
                SoftwarePicture sp;
                info.texture = softwareTexture(r_, *pic, info, frames, sp, tell);
                if (info.texture) software_[info.texture] = sp;
            } else {
                info.texture = uploadedTexture(r_, *pic, info, frames, tell);
            }
            info.pixelWidth = pic->width();
            info.pixelHeight = pic->height();
            return info.texture != nullptr;
        };
        if (!(double_ && load(root_ / doubleDensityPath(path)))) load(root_ / path);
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

SoftwarePicture* TextureCache::softwarePicture(SDL_Texture* t) {
    auto it = software_.find(t);
    return it == software_.end() ? nullptr : &it->second;
}

void TextureCache::touch(const std::string& path) {
    for (auto* map : {&cache_, &wholes_})
        if (auto it = map->find(path); it != map->end()) touched(it->second);
}

void TextureCache::letGoSoon(const std::string& path) {
    for (auto* map : {&cache_, &wholes_})
        if (auto it = map->find(path); it != map->end() && decodedBytesOf(it->second) >= kGoSoonMinBytes) it->second.goSoon = true;
}

void TextureCache::dropUnused(unsigned idleFrames, unsigned soonFrames, const std::function<void(SDL_Texture*)>& onDrop) {
    bool dropped = false;
    for (auto* map : {&cache_, &wholes_}) {
        for (auto it = map->begin(); it != map->end();) {
            const unsigned idle = frame_ - it->second.lastUsed;
            // A file that did not load stays known, so that it is reported once.
            if (it->second.texture && (idle > idleFrames || (it->second.goSoon && idle > soonFrames))) {
                if (onDrop) onDrop(it->second.texture);
                software_.erase(it->second.texture);
                SDL_DestroyTexture(it->second.texture);
                it = map->erase(it);
                dropped = true;
            } else {
                ++it;
            }
        }
    }
    if (dropped) giveBackFreedPages();
}

size_t TextureCache::textureBytes() const {
    size_t n = 0;
    for (const auto* map : {&cache_, &wholes_})
        for (const auto& [k, t] : *map) n += bytesOf(t);
    return n;
}

void TextureCache::forEach(const std::function<void(const std::string& path, size_t bytes)>& fn) const {
    for (const auto* map : {&cache_, &wholes_})
        for (const auto& [k, t] : *map) fn(k, bytesOf(t));
}

} // namespace plat
