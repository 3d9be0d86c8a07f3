#include "src/main/session.h"

#include <SDL.h>

#include <cstdio>
#include <fstream>

#include "platform/display/tree_dump.h"
#include "src/main/boot.h"

std::filesystem::path resourceDirFor(const std::filesystem::path& binaryDir, const std::filesystem::path& fallback) {
    std::error_code ec;
    if (!binaryDir.empty())
        for (const auto& p : {binaryDir / "resources", binaryDir / KR_RESOURCES_FROM_BINARY})
            if (std::filesystem::is_directory(p / "fonts", ec)) return p.lexically_normal();
    return fallback;
}

std::filesystem::path defaultResourceDir() {
    std::filesystem::path binaryDir;
    if (char* base = SDL_GetBasePath()) {
        binaryDir = base;
        SDL_free(base);
    }
    return resourceDirFor(binaryDir, KR_SOURCE_RESOURCES);
}

std::unique_ptr<Session> Session::create(const LaunchOptions& options, const Hooks& hooks) {
    std::unique_ptr<Session> s(new Session());
    s->options_ = options;
    plat::PlatformConfig cfg;
    cfg.resourceDir = options.resources ? std::filesystem::path(*options.resources) : defaultResourceDir();
    // Without its resources the game would open as a black window with no sound.
    std::error_code dirEc;
    if (!std::filesystem::is_directory(cfg.resourceDir, dirEc)) {
        std::fprintf(stderr, "krewz: no resources folder at %s\n", cfg.resourceDir.string().c_str());
        return nullptr;
    }
    cfg.dataDir = options.dataDir;
    cfg.headless = options.headless;
    cfg.virtualClock = options.virtualClock;
    cfg.windowWidth = options.windowWidth;
    cfg.windowHeight = options.windowHeight;
    cfg.fullscreen = options.fullscreen;
    cfg.icon = cfg.resourceDir / "icons/icon-256.png";
    cfg.audioLog = options.audioLog;
    // A seeded run on a virtual clock is replayable: the shuffles reseed from the
    // clock, so it starts at a fixed moment instead of now.
    if ((options.headless || options.virtualClock) && options.seed) cfg.epochStart = plat::VirtualClock::kDefaultEpoch;
    s->platform_ = plat::Platform::create(cfg);
    if (!s->platform_) return nullptr;
    // The device opens its log at once (and has said why when it could not): a run
    // asked for a log it cannot write must not end as a success.
    std::error_code ec;
    if (!options.audioLog.empty() && !std::filesystem::exists(options.audioLog, ec)) s->failed_ = true;
    GameConfig gc;
    if (options.seed) {
        gc.seed = *options.seed;
        gc.seeded = true;
    }
    if (options.graphUrl) {
        gc.graphUrl = *options.graphUrl;
        gc.dialogUrl = *options.graphUrl + "dialog/";
    }
    if (options.dialogUrl) gc.dialogUrl = *options.dialogUrl;
    if (options.webUrl) gc.webLink = *options.webUrl;
    if (options.appId) gc.fbAppID = *options.appId;
    if (hooks.configure) hooks.configure(gc);
    if (hooks.beforeBoot) hooks.beforeBoot(*s->platform_);
    s->game_ = std::make_unique<Game>(*s->platform_, gc);
    boot(*s->game_);
    // The handlers hear the app start with the first frame.
    s->platform_->app().queueSystem(plat::SystemEventType::Start);
    return s;
}

Session::~Session() {
    game_.reset();
    platform_.reset();
}

void Session::tapStage(float sx, float sy) {
    float px, py;
    game_->stageToWindow(sx, sy, px, py);
    platform_->app().queueTouch(plat::TouchPhase::Began, px, py);
    platform_->app().queueTouch(plat::TouchPhase::Ended, px, py);
}

bool Session::dumpTreeTo(const std::filesystem::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file);
    if (!out) {
        std::fprintf(stderr, "cannot write the tree dump %s\n", file.string().c_str());
        return false;
    }
    out << plat::dumpTree(*platform_->app().root()).dump(1) << "\n";
    return static_cast<bool>(out);
}

