#include "platform/render/target.h"

#include <SDL_image.h>

#include <cstdio>
#include <vector>

namespace plat {

bool RenderTarget::savePng(const std::filesystem::path& file) const {
    const int w = pixelWidth(), h = pixelHeight();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = SDL_RenderReadPixels(renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0;
    if (ok) {
        std::error_code ec;
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
        ok = IMG_SavePNG(s, file.string().c_str()) == 0;
    }
    if (!ok) std::fprintf(stderr, "render: cannot write screenshot %s: %s\n", file.string().c_str(), SDL_GetError());
    SDL_FreeSurface(s);
    return ok;
}

std::unique_ptr<OffscreenTarget> OffscreenTarget::create(int w, int h) {
    std::unique_ptr<OffscreenTarget> t(new OffscreenTarget());
    t->surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_RGBA32);
    if (!t->surface_) return nullptr;
    t->renderer_ = SDL_CreateSoftwareRenderer(t->surface_);
    if (!t->renderer_) return nullptr;
    return t;
}

OffscreenTarget::~OffscreenTarget() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

std::unique_ptr<WindowTarget> WindowTarget::create(const std::string& title, int w, int h, bool fullscreen) {
    std::unique_ptr<WindowTarget> t(new WindowTarget());
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    t->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!t->window_) {
        std::fprintf(stderr, "render: cannot open a window: %s\n", SDL_GetError());
        return nullptr;
    }
    t->renderer_ = SDL_CreateRenderer(t->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!t->renderer_) t->renderer_ = SDL_CreateRenderer(t->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!t->renderer_) {
        std::fprintf(stderr, "render: cannot make a renderer: %s\n", SDL_GetError());
        return nullptr;
    }
    return t;
}

WindowTarget::~WindowTarget() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

int WindowTarget::pixelWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int WindowTarget::pixelHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void WindowTarget::toggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

} // namespace plat
