// The menu side of the game loop: building the title and the recap, and the
// work between the title's PLAY and the first frame of a run, and between the
// recap's PLAY AGAIN! and the next run's first frame. Frames are stepped on the
// virtual clock without drawing, so what is timed is the work, not the waits of
// the animations.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <random>

#include "bench/support/headless_game.h"
#include "src/game/engine/engine.h"
#include "src/main/session.h"
#include "src/menus/recap.h"
#include "src/menus/title.h"

namespace {

struct Booted {
    std::filesystem::path dir = bench::tempDir();
    std::unique_ptr<Session> session;
    Booted() {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        LaunchOptions o;
        o.headless = true;
        o.dataDir = dir.string();
        session = Session::create(o);
        session->platform().setRenderEveryFrame(false);
        // To the title, unlocked, with the first-launch slides already seen.
        session->game().userdata["tutorials"]["main"] = true;
        while (session->platform().clock().nowMs() < 7000 + 9200 + 1800) session->step();
    }
    ~Booted() {
        session.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    Game& game() { return session->game(); }
    // Steps until done() or the frame limit; returns the wall time spent.
    template <class Done>
    double stepUntil(Done done, int limit) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < limit && !done(); ++i) session->step();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
};

void BM_TitleBuild(benchmark::State& state) {
    Booted b;
    for (auto _ : state) b.game().screens.get<Title>()->buildModule();
}
BENCHMARK(BM_TitleBuild)->Unit(benchmark::kMicrosecond);

void BM_RecapBuild(benchmark::State& state) {
    Booted b;
    auto& g = b.game();
    if (!g.links.getResulsData) g.links.getResulsData = [] { return std::vector<int64_t>{1234, 5, 67, 8}; };
    for (auto _ : state) {
        g.screens.get<Recap>()->buildModule();  // saves the record each time, as in the game
        state.PauseTiming();
        g.screens.get<Recap>()->killModule();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RecapBuild)->Unit(benchmark::kMicrosecond);

void BM_TitleToFirstRunFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Booted b;
        auto& g = b.game();
        if (!g.links.startIntro || !g.engine) {
            state.SkipWithError("the run's intro is not wired into this build yet");
            break;
        }
        b.session->tapStage(20, 40);  // PLAY
        const double s = b.stepUntil([&g] { return g.engine->getFrameTick() > 0; }, 60 * 20);
        state.SetIterationTime(s);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TitleToFirstRunFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RecapToNextRunFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Booted b;
        auto& g = b.game();
        if (!g.links.startIntro || !g.links.resetGame || !g.engine) {
            state.SkipWithError("the run's reset is not wired into this build yet");
            break;
        }
        b.session->tapStage(20, 40);
        b.stepUntil([&g] { return g.engine->getFrameTick() > 0; }, 60 * 20);
        // End the run where it stands and go straight to the recap.
        g.screens.get<Recap>()->buildModule();
        b.stepUntil([] { return false; }, 100);
        const int tickAtTap = g.engine->getFrameTick();
        b.session->tapStage(30, 160);  // PLAY AGAIN!
        const double s = b.stepUntil(
            [&g, tickAtTap] {
                const int t = g.engine->getFrameTick();
                return t > 0 && t < tickAtTap;
            },
            60 * 20);
        state.SetIterationTime(s);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RecapToNextRunFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
