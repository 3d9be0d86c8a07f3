#include "src/game/vfx/vfx_links.h"

#include "src/game/gui/gui.h"
#include "src/game/vfx/vfx.h"
#include "src/main/game.h"

void linkEffects(Game& game) {
    if (!game.vfx) return;
    Vfx* vfx = game.vfx.get();
    game.links.flashDistance = [vfx](const plat::NodePtr& text) { vfx->flashDistance(text); };
    if (!game.gui) return;
    auto& calls = game.gui->vfx;
    calls.flashDistance = [vfx](const plat::NodePtr& text) { vfx->flashDistance(text); };
    calls.setTint = [vfx](const plat::NodePtr& obj, plat::Color c) { vfx->setTint(obj, c); };
    calls.tintObject = [vfx](const plat::NodePtr& obj, plat::Color from, plat::Color to, double delay, double time) {
        vfx->tintObject(obj, from, to, delay, time);
    };
    calls.flashGameScreen = [vfx](double delay, double time) { vfx->flashGameScreen(delay, time); };
    calls.flashMarker = [vfx](const plat::NodePtr& marker) { vfx->flashMarker(marker); };
    calls.bounceYScale = [vfx](const plat::NodePtr& obstacle, float amount, double time) {
        vfx->bounceYScale(obstacle, amount, time);
    };
    calls.flashPaparazzi = [vfx](const plat::NodePtr& pedestrian) { vfx->flashPaparazzi(pedestrian); };
    calls.bounceBirdY = [vfx](const plat::NodePtr& part) { vfx->bounceBirdY(part); };
    calls.flapWing = [vfx](const plat::NodePtr& wing) { vfx->flapWing(wing); };
}
