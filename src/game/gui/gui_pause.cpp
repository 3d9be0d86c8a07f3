#include "src/audio/mixer.h"
#include "src/game/gui/gui.h"
#include "src/main/game.h"

namespace {

void openPausePanel(Game& game) {
    if (game.links.options) game.links.options("pause");
    else game.log("gui: no pause panel to open");
}

} // namespace

bool Gui::onPauseTouch(const plat::TouchEvent& e) {
    auto pause = group("pause");
    if (!pause) return false;
    // A touch on the button never reaches the run below it.
    if (e.phase != plat::TouchPhase::Began) return true;
    if (auto black = game_.layer_modal ? game_.layer_modal->field("black") : nullptr; black && black->alpha != 0)
        return true;
    if (pause->alpha != 1.f) return true;
    if (run.pauseEngine) run.pauseEngine();
    hidePause();
    later(200, [this] { openPausePanel(game_); });
    game_.mixer->playSFX("uiSelect");
    return true;
}

void Gui::showPause() {
    game_.log("show pause");
    game_.isInGame = true;
    auto pause = group("pause");
    if (!pause) return;
    plat::TweenProps to;
    to.x = static_cast<float>(pause->prop("endX"));
    to.alpha = 1;
    game_.app.tweens().cancelAll(pause.get());
    tween(pause, 200, 0, plat::ease::outQuad, to);
}

void Gui::hidePause() {
    game_.log("hide pause");
    game_.isInGame = false;
    auto pause = group("pause");
    if (!pause) return;
    const float x = static_cast<float>(pause->prop("endX") + 300);
    game_.app.tweens().cancelAll(pause.get());
    // Hidden at once while the tweens stand still, or it would linger under the pause panel.
    if (game_.app.tweens().paused()) {
        pause->x = x;
        pause->alpha = 0;
        return;
    }
    plat::TweenProps to;
    to.x = x;
    to.alpha = 0;
    tween(pause, 200, 0, plat::ease::outQuad, to);
}

void Gui::forcePause() {
    if (run.pauseEngine) run.pauseEngine();
    hidePause();
    later(10, [this] { openPausePanel(game_); });
}
