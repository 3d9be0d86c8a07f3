#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/audio_device.h"
#include "platform/display/fonts.h"
#include "platform/net/http_client.h"
#include "platform/physics/world.h"
#include "platform/render/renderer.h"
#include "platform/render/target.h"
#include "platform/runtime/app.h"
#include "platform/runtime/clock.h"
#include "platform/storage/storage.h"

namespace plat {

struct PlatformConfig {
    std::filesystem::path resourceDir;
    std::optional<std::string> dataDir;  // documents directory override
    bool headless = false;               // offscreen drawing, null audio, virtual clock
    bool render = true;                  // headless: draw frames at all
    bool virtualClock = false;           // with a window: the clock steps a frame per frame, sound off
    int windowWidth = 1366, windowHeight = 768;
    bool fullscreen = false;
    std::string title = "Krewz Run";
    std::filesystem::path icon;          // the window's icon (a PNG); none when empty
    std::string audioLog;                // headless: the null device's log
    std::optional<int64_t> epochStart;   // headless: the virtual clock's start (Unix seconds); now when unset
    float contentWidth = 1024, contentHeight = 768;
    HttpClientConfig http;
};

// The engine's services for one app: clock, loop, display, renderer, physics,
// storage, audio and HTTP. Everything the game reaches of the machine goes through it.
class Platform {
public:
    // nullptr (with one console line) when the window or renderer cannot be made.
    static std::unique_ptr<Platform> create(const PlatformConfig& cfg);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    const PlatformConfig& config() const { return cfg_; }
    Clock& clock() { return *clock_; }
    VirtualClock* virtualClock() { return virtual_; }
    App& app() { return *app_; }
    const std::shared_ptr<FontLibrary>& fonts() const { return fonts_; }
    Renderer* renderer() { return renderer_.get(); }
    RenderTarget* target() { return target_.get(); }
    PhysicsWorld& physics() { return *physics_; }
    Storage& storage() { return *storage_; }
    AudioDevice& audio() { return *audio_; }
    HttpClient& http() { return *http_; }

    // Window size in pixels and the visible part of the content area in content units.
    int pixelWidth() const;
    int pixelHeight() const;
    float contentScale() const { return contentScale_; }  // window pixels per content unit
    float visibleContentWidth() const;
    float visibleContentHeight() const;

    // Called after the window changed size (the game re-lays its layers).
    void setResizeHandler(std::function<void()> fn) { onResize_ = std::move(fn); }
    // Headless: resize the offscreen target.
    void resizeOffscreen(int w, int h);

    // Reads window events into the app's input queue. False once the user closed the window.
    bool pollEvents();
    // One frame: the app's step at the clock's time, then drawing.
    void frame();
    // Draws the tree now (also used for screenshots between frames).
    void draw();
    bool screenshot(const std::filesystem::path& file);
    // One object and its children into a PNG of its own, off screen (see drawToPicture).
    bool drawToPicture(const Node& node, int width, int height, const std::filesystem::path& file,
                       const LogSink& log = stderrSink()) const;
    // Headless: draw every frame (true) or only for screenshots.
    void setRenderEveryFrame(bool on) { cfg_.render = on; }
    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // Real-time loop at 60 Hz until quit; headless runs use frame() directly.
    void runLoop(const std::function<bool()>& beforeFrame);

private:
    explicit Platform(const PlatformConfig& cfg);
    void updateContentTransform();
    void onWindowKey(const KeyEvent& k);  // fullscreen and close hotkeys

    PlatformConfig cfg_;
    std::unique_ptr<Clock> clock_;
    VirtualClock* virtual_ = nullptr;
    std::unique_ptr<App> app_;
    std::shared_ptr<FontLibrary> fonts_;
    std::unique_ptr<RenderTarget> target_;
    WindowTarget* window_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<Storage> storage_;
    std::unique_ptr<AudioDevice> audio_;
    std::unique_ptr<HttpClient> http_;
    std::function<void()> onResize_;
    float contentScale_ = 1;
    int lastW_ = 0, lastH_ = 0;
    bool quit_ = false;
    bool sdlVideo_ = false;
};

} // namespace plat
