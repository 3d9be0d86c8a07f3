/*
 * Builds the services one app runs on, feeds them window input and drives them frame by frame.
 * create() makes them in dependency order and hooks physics, HTTP and audio into the app's frame;
 * runLoop() then alternates pollEvents(), which turns SDL events into queued app input, with
 * frame(), which steps the app and draws its tree. window_ is the switch between window and
 * offscreen mode: a second, non-owning view of target_ that stays null when headless. Size changes
 * meet in updateContentTransform(), which keeps the root node, the renderer and the remembered
 * size in step.
 */
#include "platform/runtime/platform.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <thread>

#include "platform/audio/audio_factory.h"
#include "platform/render/gl_probe.h"
#include "platform/render/group_picture.h"
#include "platform/render/large_blocks.h"

namespace plat {

Platform::Platform(const PlatformConfig& cfg) : cfg_(cfg) {}

std::unique_ptr<Platform> Platform::create(const PlatformConfig& cfg) {
    oneHeapForAllThreads();
    std::unique_ptr<Platform> p(new Platform(cfg));
    if (cfg.headless || cfg.virtualClock) {
        // Unless epochStart is set, the clock starts at the current time. virtual_ keeps a typed,
        // non-owning pointer because clock_ hides the subtype that frame() has to advance.
        auto vc = std::make_unique<VirtualClock>(cfg.epochStart.value_or(RealClock().epochSeconds()));
        p->virtual_ = vc.get();
        p->clock_ = std::move(vc);
    } else {
        p->clock_ = std::make_unique<RealClock>();
    }
    // clock_ must be set by now: it is dereferenced here and again for the audio device.
    p->app_ = std::make_unique<App>(*p->clock_);
    IMG_Init(IMG_INIT_PNG);
    p->fonts_ = std::make_shared<FontLibrary>();

    if (cfg.headless) {
        p->target_ = OffscreenTarget::create(cfg.windowWidth, cfg.windowHeight);
    } else {
        const bool software = windowDrawsInSoftware();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::fprintf(stderr, "platform: cannot start video: %s\n", SDL_GetError());
            return nullptr;
        }
        // Set after SDL has started, so that the destructor run by an early return gives back just
        // what was taken.
        p->sdlVideo_ = true;
        auto w = WindowTarget::create(cfg.title, cfg.windowWidth, cfg.windowHeight, cfg.fullscreen, software, cfg.icon);
        if (!w) return nullptr;
        p->window_ = w.get();
        p->target_ = std::move(w);
    }
    if (!p->target_) {
        std::fprintf(stderr, "platform: cannot make a drawing target\n");
        return nullptr;
    }
    p->renderer_ = std::make_unique<Renderer>(p->target_->renderer(), cfg.resourceDir, p->fonts_);
    p->renderer_->setSoftwareTarget(p->target_->softwareSurface());
    p->physics_ = std::make_unique<PhysicsWorld>();
    p->storage_ = std::make_unique<Storage>(cfg.resourceDir, chooseDocumentsDir(cfg.dataDir));

    AudioSetup as;
    // A real device plays on the wall clock, which a virtual one does not follow.
    as.silent = cfg.headless || cfg.virtualClock;
    as.logFile = cfg.audioLog;
    p->audio_ = openAudioDevice(*p->clock_, as);

    p->http_ = std::make_unique<HttpClient>(cfg.http);

    // The hooks capture the object's heap address, which stays the same when the unique_ptr moves
    // to the caller.
    Platform* raw = p.get();
    if (p->window_) p->app_->keyEvents().add("platform.window", [raw](const KeyEvent& k) { raw->onWindowKey(k); });
    // Physics takes a fixed step, kFrameMs in seconds, and ignores the hook's argument, so the
    // simulation does not depend on how long a frame really took.
    p->app_->addFrameHook([raw](double) { raw->physics_->step(static_cast<float>(App::kFrameMs / 1000.0)); });
    // After the contacts of the step, before drawing.
    p->app_->addFrameHook([raw](double) { raw->http_->pump(); });
    p->app_->addFrameHook([raw](double) { raw->audio_->pump(); });
    // Needs app_, renderer_ and target_. lastW_ is still 0, so this first call does not count as a
    // resize.
    p->updateContentTransform();
    return p;
}