std::optional<std::pair<float, float>> Session::centreOf(const std::string& path) const {
    const auto n = platform_->app().root()->findPath(path);
    if (!n) return std::nullopt;
    const plat::Bounds b = n->localBounds();
    float px, py, sx, sy;
    plat::App::toWindow(*n, (b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2, px, py);
    game_->windowToStage(px, py, sx, sy);
    return std::pair{sx, sy};
}

void Session::swipeStage(float sx, float sy, float toX, float toY) {
    float px, py, qx, qy;
    game_->stageToWindow(sx, sy, px, py);
    game_->stageToWindow(toX, toY, qx, qy);
    auto& app = platform_->app();
    app.queueTouch(plat::TouchPhase::Began, px, py);
    app.queueTouch(plat::TouchPhase::Moved, (px + qx) / 2, (py + qy) / 2);
    app.queueTouch(plat::TouchPhase::Moved, qx, qy);
    app.queueTouch(plat::TouchPhase::Ended, qx, qy);
}

bool Session::tapIfShown(const std::string& path) {
    const auto n = platform_->app().root()->findPath(path);
    if (!n || !n->visibleInTree()) return false;
    const auto at = centreOf(path);
    if (at) tapStage(at->first, at->second);
    return at.has_value();
}

void Session::applyScript() {
    for (const auto& t : options_.taps) {
        if (t.frame != frame_) continue;
        if (t.path.empty()) {
            tapStage(t.x, t.y);
        } else if (t.ifShown) {
            tapIfShown(t.path);
        } else if (const auto at = centreOf(t.path)) {
            tapStage(at->first, at->second);
        } else {
            // The script meant to press something that is not there: say so, and fail the run.
            game_->log(LogLevel::Warning, "--tap-at: nothing at " + t.path + " at frame " + std::to_string(frame_));
            failed_ = true;
        }
    }
    for (const auto& w : options_.swipes)
        if (w.frame == frame_) swipeStage(w.x, w.y, w.toX, w.toY);
    for (const auto& k : options_.keys)
        if (k.frame == frame_) {
            platform_->app().queueKey({k.key, true});
            platform_->app().queueKey({k.key, false});
        }
    for (const auto& e : options_.events)
        if (e.frame == frame_)
            platform_->app().queueSystem(e.type == "suspend" ? plat::SystemEventType::Suspend
                                                             : plat::SystemEventType::Resume);
}

void Session::step() {
    applyScript();
    ++frame_;
    platform_->frame();
    // What the frame shows, before it is presented again.
    for (const auto& s : options_.screenshots)
        if (s.frame == frame_ && !platform_->screenshot(s.file)) failed_ = true;
    for (const auto& d : options_.treeDumps)
        if (d.frame == frame_ && !dumpTreeTo(d.file)) failed_ = true;
}

int Session::run() {
    const int64_t limit = options_.frames.value_or(-1);
    if (options_.headless) {
        while (!platform_->quitRequested() && (limit < 0 || frame_ < limit)) step();
        platform_->app().systemEvents().dispatch(plat::SystemEventType::Exit);
        return failed_ ? 1 : 0;
    }
    // Frames keep a fixed 60 Hz on deadlines, so rounding a sleep to whole
    // milliseconds never speeds the game up; after a long stall it picks up from
    // now instead of sprinting to catch up.
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const auto frameTicks = static_cast<Uint64>(static_cast<double>(freq) * plat::App::kFrameMs / 1000.0);
    Uint64 next = SDL_GetPerformanceCounter();
    while (platform_->pollEvents() && !platform_->quitRequested() && (limit < 0 || frame_ < limit)) {
        step();
        if (options_.virtualClock) continue;  // game time is the frame count: no waiting
        next += frameTicks;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (now < next) {
            const double ms = static_cast<double>(next - now) * 1000.0 / static_cast<double>(freq);
            if (ms >= 1) SDL_Delay(static_cast<Uint32>(ms));
        } else if (now - next > 4 * frameTicks) {
            next = now;
        }
    }
    // Nothing steps after the loop, so the exit is told now rather than queued.
    platform_->app().systemEvents().dispatch(plat::SystemEventType::Exit);
    return failed_ ? 1 : 0;
}
