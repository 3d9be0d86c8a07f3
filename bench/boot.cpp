// What a launch costs: boot up to the end of startApp on the virtual clock (first
// launch, and with saved records), and one idle frame, update plus the offscreen
// drawing of the 1366 x 768 window, on the loading screen and on the title.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "src/main/session.h"

namespace {

namespace fs = std::filesystem;

// A documents folder of its own, removed at the end.
class ScratchDir {
public:
    ScratchDir() {
        std::random_device rd;
        path_ = fs::temp_directory_path() / ("krewz-bench-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

LaunchOptions headless(const fs::path& dataDir) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    LaunchOptions o;
    o.headless = true;
    o.dataDir = dataDir.string();
    o.seed = 7;
    return o;
}

void bootFirstLaunch(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = std::make_unique<ScratchDir>();
        const LaunchOptions o = headless(dir->path());
        state.ResumeTiming();
        auto session = Session::create(o);
        state.PauseTiming();
        if (!session) state.SkipWithError("the game did not start");
        session.reset();
        dir.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(bootFirstLaunch)->Unit(benchmark::kMillisecond);

void bootWithSavedRecords(benchmark::State& state) {
    ScratchDir dir;
    const LaunchOptions o = headless(dir.path());
    Session::create(o);  // the first launch writes the records
    for (auto _ : state) {
        auto session = Session::create(o);
        state.PauseTiming();
        if (!session) state.SkipWithError("the game did not start");
        session.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(bootWithSavedRecords)->Unit(benchmark::kMillisecond);

// warmFrames: frames run (without drawing) before measuring.
void idleFrame(benchmark::State& state, int64_t warmFrames) {
    ScratchDir dir;
    auto session = Session::create(headless(dir.path()));
    if (!session) {
        state.SkipWithError("the game did not start");
        return;
    }
    for (int64_t i = 0; i < warmFrames; ++i) session->step();
    session->platform().setRenderEveryFrame(true);
    session->step();  // textures and text rasters of what is shown now
    for (auto _ : state) session->step();
    const auto& stats = session->platform().renderer()->stats();
    state.counters["objects"] = stats.objects;
    state.counters["triangles"] = stats.triangles;
    state.counters["batches"] = stats.flushes;
}
// The loading screen: 100 frames end before it loads the modules at 2.5 s.
BENCHMARK_CAPTURE(idleFrame, loadingScreen, 30)->Iterations(100)->Unit(benchmark::kMillisecond);
// The title screen, shown from the voice delay plus 9.2 s.
BENCHMARK_CAPTURE(idleFrame, title, 1100)->Unit(benchmark::kMillisecond);

} // namespace
