// One frame of the prize wheel while it turns: the frame's work (the four tweens,
// the free-spin button state, the countdown) and the drawing of the menus layer
// with its 40 wedges at a new angle every frame.
#include <benchmark/benchmark.h>

#include "bench/support/headless_game.h"
#include "platform/render/renderer.h"
#include "src/main/game.h"
#include "src/menus/casino/casino_screen.h"

namespace {

// A game with the wheel up and a long spin under way.
struct Spinning {
    bench::HeadlessGame h;
    Spinning() {
        auto& g = h.session->game();
        g.userdata["tutorials"]["casino"] = true;
        g.screens.killModule("title");
        g.screens.open("casino", "title");
        for (int i = 0; i < 120; ++i) h.session->step();
    }
    // A fresh spin whenever the last one is about to end, so every frame turns.
    void keepTurning(int& frames) {
        auto& g = h.session->game();
        if (frames % 420 == 0) {
            g.screens.killModule("casino");
            g.userdata["nextFreeSpin"] = 0;
            g.screens.open("casino", "title");
            for (int i = 0; i < 120; ++i) h.session->step();
            h.session->tapStage(-60, 250);
            for (int i = 0; i < 40; ++i) h.session->step();  // into the fast turn
        }
        ++frames;
    }
};

void BM_CasinoSpinFrame(benchmark::State& state) {
    Spinning s;
    auto* r = s.h.session->platform().renderer();
    if (!r) {
        state.SkipWithError("no renderer");
        return;
    }
    auto& g = s.h.session->game();
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.keepTurning(frames);
        state.ResumeTiming();
        s.h.session->step();
        r->beginFrame({0, 0, 0, 1});
        r->draw(*g.layer_menus);
        r->endFrame();
    }
    state.counters["objects"] = r->stats().objects;
}
BENCHMARK(BM_CasinoSpinFrame)->Unit(benchmark::kMillisecond);

} // namespace