// Also works on a half-built object, since resetting an empty pointer does nothing. The renderer
// goes before the target whose SDL renderer it was given, and both go before SDL video stops.
// storage_, physics_ and clock_ are destroyed after this body, in that order, the reverse of their
// declaration.
Platform::~Platform() {
    // The tree may hold callbacks into services: drop it before them.
    http_.reset();
    app_.reset();
    audio_.reset();
    renderer_.reset();
    target_.reset();
    fonts_.reset();
    IMG_Quit();
    if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int Platform::pixelWidth() const { return target_->pixelWidth(); }
int Platform::pixelHeight() const { return target_->pixelHeight(); }

float Platform::visibleContentWidth() const { return static_cast<float>(pixelWidth()) / contentScale_; }
float Platform::visibleContentHeight() const { return static_cast<float>(pixelHeight()) / contentScale_; }

void Platform::updateContentTransform() {
    // At least one pixel, so the scale stays above zero and the visible size can be divided by it.
    // The larger ratio wins: 1366x768 pixels over 1024x768 units gives max(1.334, 1) = 1.334,
    // which shows the full width but only about 576 units of height.
    const int w = std::max(1, pixelWidth()), h = std::max(1, pixelHeight());
    // Fill the window with the content area, keeping its shape; the overflow is cropped.
    contentScale_ = std::max(static_cast<float>(w) / cfg_.contentWidth, static_cast<float>(h) / cfg_.contentHeight);
    auto& root = *app_->root();
    root.xScale = root.yScale = contentScale_;
    // Puts the middle of the content on the middle of the window. In the 1366x768 case x is 0 and
    // y is 384 - 384 * 1.334, about -128, so equal strips are cut off above and below.
    root.x = static_cast<float>(w) / 2 - cfg_.contentWidth / 2 * contentScale_;
    root.y = static_cast<float>(h) / 2 - cfg_.contentHeight / 2 * contentScale_;
    renderer_->setPixelsPerUnit(contentScale_);
    const bool changed = (lastW_ != 0) && (w != lastW_ || h != lastH_);
    // A mode change may leave the renderer's viewport at the size the window had before.
    if (changed && window_) SDL_RenderSetViewport(target_->renderer(), nullptr);
    // Stored before the handler runs, so a handler that leads back here at the same size is not
    // called again.
    lastW_ = w;
    lastH_ = h;
    if (changed && onResize_) onResize_();
}

void Platform::onWindowKey(const KeyEvent& k) {
    if (!k.down || !window_) return;
    // Names are lower case because keyNameOf() made them so. Holding the key toggles once, as
    // pollEvents() drops repeats.
    if (k.keyName == "f11" || (k.keyName == "return" && k.alt)) window_->toggleFullscreen();
    // Without a window manager nobody else turns Alt+F4 into a close.
    else if (k.keyName == "f4" && k.alt) quit_ = true;
}

void Platform::resizeOffscreen(int w, int h) {
    if (window_) return;
    auto t = OffscreenTarget::create(w, h);
    // On failure the old target and renderer stay in use.
    if (!t) return;
    // The old renderer is released here, while its target is still alive; replacing target_ first
    // would take away the SDL renderer it was given.
    renderer_ = std::make_unique<Renderer>(t->renderer(), cfg_.resourceDir, fonts_);
    renderer_->setSoftwareTarget(t->softwareSurface());
    target_ = std::move(t);
    updateContentTransform();
}

namespace {

std::string keyNameOf(SDL_Keycode k) {
    std::string n = SDL_GetKeyName(k);
    // tolower() needs a value in the unsigned char range, and a key name may hold UTF-8 bytes that
    // are negative as plain char.
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return n;
}

} // namespace

bool Platform::pollEvents() {
    if (!window_) return !quit_;
    // Mouse positions come in window points; on a high-density screen the drawing
    // has more pixels than that, and touches are hit-tested in drawing pixels.
    int winW = 0, winH = 0;
    SDL_GetWindowSize(window_->window(), &winW, &winH);
    // A window 1366 points wide with 2732 pixels gives 2, so a click at x = 100 is queued at 200.
    // A zero window size falls back to 1 instead of dividing by it.
    const float sx = winW > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(winW) : 1.f;
    const float sy = winH > 0 ? static_cast<float>(pixelHeight()) / static_cast<float>(winH) : 1.f;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            app_->queueSystem(SystemEventType::Exit);
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_FOCUS_LOST: app_->queueSystem(SystemEventType::Suspend); break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_FOCUS_GAINED: app_->queueSystem(SystemEventType::Resume); break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                window_->followWindowSize();
                updateContentTransform();
                break;
            default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also report a finger as a mouse. Those copies are skipped, or one tap would
            // be queued twice, here and by the finger events below.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                app_->queueTouch(TouchPhase::Began, static_cast<float>(e.button.x) * sx, static_cast<float>(e.button.y) * sy);
            break;
        case SDL_MOUSEMOTION:
            // Motion counts as a touch only while the left button is held, so hovering queues
            // nothing.
            if ((e.motion.state & SDL_BUTTON_LMASK) && e.motion.which != SDL_TOUCH_MOUSEID)
                app_->queueTouch(TouchPhase::Moved, static_cast<float>(e.motion.x) * sx, static_cast<float>(e.motion.y) * sy);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                app_->queueTouch(TouchPhase::Ended, static_cast<float>(e.button.x) * sx, static_cast<float>(e.button.y) * sy);
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // SDL reports a flipped wheel with opposite signs; multiplying by -1 gives the app one
            // direction on both settings.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            app_->queueWheel(static_cast<float>(e.wheel.mouseX) * sx, static_cast<float>(e.wheel.mouseY) * sy,
                             e.wheel.preciseX * flip, e.wheel.preciseY * flip);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const TouchPhase ph = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                  : e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved;
            // Finger positions are fractions of the window, so they are scaled by the pixel size
            // and not by sx and sy: 0.5 of 2732 pixels is 1366.
            app_->queueTouch(ph, e.tfinger.x * static_cast<float>(pixelWidth()),
                             e.tfinger.y * static_cast<float>(pixelHeight()), static_cast<int>(e.tfinger.fingerId));
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            const auto mod = e.key.keysym.mod;
            const SDL_Keycode k = e.key.keysym.sym;
            if (e.key.repeat) break;
            app_->queueKey(KeyEvent{keyNameOf(k), down, (mod & KMOD_ALT) != 0, (mod & KMOD_CTRL) != 0,
                                    (mod & KMOD_SHIFT) != 0});
            break;
        }
        default: break;
        }
    }
    // High-DPI and fullscreen switches may change the drawable without a size event.
    window_->followWindowSize();
    if (pixelWidth() != lastW_ || pixelHeight() != lastH_) updateContentTransform();
    return !quit_;
}

