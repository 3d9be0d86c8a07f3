/*
 * Slides a loading card up from y 800 in 200 ms while its bar creeps for four seconds towards a
 * random 70 to 90 percent, then on hideMenu fills the bar, drops the card and tears it down. The
 * bar's growth tween is kept in grow_ so that both a rebuild and a hide can cancel it. closing_
 * stays set from the hide to the teardown, which turns further hides away.
 */
#include "src/menus/billboard.h"

#include <cstdio>
#include <random>

#include "platform/display/shapes.h"
#include "src/common/utilities.h"
#include "src/main/game.h"

std::string Billboard::picturePath(int number) {
    char name[64];
    std::snprintf(name, sizeof name, "images/billboards/billboard%02d.png", number);
    return name;
}

void Billboard::buildModule() {
    auto& util = *game.util;
    auto& tweens = game.app.tweens();
    closing_ = false;
    if (grow_) tweens.cancel(*grow_);
    grow_.reset();

    if (!game.sweepsActive && picture_ == 0) picture_ = 1;
    const int shown = picture_;
    // Moves on for the next showing: after picture 21 comes 0 with the sweepstakes on, otherwise
    // 1.
    picture_ += 1;
    if (picture_ > kPictures) picture_ = game.sweepsActive ? 0 : 1;

    createRoot(game.layer_menus);
    auto main = util.addGroup(grp_main, "main", 0, 800);
    auto bg = util.addImage("images/menus/adsBackGround.png", main, "bg");
    swallowTouches(bg);
    coverStays(bg);
    auto picture = util.addImage(picturePath(shown), main, "billboard", 0, -42);
    if (picture) picture->setProp("number", shown);

    util.addText("LOADING...", main, "txt_loading", look::TextStyle{"oswald", 34}, 0, 304);
    // As wide as the visible stage less 50 units at each end.
    const float width = game.deviceWidth / game.layerScale - 100;
    auto bar = addProgressBar(main, 344, width, 12, 0.4f, {1, 1, 1, 1});

    plat::TweenParams up;
    up.time = 200;
    up.easing = plat::ease::outQuad;
    up.to.y = 0;
    tween(main, up);

    std::uniform_real_distribution<double> share(0.7, 0.9);
    plat::TweenParams grow;
    grow.time = 4000;
    grow.to.xScale = static_cast<float>(share(game.rng));
    grow_ = tween(bar, grow);
}

void Billboard::hideMenu(const std::string&) {
    if (!isBuilt() || closing_) return;
    closing_ = true;
    auto& tweens = game.app.tweens();
    // The growth may still have seconds to run and would pull xScale against the quick fill below.
    if (grow_) tweens.cancel(*grow_);
    grow_.reset();
    if (auto bar = part("main.bar")) {
        plat::TweenParams fill;
        fill.time = 100;
        fill.easing = plat::ease::outQuad;
        fill.to.xScale = 1;
        tween(bar, fill);
    }
    later(200, [this] {
        auto main = part("main");
        if (!main) return;
        plat::TweenParams down;
        down.time = 200;
        down.easing = plat::ease::inQuad;
        down.to.y = main->y + 800;
        tween(main, down);
    });
    // The drop starts at 200 ms and takes 200, so the teardown comes 100 ms after the card is
    // down.
    later(500, [this] {
        endBuild();
        closing_ = false;
    });
}
