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

#include "src/common/record.h"
#include "src/game/engine/engine.h"
#include "src/game/supers/supers.h"
#include "src/game/vfx/vfx.h"
#include "src/main/session.h"

namespace {
std::atomic<long> gAllocs{0};
}

// Both halves are replaced below; g++ cannot see that once they are inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t n) {
    gAllocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    gAllocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

std::filesystem::path tempDir() {
    std::random_device rd;
    auto p = std::filesystem::temp_directory_path() / ("krewz-bench-" + std::to_string(rd()));
    std::filesystem::create_directories(p);
    return p;
}

// A run in super mode with the gold car, whose loops and cup drops are the busiest.
struct SuperRun {
    std::filesystem::path dir = tempDir();
    std::unique_ptr<Session> session;
    int tick = 0;

    SuperRun() {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        LaunchOptions o;
        o.headless = true;
        o.dataDir = dir.string();
        o.seed = 7;
        session = Session::create(o);
        session->platform().setRenderEveryFrame(false);
        while (session->platform().clock().nowMs() < 7000 + 9200 + 500) session->step();
        auto& g = session->game();
        if (g.layer_menus) g.layer_menus->visible = false;
        g.userdata["skater"] = "skater07";
        auto& e = *g.engine;
        if (!e.hasWorld()) e.loadData();
        e.buildModule();
        if (auto black = g.layer_modal->field("black")) black->alpha = 0;
        e.beginRun();
        auto& r = e.player();
        r.hasSpecial = true;
        r.specialTick = 0;  // the countdown stays out of the measurement
        if (r.art) r.art->alpha = 0;
        r.vehicle->alpha = 1;
        g.supers->animateVehicle();
        r.body->setGravityScale(0);
        r.body->placeAt(r.body->x(), 120);
        for (int i = 0; i < 240; ++i) frame(true);
    }
    ~SuperRun() {
        session.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void frame(bool explosions) {
        auto& g = session->game();
        if (explosions && tick++ % 36 == 0) g.vfx->showExplosion(g.engine->getPlayerX() + 400, 40, 1.7f);
        session->step();
    }
};

double median(std::vector<double>& v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void superFrames(benchmark::State& state, bool draw, bool explosions) {
    SuperRun run;
    run.session->platform().setRenderEveryFrame(draw);
    std::vector<double> times;
    times.reserve(1 << 16);
    long allocs = 0, frames = 0;
    for (auto _ : state) {
        const long a0 = gAllocs.load();
        const auto t0 = std::chrono::steady_clock::now();
        run.frame(explosions);
        const auto t1 = std::chrono::steady_clock::now();
        allocs += gAllocs.load() - a0;
        ++frames;
        if (times.size() < times.capacity()) times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    auto& app = run.session->game().app;
    state.counters["median_us"] = median(times);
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
