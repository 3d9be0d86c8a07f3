// What showing a software-drawn frame in the window costs the game: the copy
// of a 1366x768 frame into the window's surface (the X11 visuals' 32-bit
// formats; the X server's own copy after is counted by bench/session_cost.sh).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/render/frame_surface.h"

namespace {

void BM_CopyFrameToWindow(benchmark::State& state, Uint32 windowFormat) {
    auto frame = plat::FrameSurface::create(1366, 768);
    SDL_Surface* window = SDL_CreateRGBSurfaceWithFormat(0, 1366, 768, 32, windowFormat);
    if (!frame || !window) {
        state.SkipWithError("no surfaces");
        return;
    }
    auto* px = static_cast<Uint32*>(frame->surface()->pixels);
    for (int i = 0; i < 1366 * 768; ++i) px[i] = static_cast<Uint32>(i) * 2654435761u;
    for (auto _ : state) {
        if (!frame->copyTo(*window)) state.SkipWithError("not copied");
        benchmark::DoNotOptimize(window->pixels);
    }
    SDL_FreeSurface(window);
}

BENCHMARK_CAPTURE(BM_CopyFrameToWindow, xrgb, SDL_PIXELFORMAT_RGB888)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CopyFrameToWindow, argb, SDL_PIXELFORMAT_ARGB8888)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CopyFrameToWindow, same_format, SDL_PIXELFORMAT_RGBA32)->Unit(benchmark::kMillisecond);

} // namespace
