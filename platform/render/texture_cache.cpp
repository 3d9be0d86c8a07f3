#include "platform/render/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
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

// Streaming, so that the renderer can read the pixels back for its own blits;
// in the layouts SDL itself would choose (RGBA as decoded, RGB as XRGB).
SDL_Texture* streamingTexture(SDL_Renderer* r, SDL_Surface* s, SoftwarePicture& pic) {
    SDL_Texture* t = SDL_CreateTexture(r, s->format->format, SDL_TEXTUREACCESS_STREAMING, s->w, s->h);
    if (!t) return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_UpdateTexture(t, nullptr, s->pixels, s->pitch) != 0 || SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_UnlockTexture(t);  // the software renderer's lock hands out the texture's own pixels
    pic = {static_cast<const Uint8*>(pixels), pitch, s->w, s->h, s->format->format == SDL_PIXELFORMAT_RGBA32};
    return t;
}

SDL_Texture* softwareTexture(SDL_Renderer* r, SDL_Surface* s, SoftwarePicture& pic) {
    if (s->format->format == SDL_PIXELFORMAT_RGBA32) return streamingTexture(r, s, pic);
    if (s->format->format == SDL_PIXELFORMAT_RGB24) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB888, 0);
        SDL_Texture* t = converted ? streamingTexture(r, converted, pic) : nullptr;
        SDL_FreeSurface(converted);
        return t;
    }
    return SDL_CreateTextureFromSurface(r, s);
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
    for (auto& [k, t] : cache_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    cache_.clear();
    software_.clear();
}

void TextureCache::setPixelsPerUnit(float ppu) {
    const bool d = ppu >= 1.2f;
    if (d != double_) {
        clear();
        double_ = d;
    }
}

const TextureInfo& TextureCache::get(const std::string& path, const SheetOptions* frames) {
    auto it = cache_.find(path);
    if (it != cache_.end()) {
        it->second.lastUsed = frame_;
        it->second.goSoon = false;
        return it->second;
    }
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
        SurfacePtr s;
        if (double_) s = loadPicture(root_ / doubleDensityPath(path), limits, tell);
        if (!s) s = loadPicture(root_ / path, limits, tell);
        ++decodes_;
        if (!s) {
            if (!told && log_) log_("render: no picture at " + path);
        } else {
            info.pixelWidth = s->w;
            info.pixelHeight = s->h;
            info.opaque = opaqueRect(s.get(), 0, 0, s->w, s->h);
            if (frames) info.frameOpaque = info.opaque ? std::vector<bool>(frames->frames.size(), true) : opaqueFrames(s.get(), *frames);
            if (isSoftware(r_)) {
                SoftwarePicture pic;
                info.texture = softwareTexture(r_, s.get(), pic);
                if (info.texture && pic.pixels) software_[info.texture] = pic;
            } else {
                info.texture = SDL_CreateTextureFromSurface(r_, s.get());
            }
            if (info.texture) SDL_SetTextureScaleMode(info.texture, SDL_ScaleModeLinear);
        }
    }
    if (info.texture) giveBackFreedPages();
    return cache_.emplace(path, std::move(info)).first->second;
}

SoftwarePicture* TextureCache::softwarePicture(SDL_Texture* t) {
    auto it = software_.find(t);
    return it == software_.end() ? nullptr : &it->second;
}

void TextureCache::touch(const std::string& path) {
    if (auto it = cache_.find(path); it != cache_.end()) {
        it->second.lastUsed = frame_;
        it->second.goSoon = false;
    }
}

void TextureCache::letGoSoon(const std::string& path) {
    if (auto it = cache_.find(path); it != cache_.end() && bytesOf(it->second) >= kGoSoonMinBytes) it->second.goSoon = true;
}

void TextureCache::dropUnused(unsigned idleFrames, unsigned soonFrames, const std::function<void(SDL_Texture*)>& onDrop) {
    bool dropped = false;
    for (auto it = cache_.begin(); it != cache_.end();) {
        const unsigned idle = frame_ - it->second.lastUsed;
        // A file that did not load stays known, so that it is reported once.
        if (it->second.texture && (idle > idleFrames || (it->second.goSoon && idle > soonFrames))) {
            if (onDrop) onDrop(it->second.texture);
            software_.erase(it->second.texture);
            SDL_DestroyTexture(it->second.texture);
            it = cache_.erase(it);
            dropped = true;
        } else {
            ++it;
        }
    }
    if (dropped) giveBackFreedPages();
}

size_t TextureCache::textureBytes() const {
    size_t n = 0;
    for (const auto& [k, t] : cache_) n += bytesOf(t);
    return n;
}

void TextureCache::forEach(const std::function<void(const std::string& path, size_t bytes)>& fn) const {
    for (const auto& [k, t] : cache_) fn(k, bytesOf(t));
}

} // namespace plat
