// Device pixels a frame fills against the window's pixels (inside the scissors
// its draws are cut to, all and blended), drawn as it is and drawn with nothing skipped (what the renderer filled before it left out the
// hidden and the covered).
#pragma once

#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <vector>

#include "bench/support/blend_breakdown.h"
#include "bench/support/headless_game.h"
#include "platform/render/renderer.h"
#include "platform/runtime/platform.h"

namespace bench {

inline double pixelsPerWindowPixel(plat::Platform& p, bool skipHidden, double* blended = nullptr) {
    auto& r = *p.renderer();
    r.setCountPixels(true);
    r.setSkipHidden(skipHidden);
    p.draw();
    p.target()->present();  // so that a window's driver does this work now, not in a measured draw
    r.setSkipHidden(true);
    r.setCountPixels(false);
    if (blended && r.stats().windowPixels > 0) *blended = r.stats().blendedPixels / r.stats().windowPixels;
    return r.stats().windowPixels > 0 ? r.stats().pixels / r.stats().windowPixels : 0;
}

// CPU time of the whole process: a driver that draws on threads of its own
// counts with them.
inline double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Times draws of the same frame (milliseconds, median) and sets the counters;
// frame names it where the pictures that blend most of it are listed.
// In a window a draw lasts until it is on screen: a GPU driver may only queue
// the work until the present.
template <class NextFrame>
void drawCounters(benchmark::State& state, plat::Platform& p, NextFrame next, const char* frame) {
    std::vector<double> times, cpu;
    times.reserve(1 << 14);
    cpu.reserve(1 << 14);
    double drawn = 0, unskipped = 0, blendedSent = 0;
    int n = 0;
    for (auto _ : state) {
        next();
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = processCpuMs();
        p.draw();
        p.target()->present();
        cpu.push_back(processCpuMs() - c0);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        if (n++ % 10 == 0) {
            state.PauseTiming();
            double blended = 0;
            drawn += pixelsPerWindowPixel(p, true, &blended);
            blendedSent += blended;
            unskipped += pixelsPerWindowPixel(p, false);
            state.ResumeTiming();
        }
    }
    const double samples = (n + 9) / 10;
    state.counters["median_ms"] = median(times);
    state.counters["median_cpu_ms"] = median(cpu);
    state.counters["pixels_per_window_pixel"] = samples > 0 ? drawn / samples : 0;
    state.counters["sent_blended_per_window_pixel"] = samples > 0 ? blendedSent / samples : 0;
    state.counters["unskipped_pixels_per_window_pixel"] = samples > 0 ? unskipped / samples : 0;
    state.counters["batches"] = p.renderer()->stats().flushes;
    state.counters["window_w"] = p.pixelWidth();
    blendCounters(state, p, frame);
}

} // namespace bench
