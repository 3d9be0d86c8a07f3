// Frames of super mode with an explosion burst in flight: the vehicle's part
// loops and trail, a smashed obstacle's explosion (sprite, sound, ten particles)
// every 36 frames, so one burst is always flying. Update alone and update plus
// the offscreen draw, against the same super-mode frames without explosions.
// Heap allocations are counted by a replaced operator new.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <random>
#include <vector>

#include "bench/support/count_allocations.h"
#include "bench/support/headless_game.h"
#include "src/common/record.h"
#include "src/game/engine/engine.h"
#include "src/game/supers/supers.h"
#include "src/game/vfx/vfx.h"
#include "src/main/session.h"
#include "tests/support/engine_access.h"

namespace {

// A run in super mode with the gold car, whose loops and cup drops are the busiest.
struct SuperRun : bench::HeadlessGame {
    int tick = 0;

    SuperRun() {
        auto& g = session->game();
        if (g.layer_menus) g.layer_menus->visible = false;
        g.userdata["skater"] = "skater07";
        auto& e = *g.engine;
        if (!e.hasWorld()) e.loadData();
        e.buildModule();
        if (auto black = g.layer_modal->field("black")) black->alpha = 0;
        e.beginRun();
        auto& r = EngineTestAccess::rider(e);
        r.hasSpecial = true;
        r.specialTick = 0;  // the countdown stays out of the measurement
        if (r.art) r.art->alpha = 0;
        r.vehicle->alpha = 1;
        g.supers->animateVehicle();
        r.body->setGravityScale(0);
        r.body->placeAt(r.body->x(), 120);
        for (int i = 0; i < 240; ++i) frame(true);
    }
    void frame(bool explosions) {
        auto& g = session->game();
        if (explosions && tick++ % 36 == 0) g.vfx->showExplosion(g.engine->getPlayerX() + 400, 40, 1.7f);
        session->step();
    }
};

void superFrames(benchmark::State& state, bool draw, bool explosions) {
    SuperRun run;
    run.session->platform().setRenderEveryFrame(draw);
    std::vector<double> times;
    times.reserve(1 << 16);
    long allocs = 0, frames = 0;
    for (auto _ : state) {
        const long a0 = bench::allocations.load();
        const auto t0 = std::chrono::steady_clock::now();
        run.frame(explosions);
        const auto t1 = std::chrono::steady_clock::now();
        allocs += bench::allocations.load() - a0;
        ++frames;
        if (times.size() < times.capacity()) times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    auto& app = run.session->game().app;
    state.counters["median_us"] = bench::median(times);
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
    state.counters["tweens"] = static_cast<double>(app.tweens().count());
    state.counters["stars_in_pool"] = static_cast<double>(run.session->game().engine->poolSize("stars"));
}

void BM_SuperModeWithExplosions(benchmark::State& s) { superFrames(s, false, true); }
BENCHMARK(BM_SuperModeWithExplosions)->Iterations(3600)->Unit(benchmark::kMicrosecond);

void BM_SuperModeWithExplosionsDrawn(benchmark::State& s) { superFrames(s, true, true); }
BENCHMARK(BM_SuperModeWithExplosionsDrawn)->Iterations(1200)->Unit(benchmark::kMicrosecond);

void BM_SuperModeOnly(benchmark::State& s) { superFrames(s, false, false); }
BENCHMARK(BM_SuperModeOnly)->Iterations(3600)->Unit(benchmark::kMicrosecond);

void BM_SuperModeOnlyDrawn(benchmark::State& s) { superFrames(s, true, false); }
BENCHMARK(BM_SuperModeOnlyDrawn)->Iterations(1200)->Unit(benchmark::kMicrosecond);

// The explosion call alone: sprite, sound and the ten particles with their tweens.
void BM_ShowExplosionCall(benchmark::State& state) {
    SuperRun run;
    auto& g = run.session->game();
    for (auto _ : state) {
        g.vfx->showExplosion(0, 0, 1.7f);
        state.PauseTiming();
        for (int i = 0; i < 40; ++i) run.session->step();  // the burst lands back in its pool
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShowExplosionCall)->Iterations(300)->Unit(benchmark::kMicrosecond);

} // namespace
