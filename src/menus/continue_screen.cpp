#include "src/menus/continue_screen.h"

#include <algorithm>

#include "platform/display/shapes.h"
#include "src/audio/mixer.h"
#include "src/common/record.h"
#include "src/common/utilities.h"
#include "src/game/engine/engine.h"
#include "src/main/game.h"
#include "src/menus/recap.h"
#include "src/menus/title.h"
#include "src/menus/tracking.h"

namespace {

constexpr float kBarWidth = 560;
constexpr float kBarY = -52;

} // namespace

ContinueScreen::ContinueScreen(Game& g) : ScreenModule(g) {
    if (!game.engine) return;
    if (!game.links.resurrectPlayer) game.links.resurrectPlayer = [&g] { g.engine->resurrectPlayer(); };
    if (!game.links.stopRender) game.links.stopRender = [&g] { g.engine->stopRender(); };
}

void ContinueScreen::buildModule(bool samePrice) {
    auto& util = *game.util;
    auto& tweens = game.app.tweens();
    stopCountdown();
    ++buildId_;
    if (!samePrice) {
        view += 1;
        cash = 2 * view;
    }
    createRoot(game.layer_menus);

    // Nothing behind the offer reacts while it is open.
    auto backing = util.addFill(grp_main, "backing", 0, 0, 0, 1, 0, 0, 1366, 768);
    backing->alpha = 0;
    backing->isHitTestable = true;
    backing->addTouchListener([](const plat::TouchEvent&) { return true; });
    backing->addTapListener([](const plat::TouchEvent&) { return true; });

    auto main = util.addGroup(grp_main, "main", 0, 200, 0);
    util.addImage("images/continue/bg01.png", main, "bg");
    util.addText("KEEP RIDIN'!", main, "txt_title", "oswald", 0, -146, 72, 1, 0.97f, 0.92f);

    auto track = util.addImage("images/continue/pBarUnfill.png", main, "track", 0, kBarY);
    if (track) track->fill = {0, 0, 0, 1};
    auto fill = util.addImage("images/continue/pBarFill.png", main, "fill", -kBarWidth / 2, kBarY);
    fullWidth_ = fill ? fill->width() : kBarWidth;
    if (fill) {
        fill->anchorX = 0;
        fill->x = -fullWidth_ / 2;
    }
    ticksLeft_ = kTicks;

    auto save = util.addGroup(main, "save", 0, 92);
    util.addImage("images/continue/bg-save.png", save, "bg");
    auto over = util.addImage("images/continue/btn_over.png", save, "over");
    if (over) over->alpha = 0;
    auto content = util.addGroup(save, "content");
    util.addText("Save me!", content, "txt_title", "oswald", 0, -28, 40, 1, 0.97f, 0.92f);
    auto icon = util.addImage("images/shop/icon-diamond02.png", content, "icon", 0, 26, 0.7f, 0.7f);
    auto price = util.addText(util.formatEndScoring(cash), content, "txt_value", "oswald", 0, 26, 46, 1, 0.97f, 0.92f);
    // Icon and price centred together as one line.
    const float iconW = icon ? icon->width() * 0.7f : 0;
    const float gap = 10;
    const float total = iconW + gap + price->width();
    if (icon) icon->x = -total / 2 + iconW / 2;
    price->anchorX = 0;
    price->x = -total / 2 + iconW + gap;
    price->setProp("startX", price->x);
    save->addTouchListener([this](const plat::TouchEvent& e) {
        if (e.phase == plat::TouchPhase::Began) onPayTouch();
        return true;
    });

    auto closeBtn = util.addImage("images/continue/cancel.png", main, "close", 322, -182);
    if (closeBtn) {
        closeBtn->addTouchListener([this](const plat::TouchEvent& e) {
            if (e.phase == plat::TouchPhase::Began) onCloseTouch();
            return true;
        });
    }

    auto balance = util.addGroup(grp_main, "balance", 548, -330);
    util.addImage("images/shop/btn-diamond.png", balance, "bg");
    util.addImage("images/shop/icon-diamond01.png", balance, "icon", -72, 0);
    auto amount = util.addText(util.formatEndScoring(rec::getInt(game.userdata, "diamonds", 0)), balance, "txt_value",
                               "oswald", -38, 2, 34, 1, 0.97f, 0.92f);
    amount->anchorX = 0;

    // Opening.
    game.mixer->playVO("keepridin");
    inputLock = false;
    plat::TweenParams up;
    up.time = 200;
    up.easing = plat::ease::outQuad;
    up.to.y = 0;
    up.to.alpha = 1;
    tweens.to(main, up);
    countdown_ = game.app.timers().performWithDelay(kTickMs, [this](const plat::TimerEvent&) { tick(); }, kTicks);

    plat::TweenProps big, small;
    big.xScale = big.yScale = 1.08f;
    small.xScale = small.yScale = 1;
    menu_parts::pingPong(game, content, big, small, 400);
}

