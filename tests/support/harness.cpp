/*
 * Boots one game session and drives it from a test, frame by frame. The constructor turns Options
 * into launch options and two hooks, then creates the session. The input methods queue an event or
 * tap and then step one frame, so a test can look at the outcome as soon as they return. Names
 * resolve to nodes or stage points through the session's display tree.
 */
#include "tests/support/harness.h"

#include "platform/runtime/app.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace test {

// create_directory returns true only when it made the directory, so a name already taken leads to
// another random number. After 100 failures a fixed name is used, which may already exist.
TempDir::TempDir() {
    std::random_device rd;
    for (int i = 0; i < 100; ++i) {
        auto p = std::filesystem::temp_directory_path() / ("krewz-test-" + std::to_string(rd()));
        std::error_code ec;
        if (std::filesystem::create_directory(p, ec)) {
            path_ = p;
            return;
        }
    }
    path_ = std::filesystem::temp_directory_path() / "krewz-test-fallback";
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path screenshotDir() {
    auto p = std::filesystem::current_path() / "screenshots";
    std::error_code ec;
    std::filesystem::create_directories(p, ec);
    return p;
}

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(Options o) {
    if (o.dataDir.empty()) {
        temp_ = std::make_unique<TempDir>();
        dataDir_ = temp_->path();
    } else {
        dataDir_ = o.dataDir;
    }
    LaunchOptions lo;
    lo.headless = true;
    lo.dataDir = dataDir_.string();
    lo.windowWidth = o.width;
    lo.windowHeight = o.height;
    lo.seed = o.seed;
    if (!o.resourceDir.empty()) lo.resources = o.resourceDir.string();
    Session::Hooks hooks;
    const std::string lt = o.launchType;
    auto configure = o.configure;
    // The launch type is set first, so the caller's configure sees it and may override it.
    hooks.configure = [lt, configure](GameConfig& c) {
        if (!lt.empty()) c.launchType = lt;
        if (configure) configure(c);
    };
    const int64_t epoch = o.epochStart;
    const bool render = o.render;
    hooks.beforeBoot = [epoch, render](plat::Platform& p) {
        if (p.virtualClock()) p.virtualClock()->setEpochStart(epoch);
        p.setRenderEveryFrame(render);
    };
    session_ = Session::create(lo, hooks);
    if (!session_) {
        std::fprintf(stderr, "harness: the game did not start\n");
        std::abort();
    }
}

// Ends the session while temp_ still exists, so the data directory outlives the game's shutdown.
Harness::~Harness() { session_.reset(); }

void Harness::step(int frames) {
    for (int i = 0; i < frames; ++i) session_->step();
}

void Harness::runMs(double ms) {
    // The small subtraction stops rounding error from adding a frame: a quotient a hair above 3
    // gives 3 frames, while 3.2 gives 4. A negative time runs none.
    const int frames = static_cast<int>(std::ceil(ms / plat::App::kFrameMs - 1e-9));
    step(std::max(0, frames));
}

void Harness::tap(float sx, float sy) {
    session_->tapStage(sx, sy);
    step();
}

void Harness::touch(plat::TouchPhase phase, float sx, float sy) {
    float px, py;
    game().stageToWindow(sx, sy, px, py);
    platform().app().queueTouch(phase, px, py);
    step();
}

void Harness::key(const std::string& name) {
    // Press and release are queued together, so one step receives both.
    platform().app().queueKey({name, true});
    platform().app().queueKey({name, false});
    step();
}

void Harness::system(plat::SystemEventType t) {
    platform().app().queueSystem(t);
    step();
}

plat::NodePtr Harness::find(const std::string& path) const {
    return session_->platform().app().root()->findPath(path);
}

std::optional<std::pair<float, float>> Harness::centreOf(const std::string& path) const {
    return session_->centreOf(path);
}

bool Harness::tapAt(const std::string& path) {
    const auto at = centreOf(path);
    if (at) tap(at->first, at->second);
    return at.has_value();
}

bool Harness::screenshot(const std::string& name) {
    return platform().screenshot(screenshotDir() / (name + ".png"));
}

std::string Harness::readFile(const std::string& name) const { return readWholeFile(dataDir_ / name); }

// A file that cannot be opened inserts nothing into the stream, so it reads the same as an empty
// one.
std::string readWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace test
