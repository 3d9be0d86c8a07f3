/*
 * Switches the rider in and out of the special mode. Entering sets the four power flags together,
 * swaps the art for the vehicle, halves gravity and runs at highSpeed; leaving undoes all that and
 * returns to lowSpeed. Both ways clear the obstacles. endSpecialMode is the exit with a flash,
 * quitSpecialMode(false) the quiet one.
 */
#include <algorithm>

#include "src/common/record.h"
#include "src/game/engine/engine.h"
#include "src/game/supers/supers.h"
#include "src/game/vfx/vfx.h"
#include "src/main/game.h"

void Engine::setToSpecial() {
    auto& r = rider_;
    if (!r.body || r.isDead) return;
    r.hasSpecial = r.hasDrone = r.hasSpeed = r.hasMagnet = true;
    r.specialTick = tuning_.SPECIAL_TIME;

    if (r.art) r.art->alpha = 0;
    if (r.vehicle) r.vehicle->alpha = 1;
    r.body->setGravityScale(0.5f);
    if (g_.supers) g_.supers->animateVehicle();

    clearObstacles();
    runSpeed = highSpeed;
    sfx("speed");
    if (g_.vfx) g_.vfx->flashGameScreen(0, 500, "purple");

    endCombo();

    auto& ud = g_.userdata;
    if (ud.is_object()) {
        auto& tracking = ud["tracking"];
        // Replaces a missing or damaged entry by an empty object, so that the count can be stored
        // by key.
        if (!tracking.is_object()) tracking = nlohmann::ordered_json::object();
        tracking["superModesInRun"] = rec::raisedCount(tracking, "superModesInRun");
    }
}

void Engine::endSpecialMode() { quitSpecialMode(true); }

void Engine::quitSpecialMode(bool flash) {
    auto& r = rider_;
    if (flash && g_.vfx) g_.vfx->flashGameScreen(0, 500);
    clearObstacles();
    if (r.art) r.art->alpha = 1;
    if (r.vehicle) r.vehicle->alpha = 0;
    if (r.body) r.body->setGravityScale(1);
    r.hasSpecial = r.hasDrone = r.hasSpeed = r.hasMagnet = r.droneBoost = false;
    runSpeed = lowSpeed;
    if (!flash && r.specialTick > 0) {
        // Cut short: the meter empties with it.
        r.specialTick = 0;
        guiUpdateSpecial(0);
    }
}
