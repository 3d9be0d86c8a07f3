#include "platform/render/frame_surface.h"

#include <algorithm>

namespace plat {

std::unique_ptr<FrameSurface> FrameSurface::create(int w, int h) {
    std::unique_ptr<FrameSurface> f(new FrameSurface());
    w = std::max(1, w), h = std::max(1, h);
    f->pixels_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    f->surface_ = SDL_CreateRGBSurfaceWithFormatFrom(f->pixels_.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!f->surface_) return nullptr;
    return f;
}

FrameSurface::~FrameSurface() {
    if (surface_) SDL_FreeSurface(surface_);
}

void FrameSurface::resize(int w, int h) {
    w = std::max(1, w), h = std::max(1, h);
    if (w == surface_->w && h == surface_->h) return;
    std::vector<uint32_t> next(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    pixels_.swap(next);
    // The surface's own pixels (SDL_PREALLOC) are ours; its format and blit maps
    // do not depend on its size.
    surface_->pixels = pixels_.data();
    surface_->w = w;
    surface_->h = h;
    surface_->pitch = w * 4;
    SDL_SetClipRect(surface_, nullptr);
}

bool FrameSurface::copyTo(SDL_Surface& window) const {
    if (window.format->BytesPerPixel != 4) return false;
    const int w = std::min(surface_->w, window.w), h = std::min(surface_->h, window.h);
    const bool lock = SDL_MUSTLOCK(&window);
    if (lock && SDL_LockSurface(&window) != 0) return false;
    bool done = true;
    const Uint32 to = window.format->format;
    const bool swapRedBlue = surface_->format->format == SDL_PIXELFORMAT_ABGR8888 &&
                             (to == SDL_PIXELFORMAT_RGB888 || to == SDL_PIXELFORMAT_ARGB8888);
    if (swapRedBlue) {
        // The X11 visuals' order: red and blue change places (a loop the compiler
        // makes wide; SDL's own converter takes about four times as long).
        for (int y = 0; y < h; ++y) {
            const auto* in = reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch);
            auto* out = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(window.pixels) + y * window.pitch);
            for (int x = 0; x < w; ++x) {
                const uint32_t p = in[x];
                out[x] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
            }
        }
    } else {
        done = SDL_ConvertPixels(w, h, surface_->format->format, surface_->pixels, surface_->pitch, to, window.pixels,
                                 window.pitch) == 0;
    }
    if (lock) SDL_UnlockSurface(&window);
    return done;
}

} // namespace plat