void ContinueScreen::tick() {
    if (!countdown_) return;
    if (!isBuilt()) {
        stopCountdown();  // the offer was taken off screen by someone else
        return;
    }
    ticksLeft_ -= 1;
    if (auto fill = part("main.fill")) fill->xScale = std::max(0.0001f, static_cast<float>(ticksLeft_) / kTicks);
    if (ticksLeft_ <= 0) {
        stopCountdown();
        inputLock = true;
        close(Outcome::Decline);
    }
}

void ContinueScreen::stopCountdown() {
    if (countdown_) game.app.timers().cancel(*countdown_);
    countdown_.reset();
}

bool ContinueScreen::onPayTouch() {
    if (inputLock) return true;
    auto& ud = game.userdata;
    const int64_t diamonds = rec::getInt(ud, "diamonds", 0);
    if (cash <= diamonds) {
        ud["diamonds"] = diamonds - cash;
        game.util->updateText(std::dynamic_pointer_cast<plat::Text>(part("balance.txt_value")),
                              game.util->formatEndScoring(diamonds - cash));
        stopCountdown();
        inputLock = true;
        game.tracking->trackEvent({{"section", "Continue"}, {"action", "Click"}, {"element", cash}});
        close(Outcome::Revive);
        return true;
    }
    if (!game.links.lessDiamonds) {
        // Without the popup that explains it, the button stays where it is.
        game.log("continue: too few diamonds, and the not-enough-diamonds popup is not in this build yet");
        return true;
    }
    if (auto over = part("main.save.over")) {
        plat::TweenParams p;
        p.time = 200;
        p.to.alpha = 1;
        game.app.tweens().to(over, p);
    }
    inputLock = true;
    stopCountdown();
    const uint64_t id = buildId_;
    game.app.timers().performWithDelay(250, [this, id](const plat::TimerEvent&) {
        if (id == buildId_) close(Outcome::Short);
    });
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
    if (auto main = part("main")) {
        game.app.tweens().cancelAll(main.get());
        plat::TweenParams down;
        down.time = 200;
        down.easing = plat::ease::inQuad;
        down.to.y = 200;
        down.to.alpha = 0;
        game.app.tweens().to(main, down);
    }
    if (outcome == Outcome::Decline) {
        if (game.links.stopRender) game.links.stopRender();
    }
    auto& timers = game.app.timers();
    const uint64_t id = buildId_;
    timers.performWithDelay(300, [this, outcome](const plat::TimerEvent&) { afterClose(outcome); });
    timers.performWithDelay(400, [this, id](const plat::TimerEvent&) {
        if (id != buildId_) return;  // the offer is already back on screen
        stopCountdown();
        if (grp_main) grp_main->removeSelf();
    });
}

void ContinueScreen::afterClose(Outcome outcome) {
    auto& links = game.links;
    switch (outcome) {
    case Outcome::Decline:
        if (links.getDisplayAchievements && links.carousel && links.getDisplayAchievements() > 0) links.carousel();
        else if (game.recap) game.recap->buildModule();
        break;
    case Outcome::Revive:
        if (links.resurrectPlayer) links.resurrectPlayer();
        else game.log("continue: the run cannot be resumed in this build yet");
        break;
    case Outcome::Short:
        if (links.lessDiamonds) links.lessDiamonds("continue");
        break;
    }
}
