#include "platform/render/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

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
    SDL_Surface* s = nullptr;
    if (double_) {
        const auto p2 = root_ / doubleDensityPath(path);
        std::error_code ec;
        if (std::filesystem::exists(p2, ec)) s = IMG_Load(p2.string().c_str());
    }
    if (!s) s = IMG_Load((root_ / path).string().c_str());
    if (!s) {
        std::fprintf(stderr, "render: no picture at %s\n", path.c_str());
    } else {
        info.texture = SDL_CreateTextureFromSurface(r_, s);
        info.pixelWidth = s->w;
        info.pixelHeight = s->h;
        SDL_FreeSurface(s);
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
