/*
 * Pauses the run and slides its button on and off the screen. pressPause and forcePause both stop
 * the engine, send the button away and open the options panel after a short wait, while showPause
 * brings the button back. showPause and hidePause switch game_.isInGame even when there is no
 * button.
 */
#include "src/audio/mixer.h"
#include "src/game/gui/gui.h"
#include "src/main/game.h"

namespace {

void openPausePanel(Game& game) {
    game.screens.open("options", "pause");
}

} // namespace

bool Gui::onPauseTouch(const plat::TouchEvent& e) {
    if (!group("pause")) return false;
    // A touch on the button never reaches the run below it.
    if (e.phase == plat::TouchPhase::Began) pressPause();
    return true;
}

void Gui::pressPause() {
    auto pause = group("pause");
    // The button must be fully in: once hidePause has begun fading it, a second tap does nothing.
    // A visible black layer blocks the press too.
    if (!pause || pause->alpha != 1.f) return;
    if (auto black = game_.layer_modal ? game_.layer_modal->field("black") : nullptr; black && black->alpha != 0)
        return;
    if (run.pauseEngine) run.pauseEngine();
    hidePause();
    later(200, [this] { openPausePanel(game_); });
    game_.mixer->playSFX("uiSelect");
}

void Gui::showPause() {
    game_.log("show pause");
    game_.isInGame = true;
    auto pause = group("pause");
    if (!pause) return;
    slidePause(pause, static_cast<float>(pause->prop("endX")), 1);
}

void Gui::hidePause() {
    game_.log("hide pause");
    game_.isInGame = false;
    auto pause = group("pause");
    if (!pause) return;
    slidePause(pause, static_cast<float>(pause->prop("endX") + 300), 0);
}

// The button slides on the frame clock: it leaves while the run it pauses stands still.
void Gui::slidePause(const plat::NodePtr& pause, float x, float alpha) {
    game_.app.tweens().cancelAll(pause.get());
    plat::TweenParams p;
    p.time = 200;
    p.easing = plat::ease::outQuad;
    p.to.x = x;
    p.to.alpha = alpha;
    p.ignoresPause = true;
    game_.app.tweens().to(pause, std::move(p));
}

// Skips the button and black layer checks of pressPause, plays no sound and opens the panel after
// 10 ms instead of 200.
void Gui::forcePause() {
    if (run.pauseEngine) run.pauseEngine();
    hidePause();
    later(10, [this] { openPausePanel(game_); });
}
