/*
 * Builds the revive offer and runs it to one of its outcomes. A repeating timer shrinks the bar,
 * and a press on the price, a press on the close button or the last tick each lock the input, stop
 * the timer and call close(), which slides the panel out and has afterClose() open what follows.
 * inputLock and countdown_ are the shared state that keeps an offer from ending twice.
 */
#include "src/menus/continue_screen.h"

#include <algorithm>

#include "platform/display/shapes.h"
#include "src/audio/mixer.h"
#include "src/common/look.h"
#include "src/common/record.h"
#include "src/common/utilities.h"
#include "src/main/game.h"
#include "src/menus/tracking.h"

namespace {

// Stands in for the bar's width when its picture gives no node.
constexpr float kBarWidth = 560;
constexpr float kBarY = -52;

} // namespace

void ContinueScreen::buildModule(bool samePrice) {
    auto& util = *game.util;
    // A countdown left from an earlier build would also lower ticksLeft_ and drain the new bar at
    // double speed.
    stopCountdown();
    if (!samePrice) {
        // The first offer of a run costs 2 diamonds, the second 4, the third 6.
        view += 1;
        cash = 2 * view;
    }
    createRoot(game.layer_menus);

    // Nothing behind the offer reacts while it is open.
    addBackdrop(grp_main, "backing", 0);

    auto main = util.addGroup(grp_main, "main", 0, 200, 0);
    util.addImage("images/continue/bg01.png", main, "bg");
    util.addText("KEEP RIDIN'!", main, "txt_title", look::TextStyle{"oswald", 72}, 0, -146);

    auto track = util.addImage("images/continue/pBarUnfill.png", main, "track", 0, kBarY);
    if (track) track->fill = {0, 0, 0, 1};
    auto fill = util.addImage("images/continue/pBarFill.png", main, "fill", -kBarWidth / 2, kBarY);
    fullWidth_ = fill ? fill->width() : kBarWidth;
    if (fill) {
        // Anchored at its left edge and moved half a width left, the bar keeps its place and
        // shrinks from the right as tick() scales it.
        fill->anchorX = 0;
        fill->x = -fullWidth_ / 2;
    }
    ticksLeft_ = kTicks;

    auto save = util.addGroup(main, "save", 0, 92);
    util.addImage("images/continue/bg-save.png", save, "bg");
    auto over = util.addImage("images/continue/btn_over.png", save, "over");
    if (over) over->alpha = 0;
    auto content = util.addGroup(save, "content");
    util.addText("Save me!", content, "txt_title", look::TextStyle{"oswald", 40}, 0, -28);
    auto icon = util.addImage("images/shop/icon-diamond02.png", content, "icon", 0, 26, 0.7f, 0.7f);
    auto price = util.addText(util.formatEndScoring(cash), content, "txt_value", look::TextStyle{"oswald", 46}, 0, 26);
    // Icon and price centred together as one line.
    const float iconW = icon ? icon->width() * 0.7f : 0;
    const float gap = 10;
    const float total = iconW + gap + price->width();
    // With an icon drawn 50 wide and a price 40 wide the total is 100: the icon's centre goes to
    // -25 and the price starts at 10, so the line spans -50 to 50.
    if (icon) icon->x = -total / 2 + iconW / 2;
    price->anchorX = 0;
    price->x = -total / 2 + iconW + gap;
    price->setProp("startX", price->x);
    onBegan(save, [this] { onPayTouch(); });
    onBegan(util.addImage("images/continue/cancel.png", main, "close", 322, -182), [this] { onCloseTouch(); });

    auto balance = util.addGroup(grp_main, "balance", 548, -330);
    util.addImage("images/shop/btn-diamond.png", balance, "bg");
    util.addImage("images/shop/icon-diamond01.png", balance, "icon", -72, 0);
    auto amount = util.addText(util.formatEndScoring(rec::getInt(game.userdata, "diamonds", 0)), balance, "txt_value",
                               look::TextStyle{"oswald", 34}, -38, 2);
    amount->anchorX = 0;

    // Opening.
    game.mixer->playVO("keepridin");
    // Touches count from here on, while the panel is still moving in.
    inputLock = false;
    slide(main, 0, 1, 200, plat::ease::outQuad);
    countdown_ = repeat(kTickMs, kTicks, [this](const plat::TimerEvent&) { tick(); });

    plat::TweenProps big, small;
    big.xScale = big.yScale = 1.08f;
    small.xScale = small.yScale = 1;
    pingPong(content, big, small, 400);
}

