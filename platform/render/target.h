#pragma once
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

namespace plat {

// Where frames are drawn: a real window or an offscreen surface.
class RenderTarget {
public:
    virtual ~RenderTarget() = default;
    virtual SDL_Renderer* renderer() const = 0;
    virtual int pixelWidth() const = 0;
    virtual int pixelHeight() const = 0;
    virtual void present() = 0;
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
    static std::unique_ptr<WindowTarget> create(const std::string& title, int w, int h, bool fullscreen,
                                                const std::filesystem::path& icon = {});
    ~WindowTarget() override;
    SDL_Renderer* renderer() const override { return renderer_; }
    int pixelWidth() const override;
    int pixelHeight() const override;
    void present() override { SDL_RenderPresent(renderer_); }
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
    bool coversDisplay_ = false;  // our own fullscreen, without a window manager
    SDL_Rect windowed_{};         // where it was before
};

} // namespace plat
