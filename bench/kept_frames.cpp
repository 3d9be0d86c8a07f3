// What holding a sheet as its kept frames costs the main thread, through the
// texture cache on the offscreen software renderer at "@2x": making a set now
// (the rider's first draw as a run is built, decoding the sheet band by band;
// the scenery's first draw, beside its whole sheet's first draw as before),
// with the bytes held and the most the process grew; and a combo count that
// moves the counts held on (the next ones started on a worker, then their first
// draw a third of a second later, when the worker is long done).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/process_memory.h"
#include "platform/render/target.h"
#include "platform/render/texture_cache.h"
#include "src/game/sheets/sheet_table.h"

namespace {

using bench::kMB;
using bench::procStatus;
using bench::resetPeak;

// An outfit of the rider (skater01, board06, shirt02, pants07 with the parts all share) and the combo's first counts.
const std::vector<int> kOutfit = {3, 4, 5, 12, 22, 28, 29, 31, 43, 53, 63, 68, 81, 84, 85, 86, 87, 88, 89,
                                  92, 93, 101, 111, 120, 130, 139, 144};
const std::vector<int> kCounts = {2, 3, 4, 5, 6, 7}, kNextCounts = {6, 7, 8, 9, 10, 11};
// What the run's scenery shows: the clouds, power lines, first sky and skyline;
// every building but the three the street leaves out.
const std::vector<int> kSky = {1, 2, 3, 7};
const std::vector<int> kStreet = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 20, 21, 22, 23, 24};

struct Sheet {
    plat::SheetOptions options;
    std::string path;
};

// keep empty: the sheet held whole.
Sheet load(const char* module, const std::vector<int>& keep) {
    Sheet s{game::SheetTable::load(KR_SOURCE_RESOURCES, module).getOptions(), std::string(module) + ".png"};
    if (keep.empty()) return s;
    s.options.keep = std::make_shared<plat::FrameKeep>();
    s.options.keep->set(keep);
    return s;
}

void BM_KeptSetMadeNow(benchmark::State& state, const char* module, const std::vector<int>* keep) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto target = plat::OffscreenTarget::create(1366, 768);
    if (!target) {
        state.SkipWithError("no offscreen target");
        return;
    }
    Sheet sheet = load(module, *keep);
    double grewMB = 0, heldMB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto cache = std::make_unique<plat::TextureCache>(target->renderer(), KR_SOURCE_RESOURCES, nullptr);
        cache->setPixelsPerUnit(1.33f);
        const double before = procStatus("VmRSS");
        resetPeak();
        state.ResumeTiming();
        const auto pick = cache->sheetFrame(sheet.path, sheet.options, keep->empty() ? 1 : keep->front());
        state.PauseTiming();
        grewMB = (procStatus("VmHWM") - before) / kMB;
        heldMB = static_cast<double>(cache->textureBytes()) / kMB;
        if (!pick.kept && !keep->empty()) state.SkipWithError("the kept set was not made");
        cache.reset();
        malloc_trim(0);
        state.ResumeTiming();
    }
    state.counters["held_MB"] = heldMB;
    state.counters["peak_growth_MB"] = grewMB;
}

void BM_ComboCountMovesOn(benchmark::State& state) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto target = plat::OffscreenTarget::create(1366, 768);
    if (!target) {
        state.SkipWithError("no offscreen target");
        return;
    }
    Sheet sheet = load("images/game/gui/combo/combo", kCounts);
    double startMs = 0, drawMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto cache = std::make_unique<plat::TextureCache>(target->renderer(), KR_SOURCE_RESOURCES, nullptr);
        cache->setPixelsPerUnit(1.33f);
        sheet.options.keep->set(kCounts);
        (void)cache->sheetFrame(sheet.path, sheet.options, 6);
        sheet.options.keep->set(kNextCounts);
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        cache->prefetch(sheet.path, &sheet.options);           // the count that moves the counts held on
        (void)cache->sheetFrame(sheet.path, sheet.options, 6);  // drawn at once, from the counts held
        auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        SDL_Delay(330);
        state.ResumeTiming();
        auto t2 = std::chrono::steady_clock::now();
        const auto pick = cache->sheetFrame(sheet.path, sheet.options, 8);  // the next count
        auto t3 = std::chrono::steady_clock::now();
        state.PauseTiming();
        startMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
        drawMs = std::chrono::duration<double, std::milli>(t3 - t2).count();
        if (!pick.kept) state.SkipWithError("the next counts were not made");
        cache.reset();
        malloc_trim(0);
        state.ResumeTiming();
    }
    state.counters["count_change_ms"] = startMs;
    state.counters["next_count_draw_ms"] = drawMs;
}

BENCHMARK_CAPTURE(BM_KeptSetMadeNow, rider_outfit, "spine-orlix/sheets/spine_half_01", &kOutfit)
    ->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_KeptSetMadeNow, combo_counts, "images/game/gui/combo/combo", &kCounts)
    ->Unit(benchmark::kMillisecond)->Iterations(5);
const std::vector<int> kWhole;
BENCHMARK_CAPTURE(BM_KeptSetMadeNow, sky_kept, "images/game/scene/sheets/scene_sheet02", &kSky)
    ->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_KeptSetMadeNow, sky_whole, "images/game/scene/sheets/scene_sheet02", &kWhole)
    ->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_KeptSetMadeNow, street_kept, "images/game/scene/sheets/buildings01-h", &kStreet)
    ->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_KeptSetMadeNow, street_whole, "images/game/scene/sheets/buildings01-h", &kWhole)
    ->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ComboCountMovesOn)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
