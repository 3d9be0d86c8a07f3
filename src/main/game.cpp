/*
 * Builds the context the modules share, takes it down in a fixed order, and converts points
 * between coordinate spaces. Window pixels are the common ground: content points reach the stage
 * by the root's transform and then windowToStage.
 */
#include "src/main/game.h"

#include <cstdio>

#include "src/audio/mixer.h"
#include "src/common/loadsave.h"
#include "src/common/utilities.h"
#include "src/game/engine/engine.h"
#include "src/game/gui/gui.h"
#include "src/common/profile.h"
#include "src/game/supers/supers.h"
#include "src/game/vfx/vfx.h"
#include "src/menus/tracking.h"
#include "src/rig/tovan.h"

Game::Game(plat::Platform& p, GameConfig cfg) : platform(p), app(p.app()), config(std::move(cfg)) {
    rng.seed(config.seeded ? config.seed : static_cast<uint32_t>(p.clock().epochSeconds()));
}

Game::~Game() {
    // Modules may hold display objects and callbacks: drop them before the tree.
    links = {};
    screens.clear();
    spineArt.reset();
    achievements.reset();
    gui.reset();
    supers.reset();
    vfx.reset();
    engine.reset();
    mixer.reset();
    tracking.reset();
    profile.reset();
    util.reset();
    loadsave.reset();
    // The app is only referenced here, so destroying the game does not empty it: leftover nodes,
    // timers and tweens must be cleared by hand.
    app.root()->removeAll();
    app.timers().cancelAll();
    app.tweens().cancelEverything();
}

void Game::stageToWindow(float sx, float sy, float& px, float& py) const {
    // Until the layers exist, both spaces count as one and the point passes through unchanged.
    if (!layer_stage) {
        px = sx;
        py = sy;
        return;
    }
    plat::App::toWindow(*layer_stage, sx, sy, px, py);
}

void Game::windowToStage(float px, float py, float& sx, float& sy) const {
    if (!layer_stage) {
        sx = px;
        sy = py;
        return;
    }
    plat::App::toLocal(*layer_stage, px, py, sx, sy);
}

void Game::contentToStage(float cx, float cy, float& sx, float& sy) const {
    float px, py;
    app.root()->localTransform().apply(cx, cy, px, py);
    windowToStage(px, py, sx, sy);
}

