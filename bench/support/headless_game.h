// What the benchmarks share: a seeded headless game booted in a scratch data
// folder of its own, and the median of measured times.
//
// With KR_BENCH_WINDOWED=1 in the environment the game opens a real window on
// SDL's video driver instead (its clock still steps a frame per frame), so
// that the drawing benchmarks measure a windowed renderer such as OpenGL:
// bench/gl_frames.sh runs them that way under Xvfb.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "src/main/session.h"

namespace bench {

inline std::filesystem::path tempDir() {
    std::random_device rd;
    auto p = std::filesystem::temp_directory_path() / ("krewz-bench-" + std::to_string(rd()));
    std::filesystem::create_directories(p);
    return p;
}

// Past the loading screen by default: the title is up and takes input.
constexpr double kTitleUpMs = 7000 + 9200 + 500;

struct HeadlessGame {
    std::filesystem::path dir = tempDir();
    std::unique_ptr<Session> session;

    // seenIntro: a saved record that has seen the first-launch slides, so the
    // title takes taps instead of opening them.
    explicit HeadlessGame(double untilMs = kTitleUpMs, bool seenIntro = false, int width = 1366, int height = 768) {
        if (seenIntro) std::ofstream(dir / "userdata.json") << R"({"tutorials":{"main":true}})";
        const char* windowed = std::getenv("KR_BENCH_WINDOWED");
        LaunchOptions o;
        if (windowed && std::strcmp(windowed, "1") == 0) {
            o.virtualClock = true;
        } else {
            SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
            o.headless = true;
        }
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        o.dataDir = dir.string();
        o.windowWidth = width;
        o.windowHeight = height;
        o.seed = 7;
        session = Session::create(o);
        session->platform().setRenderEveryFrame(false);
        while (session->platform().clock().nowMs() < untilMs) session->step();
    }
    ~HeadlessGame() {
        session.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;
};

inline double median(std::vector<double>& v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

} // namespace bench
