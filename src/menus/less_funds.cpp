/*
 * Shows a panel saying that funds are short and leads on to whatever the player picks. FundsPopup
 * builds, locks and closes the panel, while the two subclasses supply the wording, the height and
 * next(), which opens the following screen. A tap on PLAY or MAKE IT RAIN! passes through
 * onButton() to close() after 250 ms; next() runs 300 ms after that and the root goes at 400 ms,
 * so the new screen arrives before the old one is removed.
 */
#include "src/menus/less_funds.h"

#include "src/common/look.h"
#include "src/common/utilities.h"
#include "src/main/game.h"

namespace {

constexpr float kSlide = 200;
constexpr float kDim = 0.7f;
const look::TextStyle kTitleText{"oswald", 84, look::kGold};
const look::TextStyle kMessageText{"oswald", 36, look::kCream};

} // namespace

void FundsPopup::buildModule(const std::string& origin) {
    auto& util = *game.util;
    origin_ = origin;
    createRoot(game.layer_menus);

    // Nothing beneath (the prize wheel, the revive offer) reacts while it is up.
    auto black = addBackdrop(grp_main, "black", 0);

    // Starts 200 below its resting place and transparent; for LessMoney that is -50 + 200 = 150,
    // and the slide at the end brings it up to -50.
    auto main = util.addGroup(grp_main, "main", 0, look_.panelY + kSlide, 0);
    util.addImage("images/lessDiamonds/bg.png", main, "bg");
    auto message = util.addGroup(main, "message", 0, look_.withButtons ? -116 : -30);
    message->rotation = -7;
    util.addText(look_.title, message, "txt_title", kTitleText, 0, -34);
    util.addText(look_.message, message, "txt_value", kMessageText, 0, 40);

    onBegan(util.addImage("images/options/btn-close.png", main, "close", 292, -192),
            [this] { onButton(Choice::None); });
    if (look_.withButtons) {
        auto play = util.addGroup(main, "play", 0, 52, 1);
        play->xScale = play->yScale = 0.8f;
        util.addImage("images/title/btn-play.png", play, "bg");
        util.addText("PLAY", play, "txt_value", look::TextStyle{"oswald", 92}, 0, -4);
        onBegan(play, [this] { onButton(Choice::Play); });

        auto roll = util.addGroup(main, "roll", 0, 192);
        util.addImage("images/title/btn-multi.png", roll, "bg");
        util.addImage("images/title/icon-cashB.png", roll, "icon", -128, 0);
        util.addText("MAKE IT RAIN!", roll, "txt_value", look::TextStyle{"oswald", 38}, 26, -2);
        onBegan(roll, [this] { onButton(Choice::Roll); });
    }

    // close() leaves the lock set, so a popup built a second time would ignore its buttons without
    // this.
    inputLock = false;
    auto dim = plat::timed(200);
    dim.to.alpha = kDim;
    tween(black, dim);
    slide(main, look_.panelY, 1, 200, plat::ease::outQuad, 100);
}

void FundsPopup::onButton(Choice choice) {
    if (inputLock || !isBuilt()) return;
    inputLock = true;  // one close, one next screen at most
    // The close button acts at once, the other two wait kButtonDelayMs first.
    if (choice == Choice::None) close(choice);
    else later(kButtonDelayMs, [this, choice] { close(choice); });
}

void FundsPopup::close(Choice choice) {
    if (!isBuilt()) return;
    inputLock = true;
    slide(part("main"), look_.panelY + kSlide, 0, 200, plat::ease::inQuad);
    if (auto black = part("black")) {
        // The dimming from buildModule() may still be running and would pull alpha back up against
        // the fade-out.
        game.app.tweens().cancelAll(black.get());
        auto out = plat::timed(200, 100);
        out.to.alpha = 0;
        tween(black, out);
    }
    later(kNextMs, [this, choice] { next(choice); });
    removeRootAfter(kRemoveMs);
}

LessMoney::LessMoney(Game& g) : FundsPopup(g, {"OH SNAP!", "you don't have enough cash!", -50, true}) {}

// Choice::None matches neither branch, so the close button just leaves the player where they were.
void LessMoney::next(Choice choice) {
    if (choice == Choice::Roll) {
        game.screens.open("multiplier", "");
    } else if (choice == Choice::Play) {
        // Only a wheel still on screen can lead on to the run.
        if (game.screens.isBuilt("casino")) game.screens.hideMenu("casino", "play");
    }
}

LessDiamonds::LessDiamonds(Game& g) : FundsPopup(g, {"OH SNAP", "you don't have enough diamonds!", 0, false}) {}

// This look carries no buttons, so the choice can only be None and the origin alone decides.
void LessDiamonds::next(Choice) {
    // Back to the revive offer at the same price, with a full countdown.
    if (origin() == "continue") game.screens.open("continue", kAlias);
}
