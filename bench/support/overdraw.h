// Device pixels a frame fills against the window's pixels, drawn as it is and
// drawn with nothing skipped (what the renderer filled before it left out the
// hidden and the covered).
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/support/headless_game.h"
#include "platform/render/renderer.h"
#include "platform/runtime/platform.h"

namespace bench {

inline double pixelsPerWindowPixel(plat::Platform& p, bool skipHidden) {
    auto& r = *p.renderer();
    r.setCountPixels(true);
    r.setSkipHidden(skipHidden);
    p.draw();
    r.setSkipHidden(true);
    r.setCountPixels(false);
    return r.stats().windowPixels > 0 ? r.stats().pixels / r.stats().windowPixels : 0;
}

// Times draws of the same frame (milliseconds, median) and sets the counters.
template <class NextFrame>
void drawCounters(benchmark::State& state, plat::Platform& p, NextFrame next) {
    std::vector<double> times;
    times.reserve(1 << 14);
    double drawn = 0, unskipped = 0;
    int n = 0;
    for (auto _ : state) {
        next();
        const auto t0 = std::chrono::steady_clock::now();
        p.draw();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        if (n++ % 10 == 0) {
            state.PauseTiming();
            drawn += pixelsPerWindowPixel(p, true);
            unskipped += pixelsPerWindowPixel(p, false);
            state.ResumeTiming();
        }
    }
    const double samples = (n + 9) / 10;
    state.counters["median_ms"] = median(times);
    state.counters["pixels_per_window_pixel"] = samples > 0 ? drawn / samples : 0;
    state.counters["unskipped_pixels_per_window_pixel"] = samples > 0 ? unskipped / samples : 0;
    state.counters["batches"] = p.renderer()->stats().flushes;
    state.counters["window_w"] = p.pixelWidth();
}

} // namespace bench