void ContinueScreen::tick() {
    if (!countdown_) return;
    if (!isBuilt()) {
        stopCountdown();  // the offer was taken off screen by someone else
        return;
    }
    ticksLeft_ -= 1;
    // At 75 ticks left the scale is 0.5; the lower bound keeps it above zero on the last tick.
    if (auto fill = part("main.fill")) fill->xScale = std::max(0.0001f, static_cast<float>(ticksLeft_) / kTicks);
    if (ticksLeft_ <= 0) {
        stopCountdown();
        inputLock = true;
        close(Outcome::Decline);
    }
}

// An empty countdown_ also tells tick() that no countdown runs, so the reset must go with the
// cancel. Calling this twice does no harm.
void ContinueScreen::stopCountdown() {
    if (countdown_) game.app.timers().cancel(*countdown_);
    countdown_.reset();
}

// A balance equal to the price is enough: 4 diamonds pay a price of 4 and leave 0. With too few,
// nothing is taken and the offer closes as Short.
bool ContinueScreen::onPayTouch() {
    if (inputLock) return true;
    auto& ud = game.userdata;
    const int64_t diamonds = rec::getInt(ud, "diamonds", 0);
    if (cash <= diamonds) {
        ud["diamonds"] = diamonds - cash;
        game.util->updateText(std::dynamic_pointer_cast<plat::Text>(part("balance.txt_value")),
                              game.util->formatEndScoring(diamonds - cash));
        // Timer and input are stopped before the close, so that neither a tick nor a second press
        // can add another outcome.
        stopCountdown();
        inputLock = true;
        game.tracking->trackEvent({{"section", "Continue"}, {"action", "Click"}, {"element", cash}});
        close(Outcome::Revive);
        return true;
    }
    if (auto over = part("main.save.over")) {
        plat::TweenParams p;
        p.time = 200;
        p.to.alpha = 1;
        tween(over, p);
    }
    inputLock = true;
    stopCountdown();
    // Leaves the 200 ms fade of the highlight time to finish before the panel goes.
    later(250, [this] { close(Outcome::Short); });
    return true;
}

bool ContinueScreen::onCloseTouch() {
    if (inputLock) return true;
    stopCountdown();
    inputLock = true;
    close(Outcome::Decline);
    return true;
}

void ContinueScreen::close(Outcome outcome) {
    inputLock = true;
    slide(part("main"), 200, 0, 200, plat::ease::inQuad);
    if (outcome == Outcome::Decline) {
        if (game.links.stopRender) game.links.stopRender();
    }
    // Its next screen comes even if the offer is rebuilt in between.
    if (outcome != Outcome::Quiet)
        game.app.timers().performWithDelay(300, [this, outcome](const plat::TimerEvent&) { afterClose(outcome); });
    // Comes 200 ms after the slide ends and 100 ms after the follow-up, so the next screen is
    // asked for while this one still exists.
    later(400, [this] {
        stopCountdown();
        endBuild();
    });
}

void ContinueScreen::hideMenu(const std::string&) {
    if (!isBuilt()) return;
    stopCountdown();
    // Quiet schedules no follow-up and leaves rendering on, so the caller decides what comes next.
    close(Outcome::Quiet);
}

void ContinueScreen::killModule() {
    stopCountdown();
    endBuild();
}

void ContinueScreen::afterClose(Outcome outcome) {
    auto& links = game.links;
    switch (outcome) {
    case Outcome::Decline:
        // Achievements waiting to be shown go before the recap.
        if (game.achievements->getDisplayAchievements() > 0) game.achievements->buildModule();
        else game.screens.open("recap", kAlias);
        break;
    case Outcome::Revive:
        if (links.resurrectPlayer) links.resurrectPlayer();
        else game.log("continue: the run cannot be resumed in this build yet");
        break;
    case Outcome::Short:
        // This alias as origin names the screen to return to; open() with "lessDiamonds" then
        // rebuilds the offer at the same price.
        game.screens.open("lessDiamonds", kAlias);
        break;
    case Outcome::Quiet:
        break;
    }
}