void Platform::draw() {
    renderer_->setAppFrame(static_cast<unsigned>(app_->frameCount()));
    renderer_->beginFrame(Color{0, 0, 0, 1});
    renderer_->draw(*app_->root());
    renderer_->endFrame();
}

void Platform::frame() {
    // The clock moves before the step, so the app sees the time of the frame it is computing.
    if (virtual_) virtual_->advanceMs(App::kFrameMs);
    app_->step();
    // A window is drawn even with render off; that setting matters for headless runs.
    if (cfg_.render || window_) draw();
    if (window_) target_->present();
}

bool Platform::screenshot(const std::filesystem::path& file) {
    // Draws first, so the picture is current even when frames are not being rendered.
    draw();
    return target_->savePng(file);
}

bool Platform::drawToPicture(const Node& node, int width, int height, const std::filesystem::path& file,
                             const LogSink& log) const {
    // The plat:: is needed: inside the class the member of the same name hides the free function.
    return plat::drawToPicture(node, width, height, file, PictureSource{cfg_.resourceDir, fonts_}, log);
}

void Platform::runLoop(const std::function<bool()>& beforeFrame) {
    using clock = std::chrono::steady_clock;
    const auto frameDur = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double, std::milli>(App::kFrameMs));
    auto next = clock::now();
    while (pollEvents() && !quit_) {
        if (beforeFrame && !beforeFrame()) break;
        frame();
        next += frameDur;
        const auto now = clock::now();
        // Sleeping to an absolute deadline keeps one late frame from shifting those after it.
        // Taking a frame as 16.7 ms, the limit below is about 67 ms: 50 ms behind is caught up
        // without sleeping, 100 ms behind is forgiven.
        if (next > now) std::this_thread::sleep_until(next);
        else if (now - next > frameDur * 4) next = now;  // fell far behind: don't sprint to catch up
    }
}

} // namespace plat
