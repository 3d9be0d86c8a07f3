// The run frame at its busiest (tests/support/busy_run.h): a bird wave in the air
// over a street with pedestrians and a truck ahead, a blue bird hovering and
// dropping its bomb, around level 10, both in a normal run and in super mode.
// The update alone (HUD, run loop, physics, contacts, scene, effects), not the
// drawing, with its heap allocations counted; and the same frame drawn into the
// offscreen target.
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
#include "tests/support/busy_run.h"

namespace {

struct BusyRun : bench::HeadlessGame {
    bool super = false;

    explicit BusyRun(bool superMode) : bench::HeadlessGame(7000 + 9200 + 1800), super(superMode) {
        test::startBusyRun(session->game(), super, [this] { session->step(); });
    }
    Engine& engine() { return *session->game().engine; }
    void keepBusy() { test::keepBusy(engine(), super); }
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
    size_t obstacles = 0, birds = 0, levels = 0, superFrames = 0;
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
        levels += static_cast<size_t>(run.engine().level());
        superFrames += run.engine().getPlayerHasSpecial();
        for (const auto& c : run.engine().getObstacles()->children()) birds += c->id.starts_with("bird");
        if (times.size() < times.capacity()) times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    const double frames = static_cast<double>(std::max<size_t>(1, times.size()));
    state.counters["median_us"] = bench::median(times);
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
    state.counters["allocating_frames"] = static_cast<double>(allocating);
    state.counters["obstacles"] = static_cast<double>(obstacles) / frames;
    state.counters["level"] = static_cast<double>(levels) / frames;
    state.counters["birds"] = static_cast<double>(birds) / frames;
    state.counters["super"] = static_cast<double>(superFrames) / frames;  // rolls picked up bring it in a normal run too
}

// The busy frame drawn, with the device pixels it fills against the window's.
void busyDraws(benchmark::State& state, bool superMode) {
    BusyRun run(superMode);
    bench::drawCounters(state, run.session->platform(), [&] { run.frame(); }, superMode ? "busiest, super mode" : "busiest");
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

