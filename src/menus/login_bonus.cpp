/*
 * Shows six day tiles for the saved login streak and pays the day reached. The reward is credited
 * while the tiles are being built, not when the player taps: addTile() calls credit() for the tile
 * whose day equals the streak. show() then starts the animations, reports to tracking and resets a
 * completed streak. COLLECT REWARD only celebrates, refreshes the title's cash and closes, so each
 * build with a streak of 1 to 6 pays once, whether or not the button is used.
 */
#include "src/menus/login_bonus.h"

#include <algorithm>

#include "src/common/look.h"
#include "src/common/owned_gear.h"
#include "src/common/record.h"
#include "src/menus/tracking.h"
#include "src/common/utilities.h"
#include "src/game/vfx/vfx.h"
#include "src/main/game.h"
#include "src/menus/title.h"

namespace {

constexpr float kAcross = 400, kDown = 290;
constexpr float kTopRow = -140;
const look::TextStyle kDayText{"ptmonobold", 24, look::kCream};
const look::TextStyle kAmountText{"ptmonobold", 26, look::kCream};
const look::TextStyle kAmountOffText{"ptmonobold", 26, look::kMuted};
const look::TextStyle kHeadText{"ptmonobold", 64, look::kGold};
const look::TextStyle kLineText{"ptmonobold", 26, look::kCream};

// Expects a streak below kDays: 5 gives the singular line and 0 gives "6 days". A finished streak
// gets its own text in buildModule().
std::string daysLeftLine(int streak) {
    const int left = LoginBonus::kDays - streak;
    if (left == 1) return "you have 1 day left to complete";
    return "you have " + std::to_string(left) + " days left to complete";
}

} // namespace

void LoginBonus::buildModule() {
    auto& util = *game.util;
    auto& ud = game.userdata;
    // A damaged streak shows (and pays) nothing rather than an impossible day.
    const int64_t saved = rec::getInt(ud, "loginStreak", 0);
    // Anything outside 0 to 6 becomes 0, which locks every tile and credits nothing. It also keeps
    // day - 1 a valid index into kRewards.
    const int streak = saved >= 0 && saved <= kDays ? static_cast<int>(saved) : 0;

    createRoot(game.layer_menus);
    // These handles may still point at tiles of an earlier build, and with a streak of 0 no tile
    // would replace current_.
    current_.reset();
    sparkles_.clear();
    auto main = util.addGroup(grp_main, "main", 0, kPanelDrop, 0);
    swallowTouches(util.addImage("images/login/bg.png", main, "bg"));

    auto tiles = util.addGroup(main, "tiles");
    // Paying happens inside this loop, when addTile() meets the day equal to the streak.
    for (int day = 1; day <= kDays; ++day) addTile(tiles, day, streak);

    auto collect = util.addGroup(main, "collect", 0, 322);
    collect->xScale = collect->yScale = 1.2f;
    util.addImage("images/login/btn-green.png", collect, "bg");
    util.addImage("images/login/btn-green-over.png", collect, "over", 0, 0, 1, 1, 0, 0);
    util.addText("COLLECT REWARD", collect, "txt_value", look::TextStyle{"oswald", 46}, 0, -2);
    onBegan(collect, [this] { onCollect(); });

    auto head = util.addGroup(main, "header", 0, -308);
    head->rotation = -3;
    util.addText("LOGIN BONUS", head, "txt_title", kHeadText, 0, -40);
    const bool done = streak >= kDays;
    util.addText(done ? "you have completed the login" : daysLeftLine(streak), head, "txt_line1", kLineText, 0, 14);
    util.addText(done ? "challenge! Niiiice!" : "the login challenge", head, "txt_line2", kLineText, 0, 44);

    show(streak);
}

