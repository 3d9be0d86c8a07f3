// The HUD's own work in one frame at a busy moment of a run: the distance step
// with 40 obstacles to mark (half of them still off screen), a bill collected
// every frame, a combo growing, the super meter draining. Measured apart: the
// HUD's frame listener, the whole app step with its tweens and timers, and
// drawing the HUD layer (three masked meter segments) into the offscreen target.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/support/headless_game.h"
#include "platform/render/renderer.h"
#include "src/game/gui/gui.h"
#include "src/main/session.h"

namespace {

struct BusyHud : bench::HeadlessGame {
    plat::GroupPtr world = std::make_shared<plat::Group>();
    plat::GroupPtr obstacles = std::make_shared<plat::Group>();
    float x = 0;
    int frame = 0;
    std::vector<std::string> combo;

    BusyHud() {
        auto& g = session->game();
        if (g.layer_menus) g.layer_menus->visible = false;
        g.userdata["curMulti"] = 3.4;
        Gui& gui = *g.gui;
        gui.buildModule();
        gui.setEngineMain(world);
        gui.run = {};
        gui.run.getPlayerX = [this] { return x; };
        gui.run.getObstacles = [this] { return obstacles; };
        for (int i = 0; i < 40; ++i) {
            auto o2 = std::make_shared<plat::Group>();
            o2->id = i % 3 == 0 ? "bird" : i % 3 == 1 ? "cop" : "truck";
            auto pic = std::make_shared<plat::Rect>(100, 80);
            o2->insert(pic);
            o2->setField("img", pic);
            o2->x = static_cast<float>(i * 60);  // 0 .. 2340: half off screen
            obstacles->insert(o2);
        }
        gui.showGUI();
        gui.increaseSpecial();
        gui.increaseSpecial();
        for (int i = 0; i < 120; ++i) tick();
    }
    void tick() {
        Gui& gui = *session->game().gui;
        x += 800.f / 60.f;
        ++frame;
        gui.giveCash(0, 0);
        if (frame % 8 == 0) {
            combo.push_back(frame % 16 ? "rail" : "bird");
            if (combo.size() > 12) {
                gui.tallyCombo(combo);
                combo.clear();
            }
            gui.updateCombo(combo);
        }
        gui.updateSpecial(1.0 - (frame % 600) / 600.0);
        session->step();
    }
};

BusyHud& busy() {
    static BusyHud b;
    return b;
}

void BM_HudFrameListener(benchmark::State& state) {
    auto& b = busy();
    auto& app = b.session->game().app;
    for (auto _ : state) {
        b.x += 800.f / 60.f;
        app.enterFrame().dispatch(plat::FrameEvent{app.frameCount(), app.now()});
    }
}
BENCHMARK(BM_HudFrameListener);

void BM_HudBusyFrame(benchmark::State& state) {
    auto& b = busy();
    for (auto _ : state) b.tick();
}
BENCHMARK(BM_HudBusyFrame);

// The busy HUD's renderer; the benchmark is skipped without one.
plat::Renderer* rendererOrSkip(benchmark::State& state) {
    plat::Renderer* r = busy().session->platform().renderer();
    if (!r) state.SkipWithError("no renderer");
    return r;
}

void drawHud(plat::Renderer& r, const Game& g) {
    r.beginFrame({0, 0, 0, 1});
    r.draw(*g.layer_gui);
    r.endFrame();
}

// Steady frames of an unchanged HUD. The first draw, which decodes the HUD's
// pictures (the combo and pick-up sheets above all), is timed on its own.
void BM_HudDraw(benchmark::State& state) {
    auto& g = busy().session->game();
    plat::Renderer* r = rendererOrSkip(state);
    if (!r) return;
    static double firstDrawMs = -1;  // the benchmark may be entered more than once
    if (firstDrawMs < 0) {
        const auto t0 = std::chrono::steady_clock::now();
        drawHud(*r, g);
        firstDrawMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["first_draw_ms"] = firstDrawMs;
    for (auto _ : state) drawHud(*r, g);
    state.counters["objects"] = r->stats().objects;
    state.counters["flushes"] = r->stats().flushes;
}
BENCHMARK(BM_HudDraw);

// The meter draining as in super mode: every masked segment changes each frame.
void BM_HudDrawDraining(benchmark::State& state) {
    auto& g = busy().session->game();
    plat::Renderer* r = rendererOrSkip(state);
    if (!r) return;
    drawHud(*r, g);
    int k = 0;
    for (auto _ : state) {
        g.gui->updateSpecial(1.0 - (++k % 600) / 600.0);
        drawHud(*r, g);
    }
}
BENCHMARK(BM_HudDrawDraining);

// The same drawing with the meter's masks taken off: what the masks cost.
void BM_HudDrawUnmasked(benchmark::State& state) {
    auto& g = busy().session->game();
    plat::Renderer* r = rendererOrSkip(state);
    if (!r) return;
    std::vector<std::pair<std::shared_ptr<plat::MaskedGroup>, plat::Mask>> kept;
    for (int i = 1; i <= 3; ++i)
        if (auto bar = std::dynamic_pointer_cast<plat::MaskedGroup>(g.gui->root()->findPath("hud.special.bar" + std::to_string(i)))) {
            kept.emplace_back(bar, *bar->mask);
            bar->mask.reset();
        }
    for (auto _ : state) drawHud(*r, g);
    for (auto& [bar, mask] : kept) bar->mask = mask;
}
BENCHMARK(BM_HudDrawUnmasked);

} // namespace
