/*
 * Makes the two places a frame can be drawn, an offscreen surface or a window, and lets either be
 * saved as a PNG. Both factories fill a half-built object step by step and return nullptr on
 * failure, leaving the destructor to free what was made so far. In a window, frame_ decides the
 * path: when set, the renderer draws into that surface and present() copies it to the window; when
 * null, SDL's renderer presents by itself. A framed surface keeps its old size until
 * followWindowSize() runs, so that belongs before drawing.
 */
#include "platform/render/target.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>

#include "platform/render/large_blocks.h"
#include "platform/render/window_fit.h"
#include "platform/storage/picture_file.h"

namespace plat {

// Reads back through the renderer, so it works for either target. The surface is RGBA32 to match
// the format asked of SDL_RenderReadPixels, which spares a conversion before the save.
bool RenderTarget::savePng(const std::filesystem::path& file) const {
    const int w = pixelWidth(), h = pixelHeight();
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!s || SDL_RenderReadPixels(renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
        std::fprintf(stderr, "render: cannot read the window for %s: %s\n", file.string().c_str(), SDL_GetError());
        return false;
    }
    return savePicture(*s, file);
}

// Sizes below 1 are raised to 1, so a request for 0 x 600 gives a 1 x 600 surface.
std::unique_ptr<OffscreenTarget> OffscreenTarget::create(int w, int h) {
    std::unique_ptr<OffscreenTarget> t(new OffscreenTarget());
    t->surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_RGBA32);
    if (!t->surface_) return nullptr;
    t->renderer_ = SDL_CreateSoftwareRenderer(t->surface_);
    if (!t->renderer_) return nullptr;
    return t;
}

// The renderer goes first because it draws into the surface.
OffscreenTarget::~OffscreenTarget() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

namespace {

// Taken for the title bar where the platform does not say how big the frame is.
constexpr int kAssumedTitleBar = 40;

// SDL answers with a negative index when it cannot tell the display; that becomes display 0.
int displayOf(SDL_Window* w) { return std::max(0, SDL_GetWindowDisplayIndex(w)); }

} // namespace

std::unique_ptr<WindowTarget> WindowTarget::create(const std::string& title, int w, int h, bool fullscreen,
                                                   bool software, const std::filesystem::path& icon) {
    std::unique_ptr<WindowTarget> t(new WindowTarget());
    // Else SDL would make the window's surface an OpenGL texture where it can.
    if (software) SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    // 2D drawing needs no depth or stencil buffer; without them a software OpenGL
    // driver can take its fast paths for flat textured quads.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    t->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!t->window_) {
        std::fprintf(stderr, "render: cannot open a window: %s\n", SDL_GetError());
        return nullptr;
    }
    if (software) {
        int pw = 0, ph = 0;
        SDL_GetWindowSizeInPixels(t->window_, &pw, &ph);
        t->frame_ = FrameSurface::create(pw, ph);
        // Without a frame renderer_ stays null, and the check below reports it.
        if (t->frame_) t->renderer_ = SDL_CreateSoftwareRenderer(t->frame_->surface());
    } else {
        t->renderer_ = SDL_CreateRenderer(t->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        // This fallback draws in software but leaves frame_ null, so present() still goes through
        // SDL_RenderPresent and softwareSurface() gives nullptr.
        if (!t->renderer_) t->renderer_ = SDL_CreateRenderer(t->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!t->renderer_) {
        std::fprintf(stderr, "render: cannot make a renderer: %s\n", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(t->renderer_, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE)) returnLargeBlocksAtOnce();
    if (!icon.empty()) {
        if (SDL_Surface* s = IMG_Load(icon.string().c_str())) {
            SDL_SetWindowIcon(t->window_, s);
            SDL_FreeSurface(s);
        } else {
            std::fprintf(stderr, "render: no window icon at %s\n", icon.string().c_str());
        }
    }
    if (!fullscreen) t->fitToDisplay(w, h);
    // The frame was sized before fitToDisplay() could shrink the window, so it is matched again
    // here.
    t->followWindowSize();
    return t;
}

void WindowTarget::followWindowSize() {
    if (!frame_) return;
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    frame_->resize(w, h);
}

void WindowTarget::present() {
    if (!frame_) {
        SDL_RenderPresent(renderer_);
        return;
    }
    // Fetched anew for each frame, since SDL invalidates a window's surface when the window is
    // resized.
    SDL_Surface* shown = SDL_GetWindowSurface(window_);
    if (shown && frame_->copyTo(*shown) && SDL_UpdateWindowSurface(window_) == 0) return;
    if (!presentFailed_)
        std::fprintf(stderr, "render: cannot show the frame in the window: %s\n", shown ? SDL_GetError() : "no surface");
    presentFailed_ = true;
}

bool WindowTarget::framed() const {
    int top = 0, left = 0, bottom = 0, right = 0;
    return SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 && top + left + bottom + right > 0;
}

void WindowTarget::fitToDisplay(int w, int h) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(displayOf(window_), &usable) != 0) return;
    int top = 0, left = 0, bottom = 0, right = 0;
    // A window manager may not have told its frame yet: no frame reads as unknown.
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0 || top + left + bottom + right == 0)
        top = kAssumedTitleBar;
    const WindowSize frame{left + right, top + bottom};
    const WindowSize size = fitWindow({w, h}, {usable.w, usable.h}, frame);
    if (size.w != w || size.h != h) SDL_SetWindowSize(window_, size.w, size.h);
    // SDL positions the area inside the frame, hence left and top are added. With a usable area of
    // 1920 x 1040 at 0,0, borders of 1 left, right and bottom and 30 on top, a 1280 x 720 window
    // lands at x = 1 + 638 / 2 = 320 and y = 30 + 289 / 2 = 174. The max keeps an oversized window
    // from starting before the usable area.
    SDL_SetWindowPosition(window_, usable.x + left + std::max(0, (usable.w - frame.w - size.w) / 2),
                          usable.y + top + std::max(0, (usable.h - frame.h - size.h) / 2));
}

// The renderer is destroyed while what it draws to still exists: the window goes next, and frame_,
// being a member, only after this body ends.
WindowTarget::~WindowTarget() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

int WindowTarget::pixelWidth() const {
    if (frame_) return frame_->surface()->w;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int WindowTarget::pixelHeight() const {
    if (frame_) return frame_->surface()->h;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void WindowTarget::toggleFullscreen() {
    // Asked first: a borderless window also reads as unframed, so falling through would overwrite
    // windowed_ with the display's own bounds.
    if (coversDisplay_) {
        coversDisplay_ = false;
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        SDL_SetWindowInputFocus(window_);
        return;
    }
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) {
        SDL_SetWindowFullscreen(window_, 0);
        return;
    }
    if (framed()) {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_Rect display;
    if (SDL_GetDisplayBounds(displayOf(window_), &display) != 0) return;
    // Saved before the border and size change, as these are the values the next toggle restores.
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    coversDisplay_ = true;
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
    // A border change maps the window again, which drops the keyboard's focus with it.
    SDL_RaiseWindow(window_);
    SDL_SetWindowInputFocus(window_);
}

} // namespace plat