// Draws one tile in one of three states. With a streak of 3, days 1 and 2 are greyed and checked,
// day 3 is lit and paid, and days 4 to 6 are lit but locked.
void LoginBonus::addTile(const plat::GroupPtr& parent, int day, int streak) {
    auto& util = *game.util;
    const Reward& r = kRewards[static_cast<size_t>(day - 1)];
    // Three tiles to a row: day 5 gives column 1, row 1 and lands at x 0, y 150. Day 6 would stand
    // at x 400 but moves 40 to the left.
    const int col = (day - 1) % 3, row = (day - 1) / 3;
    const float x = (col - 1) * kAcross - (day == kDays ? 40.f : 0.f);
    auto tile = util.addGroup(parent, "day" + std::to_string(day), x, kTopRow + row * kDown);
    const bool past = day < streak;
    const std::string n = std::to_string(day);

    if (past) {
        util.addImage("images/login/splatter-off.png", tile, "bg");
        util.addImage("images/login/img-off0" + n + ".png", tile, "img", 0, -22);
    } else {
        util.addImage("images/login/splatter.png", tile, "bg");
        util.addImage("images/login/img-on0" + n + ".png", tile, "img", 0, -22);
        // The last day is never past, because the streak is capped at kDays, so its board and
        // sparkles can live in this branch alone.
        if (day == kDays) {
            util.addImage("images/login/splatter.png", tile, "bg2", 46, -58, 0.55f, 0.55f);
            util.addImage("images/purchase/board07.png", tile, "board", 40, -56, 0.3f, 0.3f, -14);
            const struct { const char* pic; float x, y, scale; } kSparkles[] = {
                {"images/splash/sparkle01.png", -4, -84, 1},
                {"images/splash/sparkle02.png", 92, -74, 0.6f},
                {"images/splash/sparkle01.png", 86, -26, 0.8f},
                {"images/splash/sparkle02.png", 2, -30, 0.7f},
            };
            int k = 0;
            // An image that fails to load is left out of sparkles_, which keeps null entries away
            // from the frame handler.
            for (const auto& s : kSparkles) {
                if (auto p = util.addImage(s.pic, tile, "sparkle" + std::to_string(++k), s.x, s.y, s.scale, s.scale))
                    sparkles_.push_back(p);
            }
        }
    }
    auto label = util.addText("DAY " + n, tile, "txt_day", kDayText, -52, -92);
    label->rotation = -8;

    auto strip = util.addGroup(tile, "reward", 0, 66);
    const std::string off = past ? "-off" : "";
    const auto& amount = past ? kAmountOffText : kAmountText;
    // A day without diamonds shows its cash alone; the others fit both amounts into the strip and
    // shorten the cash.
    if (r.diamonds == 0) {
        util.addImage("images/login/icon-cash" + off + ".png", strip, "icon_cash", -44, 0);
        util.addText(util.formatEndScoring(r.cash), strip, "txt_cash", amount, 20, 0);
    } else {
        util.addImage("images/login/icon-diamond" + off + ".png", strip, "icon_diamond", -78, 0);
        util.addText(std::to_string(r.diamonds), strip, "txt_diamonds", amount, -38, 0);
        util.addImage("images/login/icon-cash" + off + ".png", strip, "icon_cash", 14, 0);
        // Whole thousands only: 2000 reads "2K", while 2500 would also read "2K", so rewards that
        // carry diamonds need round thousands.
        util.addText(std::to_string(r.cash / 1000) + "K", strip, "txt_cash", amount, 56, 0);
    }
    if (r.board) util.addText("+ ITEM", tile, "txt_item", amount, 0, 98);

    if (past) util.addImage("images/login/check.png", tile, "check", 0, -22);
    if (day > streak) util.addImage("images/login/lock.png", tile, "lock", 84, -64, 0.7f, 0.7f);
    // With a streak of 0 no day matches, so nothing is paid and current_ stays empty.
    if (day == streak) {
        current_ = tile;
        credit(day);
    }
}

