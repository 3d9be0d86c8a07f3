// Device pixels filled per frame against the window's pixels, and the draw's
// time, at the title and at a calm moment of a run (the rider riding on an
// empty street, nothing spawned ahead). The busiest frame is in run_frame_busy.
#include <benchmark/benchmark.h>

#include "bench/support/headless_game.h"
#include "bench/support/overdraw.h"
#include "src/game/engine/engine.h"
#include "tests/support/engine_access.h"

namespace {

void BM_DrawTitle(benchmark::State& state) {
    bench::HeadlessGame game;
    bench::drawCounters(state, game.session->platform(), [&] { game.session->step(); }, "title");
}
BENCHMARK(BM_DrawTitle)->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_DrawCalmRun(benchmark::State& state) {
    bench::HeadlessGame game;
    auto& g = game.session->game();
    if (g.layer_menus) g.layer_menus->visible = false;
    auto& e = *g.engine;
    e.startGame();
    auto calm = [&] {
        EngineTestAccess::rider(e).health = 1 << 20;
        game.session->step();
    };
    for (int i = 0; i < 400; ++i) calm();
    bench::drawCounters(state, game.session->platform(), calm, "calm run");
}
BENCHMARK(BM_DrawCalmRun)->Iterations(200)->Unit(benchmark::kMillisecond);

} // namespace
