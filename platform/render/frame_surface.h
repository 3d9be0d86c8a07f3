// The picture a software-drawn window is drawn into, in the pixel format the
// offscreen game draws in, so both draw the same bytes. SDL's software renderer
// stays bound to the surface it was made for: a new window size changes this
// surface in place (its pixels and size) instead of making a new renderer,
// which would drop every picture the old one held.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace plat {

class FrameSurface {
public:
    static std::unique_ptr<FrameSurface> create(int w, int h);
    ~FrameSurface();
    FrameSurface(const FrameSurface&) = delete;
    FrameSurface& operator=(const FrameSurface&) = delete;

    SDL_Surface* surface() const { return surface_; }
    // Sizes under one pixel are taken as one; the pixels start black.
    void resize(int w, int h);
    // Copies the frame into a window's surface of any 32-bit format, over the
    // part both cover; false where the surface's format is not one of those.
    bool copyTo(SDL_Surface& window) const;

private:
    FrameSurface() = default;
    std::vector<uint32_t> pixels_;
    SDL_Surface* surface_ = nullptr;
};

} // namespace plat
