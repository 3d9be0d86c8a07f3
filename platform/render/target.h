#pragma once
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/frame_surface.h"

namespace plat {

// Where frames are drawn: a real window or an offscreen surface.
class RenderTarget {
public:
    virtual ~RenderTarget() = default;
    virtual SDL_Renderer* renderer() const = 0;
    virtual int pixelWidth() const = 0;
    virtual int pixelHeight() const = 0;
    virtual void present() = 0;
    // The surface frames are drawn into where the software renderer draws them.
    virtual SDL_Surface* softwareSurface() const = 0;
    // PNG of what has been drawn since the last present; call before present().
    bool savePng(const std::filesystem::path& file) const;
};

class OffscreenTarget final : public RenderTarget {
public:
    static std::unique_ptr<OffscreenTarget> create(int w, int h);
    ~OffscreenTarget() override;
    SDL_Renderer* renderer() const override { return renderer_; }
    int pixelWidth() const override { return surface_->w; }
    int pixelHeight() const override { return surface_->h; }
    void present() override {}
    SDL_Surface* softwareSurface() const override { return surface_; }
    SDL_Surface* surface() const { return surface_; }

private:
    OffscreenTarget() = default;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

class WindowTarget final : public RenderTarget {
public:
    // nullptr (with one console line) when no window can be made. A window that would
    // not fit the display's usable area with its frame opens smaller, of the same shape.
    // Software: drawn by SDL's software renderer into a frame of ours, as offscreen
    // (see windowDrawsInSoftware), else by the renderer SDL picks.
    static std::unique_ptr<WindowTarget> create(const std::string& title, int w, int h, bool fullscreen,
                                                bool software, const std::filesystem::path& icon = {});
    ~WindowTarget() override;
    SDL_Renderer* renderer() const override { return renderer_; }
    int pixelWidth() const override;
    int pixelHeight() const override;
    void present() override;
    SDL_Surface* softwareSurface() const override { return frame_ ? frame_->surface() : nullptr; }
    // A software-drawn window's frame takes the window's new size; call it when
    // the window may have changed its size, before drawing.
    void followWindowSize();
    // F11 and Alt+Enter. Where no window manager frames the window, nobody would honour
    // a fullscreen request, so the window itself covers the display, without its border.
    void toggleFullscreen();
    SDL_Window* window() const { return window_; }
    uint32_t windowId() const { return SDL_GetWindowID(window_); }

private:
    WindowTarget() = default;
    void fitToDisplay(int w, int h);
    bool framed() const;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<FrameSurface> frame_;  // drawn in software, then copied to the window
    bool presentFailed_ = false;           // said once
    bool coversDisplay_ = false;  // our own fullscreen, without a window manager
    SDL_Rect windowed_{};         // where it was before
};

} // namespace plat
