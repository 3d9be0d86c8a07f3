#include "platform/render/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

#include "platform/storage/picture_file.h"

namespace plat {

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
}

void TextureCache::setPixelsPerUnit(float ppu) {
    const bool d = ppu >= 1.2f;
    if (d != double_) {
        clear();
        double_ = d;
    }
}

const TextureInfo& TextureCache::get(const std::string& path) {
    auto it = cache_.find(path);
    if (it != cache_.end()) return it->second;
    TextureInfo info;
    const PictureLimits limits = pictureLimitsFor(r_);
    SurfacePtr s;
    if (double_) s = loadPicture(root_ / doubleDensityPath(path), limits);
    if (!s) s = loadPicture(root_ / path, limits);
    if (!s) {
        std::fprintf(stderr, "render: no picture at %s\n", path.c_str());
    } else {
        info.texture = SDL_CreateTextureFromSurface(r_, s.get());
        info.pixelWidth = s->w;
        info.pixelHeight = s->h;
        if (info.texture) SDL_SetTextureScaleMode(info.texture, SDL_ScaleModeLinear);
    }
    return cache_.emplace(path, info).first->second;
}

size_t TextureCache::textureBytes() const {
    size_t n = 0;
    for (const auto& [k, t] : cache_) n += static_cast<size_t>(t.pixelWidth) * static_cast<size_t>(t.pixelHeight) * 4;
    return n;
}

} // namespace plat
