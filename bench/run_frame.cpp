// One frame of a run at a busy point of a long run: the update alone (run loop,
// physics step, contacts, scene, pools), and the same frame drawn into the
// offscreen target. Beside them the floor: the same frame's batches replayed
// with bare SDL_RenderGeometry calls, and the bare Box2D step of the same world.
// Steady-state heap allocations are counted by a replaced operator new.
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
#include "platform/render/renderer.h"
#include "src/game/engine/engine.h"
#include "src/main/session.h"
#include "tests/support/engine_access.h"

namespace {

// A run some segments in, with birds crossing and pick-ups floating ahead.
struct BusyRun : bench::HeadlessGame {
    bool pickups = true;  // gems leave a ghost trail (effects) as they float

    explicit BusyRun(bool withPickups = true) : pickups(withPickups) {
        auto& g = session->game();
        // The title has closed by the time a run rolls: its screen and its loops go.
        if (g.layer_menus) g.layer_menus->removeAll();
        g.app.tweens().cancelEverything();
        auto& e = *g.engine;
        if (!e.hasWorld()) e.loadData();
        e.buildModule();
        if (auto black = g.layer_modal->field("black")) black->alpha = 0;
        e.beginRun();
        for (int i = 0; i < 1500; ++i) {
            keepBusy();
            session->step();
        }
    }
    Engine& engine() { return *session->game().engine; }

    // Birds and pick-ups as the spawners would keep them coming; the rider
    // rides on through every hit, so that each frame stays a frame of the run.
    void keepBusy() {
        auto& e = engine();
        EngineTestAccess::rider(e).health = 1 << 20;
        auto obstacles = e.getObstacles();
        if (obstacles && obstacles->numChildren() < 6) {
            if (auto bird = e.getImageCache(obstacles->numChildren() % 2 ? "bird" : "birdRed")) {
                e.putInWorld(bird, obstacles, e.getPlayerX() + 1600, -150.f + 60 * static_cast<float>(obstacles->numChildren()));
                bird->visible = true;
                e.pooled(bird.get())->f.speed = 450;
            }
        }
        auto pickups = e.world()->fieldAs<plat::Group>("powerups");
        if (this->pickups && pickups && pickups->numChildren() < 2) {
            if (auto gem = e.getImageCache("gem")) {
                e.putInWorld(gem, pickups, e.getPlayerX() + 2000, 250);
                gem->visible = true;
                e.pooled(gem.get())->f.speed = 600;
            }
        }
    }

