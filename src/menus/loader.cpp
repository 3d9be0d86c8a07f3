/*
 * Runs the start-up sequence behind a loading picture, on timers rather than on measured progress.
 * buildModule() puts up the picture and schedules the rest: loadGame() at 2500 ms, the voice line
 * after voiceDelayMs(), and finishLoading() 9200 ms after the voice. That makes the title open at
 * 9700 ms with the short delay and at 16200 ms with the long one.
 */
#include "src/menus/loader.h"

#include "src/menus/achievements/achievements.h"
#include "src/menus/casino/casino_data.h"
#include "src/menus/shop/shop_data.h"
#include "src/audio/mixer.h"
#include "src/common/utilities.h"
#include "src/main/boot.h"
#include "src/game/engine/engine.h"
#include "src/game/gui/gui.h"
#include "src/main/game.h"

double Loader::voiceDelayMs() const {
    return game.launchType == "Android" || game.launchType == "Samsung" ? 7000 : 500;
}

void Loader::buildModule() {
    auto& util = *game.util;

    createRoot(game.layer_loader, 0);
    // The loader's own sounds come first because they are needed before loadGame() loads the full
    // set.
    game.mixer->loadSFX("loader");
    game.mixer->loadMusic("Potna Krewz Loop");

    auto main = util.addGroup(grp_main, "main");
    util.addImage("images/title/loader.png", main, "bg", 0, 0);
    // Leaves 60 units free across the screen: a base width of 1366 at device scale 1 gives a bar
    // of 1306.
    const float width = game.baseWidth / game.deviceScale - 60;
    auto bar = addProgressBar(main, 364, width, 8, 0.8f, {0.8f, 0.8f, 0.8f, 1});
    // Touches on the loading screen do nothing, but nothing below gets them either.
    main->addTouchListener([](const plat::TouchEvent&) { return true; });

    // The bar shows elapsed time, not work done: it reaches 0.7 at 4000 ms, rests, then fills
    // between 7000 and 9000 ms, ahead of the earliest finish at 9700 ms.
    plat::TweenParams grow;
    grow.time = 4000;
    grow.to.xScale = 0.7f;
    tween(bar, grow);

    plat::TweenParams fadeIn;
    fadeIn.time = 1000;
    fadeIn.delay = 500;
    fadeIn.easing = plat::ease::outQuad;
    fadeIn.to.alpha = 1;
    tween(grp_main, fadeIn);

    later(2500, [this] { loadGame(); });

    game.musicTimer = later(voiceDelayMs(), [this] { game.mixer->playVO("loader"); });

    plat::TweenParams fill;
    fill.time = 2000;
    fill.delay = 7000;
    fill.to.xScale = 1;
    tween(bar, fill);

    later(voiceDelayMs() + 9200, [this] { finishLoading(); });
}

// The order matters here, since later steps use what earlier ones have set up; a module that is
// absent is skipped.
void Loader::loadGame() {
    loadClasses(game);
    game.mixer->loadSFX("all");
    if (auto* a = achievementsOf(game)) a->loadData();
    if (auto* s = shopOf(game)) s->loadData();
    // The wheel's gear is checked against the catalogue, so it loads after the shop.
    if (auto* c = casinoDataOf(game)) c->loadData();
    // The run's tuning and world, the HUD right after it, then the scene warm-up
    // behind the loading screen.
    if (game.engine) {
        game.engine->loadData();
        game.engine->buildModule();
    }
    if (game.gui) game.gui->buildModule();
    if (game.engine) game.engine->scrollSceneLoad();
}

void Loader::finishLoading() {
    if (auto main = part("main")) {
        plat::TweenParams out;
        out.time = 200;
        out.easing = plat::ease::inQuad;
        out.to.alpha = 0;
        tween(main, out);
    }
    // Ends the warm-up that scrollSceneLoad() began, before the title opens.
    if (game.engine) game.engine->resetSceneLoad();
    game.screens.open("title", kAlias);
    finished_ = true;
    // The root outlasts the 200 ms fade, so the picture is gone from view before it is removed.
    removeRootAfter(400);
}
