// What loading one of the largest shipped pictures costs, through the texture
// cache on the offscreen software renderer at "@2x": the time, the bytes the
// texture holds after, and the most the process grew while it loaded (the
// peak resident set, reset before each load), so a picture held twice for a
// moment shows as peak over held.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <fstream>
#include <memory>
#include <string>

#include "bench/support/process_memory.h"
#include "platform/render/target.h"
#include "platform/render/texture_cache.h"

namespace {

using bench::kMB;
using bench::procStatus;
using bench::resetPeak;

// learnInsides: with the opaque and clear insides found as well (what a windowed
// driver's load adds).
void BM_LoadPicture(benchmark::State& state, const char* path, bool learnInsides = false) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto target = plat::OffscreenTarget::create(1366, 768);
    if (!target) {
        state.SkipWithError("no offscreen target");
        return;
    }
    double grewMB = 0, heldMB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto cache = std::make_unique<plat::TextureCache>(target->renderer(), KR_SOURCE_RESOURCES, nullptr);
        cache->setPixelsPerUnit(1.33f);
        cache->setLearnInsides(learnInsides);
        const double before = procStatus("VmRSS");
        resetPeak();
        state.ResumeTiming();
        const bool loaded = cache->get(path).texture != nullptr;
        state.PauseTiming();
        grewMB = (procStatus("VmHWM") - before) / kMB;
        heldMB = static_cast<double>(cache->textureBytes()) / kMB;
        cache.reset();
        malloc_trim(0);  // so that the next load starts from pages handed back
        if (!loaded) state.SkipWithError("the picture did not load");
        state.ResumeTiming();
    }
    state.counters["held_MB"] = heldMB;
    state.counters["peak_growth_MB"] = grewMB;
}

// The main thread's share of a picture prefetched ahead of its moment: the first
// draw's get() 0.4 s later (what remains of the decode, if any, and making it a texture).
void BM_FirstDrawAfterPrefetch(benchmark::State& state, const char* path) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto target = plat::OffscreenTarget::create(1366, 768);
    if (!target) {
        state.SkipWithError("no offscreen target");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto cache = std::make_unique<plat::TextureCache>(target->renderer(), KR_SOURCE_RESOURCES, nullptr);
        cache->setPixelsPerUnit(1.33f);
        cache->prefetch(path);
        SDL_Delay(400);
        state.ResumeTiming();
        const bool loaded = cache->get(path).texture != nullptr;
        state.PauseTiming();
        cache.reset();
        malloc_trim(0);
        if (!loaded) state.SkipWithError("the picture did not load");
        state.ResumeTiming();
    }
}

BENCHMARK_CAPTURE(BM_FirstDrawAfterPrefetch, combo, "images/game/gui/combo/combo.png")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_LoadPicture, combo, "images/game/gui/combo/combo.png")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_LoadPicture, combo_learning_insides, "images/game/gui/combo/combo.png", true)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_LoadPicture, rider, "spine-orlix/sheets/spine_half_01.png")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_LoadPicture, rider_learning_insides, "spine-orlix/sheets/spine_half_01.png", true)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_LoadPicture, recap_backdrop, "images/results/bg.png")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_LoadPicture, street_opaque, "images/game/scene/fg/street.png")->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
