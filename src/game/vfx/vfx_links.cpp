/*
 * Points three of the HUD's callback slots at the game's effects object through a raw pointer, and
 * does nothing while either side is absent.
 */
#include "src/game/vfx/vfx_links.h"

#include "src/game/gui/gui.h"
#include "src/game/vfx/vfx.h"
#include "src/main/game.h"

void linkEffects(Game& game) {
    if (!game.vfx || !game.gui) return;
    Vfx* vfx = game.vfx.get();
    auto& calls = game.gui->vfx;
    calls.flashGameScreen = [vfx](double delay, double time) { vfx->flashGameScreen(delay, time); };
    calls.flashMarker = [vfx](const plat::NodePtr& marker) { vfx->flashMarker(marker); };
    calls.flapWing = [vfx](const plat::NodePtr& wing) { vfx->flapWing(wing); };
}