    void frame() {
        keepBusy();
        session->step();
    }
};

void runFrames(benchmark::State& state, bool draw, bool pickups = true) {
    BusyRun run(pickups);
    run.session->platform().setRenderEveryFrame(draw);
    // The run loop's own share of the allocations, apart from other modules' frame work.
    long loopAllocs = 0;
    auto& app = run.session->game().app;
    // Under the engine's own tag, so that the engine still removes it as it would its own.
    app.enterFrame().remove("engine.onRunFrame");
    app.enterFrame().add("engine.onRunFrame", [&](const plat::FrameEvent& e) {
        const long a = bench::allocations.load();
        run.engine().onRunFrame(e);
        loopAllocs += bench::allocations.load() - a;
    });
    std::vector<double> times;
    times.reserve(1 << 16);
    long allocs = 0, frames = 0, allocating = 0;
    for (auto _ : state) {
        const long a0 = bench::allocations.load();
        const auto t0 = std::chrono::steady_clock::now();
        run.frame();
        const auto t1 = std::chrono::steady_clock::now();
        allocs += bench::allocations.load() - a0;
        allocating += bench::allocations.load() != a0;
        ++frames;
        if (times.size() < times.capacity()) times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    state.counters["median_us"] = bench::median(times);
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
    // What is left comes in bursts (a hit, a pick-up, a new segment), not every frame.
    state.counters["allocating_frames"] = static_cast<double>(allocating);
    state.counters["loop_allocs_per_frame"] = frames ? static_cast<double>(loopAllocs) / static_cast<double>(frames) : 0;
    state.counters["segments"] = run.engine().segmentCount();
}

void BM_RunFrameUpdate(benchmark::State& state) { runFrames(state, false); }
BENCHMARK(BM_RunFrameUpdate)->Iterations(6000)->Unit(benchmark::kMicrosecond);

// Without floating pick-ups: what is left when no effect trail is asked for.
void BM_RunFrameUpdateNoTrails(benchmark::State& state) { runFrames(state, false, false); }
BENCHMARK(BM_RunFrameUpdateNoTrails)->Iterations(6000)->Unit(benchmark::kMicrosecond);

void BM_RunFrameUpdateAndDraw(benchmark::State& state) { runFrames(state, true); }
BENCHMARK(BM_RunFrameUpdateAndDraw)->Iterations(1500)->Unit(benchmark::kMicrosecond);

// Our draw of one frame of the busy run, against its batches replayed bare.
void BM_DrawOurs(benchmark::State& state) {
    BusyRun run;
    auto& p = run.session->platform();
    std::vector<double> times;
    times.reserve(1 << 14);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        p.draw();
        times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["median_us"] = bench::median(times);
    state.counters["batches"] = p.renderer()->stats().flushes;
    state.counters["triangles"] = p.renderer()->stats().triangles;
}
BENCHMARK(BM_DrawOurs)->Iterations(600)->Unit(benchmark::kMicrosecond);

// The floor: the batches of a steady frame (drawn once before, as every frame
// but the first is) replayed with bare SDL calls into the targets they went
// to. Our draw of the same frame alternates with it, so both see the same
// frame and the same load on the machine.
void BM_DrawBare(benchmark::State& state) {
    BusyRun run;
    auto& p = run.session->platform();
    std::vector<plat::CapturedBatch> batches;
    p.draw();
    p.renderer()->captureBatches(&batches);
    p.draw();
    SDL_Renderer* r = p.renderer()->sdl();
    std::vector<double> times, ours;
    times.reserve(1 << 14);
    ours.reserve(1 << 14);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_Texture* into = nullptr;
        for (const auto& b : batches) {
            if (b.target != into) SDL_SetRenderTarget(r, into = b.target);
            if (b.texture) SDL_SetTextureBlendMode(b.texture, b.blend);
            else SDL_SetRenderDrawBlendMode(r, b.blend);
            SDL_RenderGeometry(r, b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()),
                               b.indices.data(), static_cast<int>(b.indices.size()));
        }
        if (into) SDL_SetRenderTarget(r, nullptr);
        const auto t1 = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        state.PauseTiming();
        const auto t2 = std::chrono::steady_clock::now();
        p.draw();
        ours.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t2).count());
        state.ResumeTiming();
    }
    const double bare = bench::median(times), drawn = bench::median(ours);
    state.counters["median_us"] = bare;
    state.counters["ours_median_us"] = drawn;
    state.counters["ratio"] = bare > 0 ? drawn / bare : 0;
    state.counters["batches"] = static_cast<double>(batches.size());
    state.counters["offscreen_batches"] = static_cast<double>(
        std::count_if(batches.begin(), batches.end(), [](const plat::CapturedBatch& b) { return b.target; }));
}
BENCHMARK(BM_DrawBare)->Iterations(600)->Unit(benchmark::kMicrosecond);

// The same world stepped by Box2D alone: no display sync, no contact dispatch, no run loop.
void BM_Box2DStepBare(benchmark::State& state) {
    BusyRun run;
    auto& physics = run.session->platform().physics();
    std::vector<double> times;
    times.reserve(1 << 14);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        physics.box2d().Step(1.f / 60, physics.velocityIterations(), physics.positionIterations());
        times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["median_us"] = bench::median(times);
    state.counters["bodies"] = static_cast<double>(physics.bodyCount());
}
BENCHMARK(BM_Box2DStepBare)->Iterations(600)->Unit(benchmark::kMicrosecond);

} // namespace
