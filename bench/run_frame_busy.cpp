// The run frame at its busiest: a bird wave in the air over a segment with
// pedestrians and a truck, with a blue bird hovering and its bomb falling, both
// in a normal run and in super mode. The update alone (HUD, run loop, physics,
// contacts, scene, effects), not the drawing, with its heap allocations
// counted; and the same frame drawn into the offscreen target.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <vector>

#include "bench/support/count_allocations.h"
#include "bench/support/headless_game.h"
#include "bench/support/overdraw.h"
#include "src/game/engine/engine.h"
#include "src/main/session.h"
#include "tests/support/engine_access.h"

namespace {

size_t countOf(const plat::GroupPtr& g, std::string_view id) {
    size_t n = 0;
    for (const auto& c : g->children()) n += c->id == id;
    return n;
}

struct BusyRun : bench::HeadlessGame {
    bool super = false;

    explicit BusyRun(bool superMode) : bench::HeadlessGame(7000 + 9200 + 1800), super(superMode) {
        auto& g = session->game();
        if (g.layer_menus) g.layer_menus->visible = false;
        engine().startGame();
        // Some segments in, and a level where every kind of bird comes.
        for (int i = 0; i < 600; ++i) frame();
        while (engine().level() < 6) engine().increaseDifficulty();
        for (int i = 0; i < 300; ++i) frame();
    }
    Engine& engine() { return *session->game().engine; }

    // Keeps the moment busy: the rider never falls, a wave is always under way,
    // pedestrians, a truck and a hovering bomber stand ahead.
    void keepBusy() {
        auto& e = engine();
        auto& r = EngineTestAccess::rider(e);
        r.health = 1 << 20;
        if (super && !r.hasSpecial) e.setToSpecial();
        if (super) r.specialTick = std::max(r.specialTick, 300);
        if (!e.isBirdSequence()) e.startBirdSequence();
        auto obstacles = e.getObstacles();
        const float x = e.getPlayerX();
        const bool wave = e.isBirdSequence();
        if (wave) e.endBirdSequence();  // the segment's street keeps its people during the wave
        if (countOf(obstacles, "truck") == 0) e.addTruck(x + 1600, 162);
        for (const char* who : {"cop", "girl", "stickup", "paparazzi", "trashcan"})
            if (countOf(obstacles, who) == 0 && obstacles->numChildren() < 24) e.addPedestrian(x + 1200, 200);
        if (wave) e.startBirdSequence();
        if (countOf(obstacles, "birdBlue") == 0)
            if (auto blue = e.addBird(3)) {
                blue->x = x + 600;
                e.holdBird(blue);
            }
    }
    void frame() {
        keepBusy();
        session->step();
    }
};

// Only the measured frames pass through here: bench/update_instructions.sh has
// callgrind count the instructions inside it.
__attribute__((noinline)) void measuredStep(Session& session) { session.step(); }

void busyFrames(benchmark::State& state, bool superMode) {
    BusyRun run(superMode);
    std::vector<double> times;
    times.reserve(1 << 16);
    size_t obstacles = 0;
    long allocs = 0, allocating = 0;
    for (auto _ : state) {
        run.keepBusy();
        const long a0 = bench::allocations.load();
        const auto t0 = std::chrono::steady_clock::now();
        measuredStep(*run.session);
        const auto t1 = std::chrono::steady_clock::now();
        allocs += bench::allocations.load() - a0;
        allocating += bench::allocations.load() != a0;
        obstacles += run.engine().getObstacles()->numChildren();
        if (times.size() < times.capacity()) times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    const double frames = static_cast<double>(std::max<size_t>(1, times.size()));
    state.counters["median_us"] = bench::median(times);
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
    state.counters["allocating_frames"] = static_cast<double>(allocating);
    state.counters["obstacles"] = static_cast<double>(obstacles) / frames;
    state.counters["level"] = run.engine().level();
    state.counters["super"] = run.engine().getPlayerHasSpecial() ? 1 : 0;
}

// The busy frame drawn, with the device pixels it fills against the window's.
void busyDraws(benchmark::State& state, bool superMode) {
    BusyRun run(superMode);
    bench::drawCounters(state, run.session->platform(), [&] { run.frame(); });
}

void BM_BusyRunFrameDraw(benchmark::State& state) { busyDraws(state, false); }
BENCHMARK(BM_BusyRunFrameDraw)->Iterations(300)->Unit(benchmark::kMillisecond);

void BM_BusyRunFrameDrawSuperMode(benchmark::State& state) { busyDraws(state, true); }
BENCHMARK(BM_BusyRunFrameDrawSuperMode)->Iterations(300)->Unit(benchmark::kMillisecond);

void BM_BusyRunFrameUpdate(benchmark::State& state) { busyFrames(state, false); }
BENCHMARK(BM_BusyRunFrameUpdate)->Iterations(3000)->Unit(benchmark::kMicrosecond);

void BM_BusyRunFrameUpdateSuperMode(benchmark::State& state) { busyFrames(state, true); }
BENCHMARK(BM_BusyRunFrameUpdateSuperMode)->Iterations(3000)->Unit(benchmark::kMicrosecond);

} // namespace