// Adds the day's diamonds and cash to the player's record, then the board if the day has one. Day
// 4 adds 25 diamonds and 2000 cash. Expects day in 1 to kDays; a record that isn't an object is
// left untouched.
void LoginBonus::credit(int day) {
    auto& ud = game.userdata;
    if (!ud.is_object()) return;
    const Reward& r = kRewards[static_cast<size_t>(day - 1)];
    ud["diamonds"] = rec::raisedCount(ud, "diamonds", r.diamonds);
    ud["cash"] = rec::raisedCount(ud, "cash", r.cash);
    if (!r.board) return;
    // Only what the catalogue sells can be given, and owned once is owned: a board
    // won again is not listed twice.
    if (!game.shop->getItemById(r.board))
        game.log(std::string("login bonus: ") + r.board + " is not in the catalogue; the cash and diamonds still pay");
    else if (!game.shop->acquireItem(r.board))
        game.log(std::string("login bonus: ") + r.board + " is owned already");
}

// Takes the streak as an argument because the saved one may be set back to 0 in here, while the
// tiles and the tracking event must still speak of day six.
void LoginBonus::show(int streak) {
    // Cleared on each build, since onCollect() and close() both leave the lock set.
    inputLock = false;
    if (current_) {
        plat::TweenProps big, rest;
        big.xScale = big.yScale = 1.1f;
        rest.xScale = rest.yScale = 1;
        pingPong(current_, big, rest, 400);
    }
    if (auto over = part("main.collect.over")) {
        plat::TweenProps on, off;
        on.alpha = 1;
        off.alpha = 0;
        pingPong(over, on, off, 800);
    }
    slide(part("main"), 0, 1, 200, plat::ease::outQuad, 100);

    // A streak of 0 unlocked nothing, so it reports the view alone.
    if (streak > 0)
        game.tracking->trackEvent({{"section", "Login Bonus"}, {"action", "Unlocked"}, {"element", "Day " + std::to_string(streak)}});
    game.tracking->trackEvent({{"section", "Login Bonus"}, {"action", "View"}, {"element", "Login Bonus Screen"}});

    // After day six the challenge starts again: the next bonus pays day one.
    if (rec::getInt(game.userdata, "loginStreak", 0) >= kDays) game.userdata["loginStreak"] = 0;

    // Each sparkle turns by its own scale per frame, so one at 0.6 spins slower than one at 1.
    // After close() the list is empty and the handler has nothing to do.
    listen(game.app.enterFrame(), "loginSparkles", [this](const plat::FrameEvent&) {
        for (auto& s : sparkles_) s->rotation += s->xScale;
    });
}

// Pays nothing itself, as the reward was credited during the build; the lock makes a second tap do
// nothing.
void LoginBonus::onCollect() {
    if (inputLock || !isBuilt()) return;
    inputLock = true;
    if (auto over = part("main.collect.over")) {
        // Stops the endless pulse of the highlight, which would otherwise fight the fade to full.
        game.app.tweens().cancelAll(over.get());
        auto on = plat::timed(200);
        on.to.alpha = 1;
        tween(over, on);
    }
    if (current_ && game.vfx) {
        // Five bursts at 0, 100, 200, 300 and 400 ms, well before the close at 1300 ms. The tile
        // is checked again when each timer fires, as it may have left the display by then. Its x
        // and y are relative to the tiles group, so the bursts are placed in that same group.
        for (int k = 0; k < 5; ++k) {
            later(100.0 * k, [this] {
                if (current_ && current_->parent())
                    game.vfx->explodeStarsNew(current_->x, current_->y, "pink", 20,
                                              std::static_pointer_cast<plat::Group>(part("main.tiles")));
            });
        }
    }
    // The cash went up while the screen was built, but the title shows the new amount only from
    // this point.
    if (auto* title = game.screens.get<Title>()) title->updateCashDisplay();
    later(kCloseMs, [this] { close(); });
}

void LoginBonus::close() {
    if (!isBuilt()) return;
    inputLock = true;
    slide(part("main"), kPanelDrop, 1, 200, plat::ease::inQuad);
    // Empties the list the frame handler walks, so nothing turns during the slide out.
    sparkles_.clear();
    // Lifts the title's input pause as the panel starts to leave, not when the root is removed 400
    // ms later.
    if (auto* title = game.screens.get<Title>()) title->toggleInputPause(false);
    removeRootAfter(kRemoveMs);
}
