// The start-up timeline's heavy step: the frame at 2.5 s that loads every
// feature module, the full sound bank, the data tables and builds the world.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <filesystem>
#include <random>

#include "bench/support/headless_game.h"
#include "src/main/session.h"

namespace {

void BM_LoadGame(benchmark::State& state) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    const auto dir = bench::tempDir();
    for (auto _ : state) {
        state.PauseTiming();
        LaunchOptions o;
        o.headless = true;
        o.dataDir = dir.string();
        auto session = Session::create(o);
        session->platform().setRenderEveryFrame(false);
        while (session->platform().clock().nowMs() < 2480) session->step();
        state.ResumeTiming();
        session->step();  // 2483 ms
        session->step();  // 2500 ms: the step that loads everything
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
