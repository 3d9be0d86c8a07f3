/*
 * Runs the prize wheel screen, from the entrance through spin, payout and popup to the next
 * screen. A touch on the spin button settles the winning wedge first and then plays a chain of
 * rotation steps; when the chain ends, a short pause leads to showWinPopup, which pays the prize
 * into game.userdata and saves. spinLock_ is held from that touch until the popup closes, which
 * keeps out both a second spin and the back button. A listener on every frame refreshes the free
 * spin's countdown and the wedges' visibility.
 */
#include "src/menus/casino/casino_screen.h"

#include <algorithm>
#include <random>

#include "platform/display/shapes.h"
#include "platform/display/text.h"
#include "src/common/gear_ids.h"
#include "src/common/look.h"
#include "src/common/profile.h"
#include "src/common/record.h"
#include "src/common/text_utils.h"
#include "src/common/utilities.h"
#include "src/game/engine/engine.h"
#include "src/main/game.h"
#include "src/menus/casino/casino_data.h"
#include "src/menus/tracking.h"

namespace {

using Json = nlohmann::ordered_json;

// The hub sits beyond the stage's right edge; the reading line runs left from it.
constexpr float kHubX = 760;
// Negative because the hub lies to the right: 760 - 440 puts the picture's centre at x 320 on the
// stage.
constexpr float kWedgeCentre = -440;  // the wedge picture's centre, from the hub
constexpr float kSpinX = -60, kSpinY = 250;
constexpr float kDiscX = -165;
// Half the angle of the wheel the stage shows (its height seen from the hub), with room.
constexpr double kFacingDegrees = 80;
// The one light wedge picture, tinted around the wheel.
constexpr plat::Color kWedgeTints[] = {{1, 0.24f, 0.65f, 1}, {0.15f, 0.88f, 0.95f, 1}, {1, 0.89f, 0.3f, 1},
                                       {0.42f, 0.33f, 0.57f, 1}};
const look::TextStyle kAmount{"oswald", 30, look::kCream};
const look::TextStyle kCountdown{"oswald", 44, look::kGold};
const look::TextStyle kUntil{"oswald", 26, look::kCream};

// The first part starts at 400 ms, just as the main group reaches its place, and the others follow
// 200 ms apart. The back button is last, fully shown at 1700 ms.
constexpr ScreenModule::Move kEntrance[] = {
    {.part = "wheel", .dx = 700, .delay = 400, .ms = 200},
    {.part = "curtain", .dy = -200, .delay = 600, .ms = 200},
    {.part = "bank", .dy = -300, .delay = 800, .ms = 200},
    {.part = "spinbtn", .dy = 400, .delay = 1000, .ms = 200},
    {.part = "back", .alpha = 0, .delay = 1200, .ms = 500},
};
constexpr ScreenModule::Move kOut[] = {
    {.part = "wheel", .dx = 700, .ms = 200, .easing = plat::ease::inQuad},
    {.part = "curtain", .dy = -200, .ms = 200, .easing = plat::ease::inQuad},
};

std::shared_ptr<plat::Text> textAt(const plat::NodePtr& n) { return std::dynamic_pointer_cast<plat::Text>(n); }

// Cash, diamonds and unknown types give nullopt. Where gear is drawn, that leads to the type's
// name in place of a picture.
std::optional<gear::Kind> kindOf(const std::string& type) {
    if (type == "board") return gear::Kind::Board;
    if (type == "shirt") return gear::Kind::Shirt;
    if (type == "pants") return gear::Kind::Pants;
    return std::nullopt;
}

} // namespace

void CasinoScreen::buildModule(const std::string& origin) {
    origin_ = origin;
    won_.reset();
    freeSpin_ = false;
    freeLook_ = false;
    pulsing_ = false;
    // No popup is up yet, so its handlers count as closed; showWinPopup clears this once there is
    // a prize to act on.
    popupClosing_ = true;
    leaving_ = false;
    closing_ = false;
    lookShown_ = false;
    debugTaps_ = 0;
    createRoot(game.layer_menus);
    // The order matters: buildWheel fills the spin group made here, and showCasinoScreen animates
    // the main group and updates the button's texts.
    buildCasinoScreen();
    buildWheel();
    buildWinPopup();
    showCasinoScreen();
}

void CasinoScreen::buildCasinoScreen() {
    auto& util = *game.util;
    auto main = util.addGroup(grp_main, "main");
    swallowTouches(util.addImage("images/casino/bg.png", main, "bg"));

    auto wheel = util.addGroup(main, "wheel", kHubX, 0);
    util.addGroup(wheel, "spin");
    util.addImage("images/casino/rim.png", wheel, "rim", -540, 0);
    util.addImage("images/casino/core.png", wheel, "core");

    util.addImage("images/casino/tovan.png", main, "tovan", -430, 60);

    auto button = util.addGroup(main, "spinbtn", kSpinX, kSpinY);
    util.addImage("images/casino/spin.png", button, "bg");
    auto disc = util.addGroup(button, "disc", kDiscX, 0);
    util.addImage("images/casino/spin-circ.png", disc, "bg");
    auto shadow = util.addText("SPIN", disc, "txt_shadow", look::TextStyle{"oswald", 46, look::kBlack}, 2, -14);
    shadow->alpha = 0.4f;
    util.addText("SPIN", disc, "txt_spin", look::TextStyle{"oswald", 46, look::kCream}, 0, -16);
    util.addImage("images/casino/icon_cash.png", disc, "icon", -34, 30, 0.5f, 0.5f);
    auto price = util.addText("0", disc, "txt_price", look::TextStyle{"oswald", 26, look::kGold}, -12, 30);
    // The text is anchored at its left edge, so a longer price grows to the right, away from the
    // cash icon.
    price->anchorX = 0;
    util.addText("00:00:00", button, "txt_countdown", kCountdown, 75, -20);
    util.addText("UNTIL FREE", button, "txt_free", kUntil, 75, 28);
    // This nearly invisible area takes the button's touches. It belongs to the button and not to
    // the disc, so it keeps its size while the disc pulses.
    auto hit = util.addFill(button, "hit", 1, 1, 1, 1, 0, 0, 460, 140);
    hit->alpha = 0.01f;
    onBegan(hit, [this] { onSpinTouch(); });
    // Uses the same fallback as onSpinTouch, so without a CasinoData the price shown and the price
    // charged are both the default.
    util.updateText(price, util.formatEndScoring(casinoDataOf(game) ? casinoDataOf(game)->spinPrice()
                                                                      : CasinoData::kDefaultPrice));

    auto spot = util.addFill(main, "debug", 1, 1, 1, 1, -430, -200, 100, 100);
    spot->alpha = 0.01f;
    onBegan(spot, [this] { ++debugTaps_; });

    util.addImage("images/casino/curtain.png", main, "curtain", 0, -339);

    auto bank = util.addGroup(main, "bank", -215, -250);
    util.addImage("images/casino/bg-bank.png", bank, "bg");
    util.addImage("images/title/icon-cash.png", bank, "icon", -96, 0);
    auto cash = util.addText("0", bank, "txt_value", look::TextStyle{"oswald", 34, look::kCream}, -56, 2);
    cash->anchorX = 0;
    updateBank();

    auto back = util.addGroup(main, "back", -450, -250);
    util.addImage("images/casino/btn_back.png", back, "icon");
    auto backHit = util.addFill(back, "hit", 1, 1, 1, 1, 0, 0, 64, 64);
    backHit->alpha = 0.01f;
    onBegan(back, [this] { onBackTouch(); });
}

void CasinoScreen::buildWheel() {
    auto& util = *game.util;
    auto* data = casinoDataOf(game);
    // Kept for the whole life of the screen: the draw, the payout and the popup's buttons look
    // prizes up in this list and not in the table again.
    wedges_ = data ? wheel::layWedges(data->prizes()) : std::vector<wheel::Prize>{};
    auto spin = std::static_pointer_cast<plat::Group>(part("main.wheel.spin"));
    for (int i = 1; i <= wheel::kWedges; ++i) {
        auto wedge = util.addGroup(spin, "wedge" + std::to_string(i));
        // Wedge 1 is not turned at all, and each further wedge is turned by one more wedge's angle
        // around the hub.
        wedge->rotation = static_cast<float>(wheel::kWedgeDegrees * (i - 1));
        // The slice is turned half a wedge, so its prize sits on the wedge's middle.
        auto slice = util.addGroup(wedge, "slice");
        slice->rotation = static_cast<float>(wheel::kWedgeDegrees / 2);
        // The four tints repeat around the wheel, so wedge 5 has the colour of wedge 1.
        if (auto bg = util.addImage("images/casino/wedge.png", slice, "bg", kWedgeCentre, 0))
            bg->fill = kWedgeTints[static_cast<size_t>(i - 1) % std::size(kWedgeTints)];
        util.addImage("images/casino/spoke.png", wedge, "spoke", kWedgeCentre, 0);
        // With fewer prizes than wedges, or none, the wheel is still drawn whole and the remaining
        // wedges carry no prize.
        if (static_cast<size_t>(i) > wedges_.size()) continue;
        const auto& prize = wedges_[static_cast<size_t>(i - 1)];
        if (!prize.isGear()) {
            util.addImage(prize.type == "cash" ? "images/casino/icon_cash.png" : "images/casino/diamond.png", slice,
                          "icon", -575, 0, 0.8f, 0.8f);
            util.addText(util.formatEndScoring(prize.value), slice, "txt_value", kAmount, -480, 0);
            continue;
        }
        const auto kind = kindOf(prize.type);
        const auto path = kind ? gear::picturePath("images/purchase/", prize.id, *kind) : std::nullopt;
        // A path can be formed for a picture that does not exist, so its size is asked for before
        // it is used.
        if (path && util.imageSize(*path)) {
            const float scale = prize.type == "board" ? 0.3f : 0.15f;
            util.addImage(*path, slice, "icon", -500, 0, scale, scale);
        } else {
            // A catalogue item whose picture is not drawn yet still says what it is.
            util.addText(util::upper(prize.type), slice, "txt_value", kAmount, -500, 0);
        }
    }
}

void CasinoScreen::buildWinPopup() {
    auto& util = *game.util;
    auto win = util.addGroup(grp_main, "win");
    win->visible = false;  // takes no touches until a prize shows
    addBackdrop(win, "black", 0);
    auto panel = util.addGroup(win, "panel");
    panel->xScale = panel->yScale = 0.01f;
    util.addImage("images/casino/overlay/bg.png", panel, "bg");
    util.addImage("images/casino/overlay/msg_win.png", panel, "heading", 0, -205);
    util.addGroup(panel, "picture", 0, -30);
    // Each line has a dark twin two units right and down. The names must stay in pairs, as
    // showWinPopup finds the twin by adding "_shadow".
    const std::pair<const char*, float> lines[] = {{"line1", 110}, {"line2", 158}};
    for (const auto& [name, y] : lines) {
        auto shadow = util.addText("", panel, std::string(name) + "_shadow", look::TextStyle{"oswald", 36, look::kBlack}, 2,
                                   y + 2);
        shadow->alpha = 0.4f;
        util.addText("", panel, name, look::TextStyle{"oswald", 36, look::kCream}, 0, y);
    }
    auto equip = util.addGroup(panel, "equip", -130, 232);
    util.addImage("images/casino/overlay/btn_purple.png", equip, "bg");
    util.addText("EQUIP", equip, "txt_value", look::TextStyle{"oswald", 36}, 0, -2);
    onBegan(equip, [this] { onPrizeEquipTouch(); });
    auto share = util.addGroup(panel, "share", 130, 232);
    util.addImage("images/casino/overlay/btn_blue.png", share, "bg");
    util.addImage("images/casino/overlay/icon_fb.png", share, "icon", -70, 0);
    util.addText("SHARE", share, "txt_value", look::TextStyle{"oswald", 36}, 16, -2);
    onBegan(share, [this] { onPrizeShareTouch(); });
    auto close = util.addImage("images/casino/overlay/btn_close.png", panel, "close", 292, -232);
    onBegan(close, [this] { closeWinPopup(); });
}

void CasinoScreen::showCasinoScreen() {
    // hideMenu leaves the lock on and buildModule does not reset it, so a reopened screen would
    // ignore its buttons without this line.
    spinLock_ = false;
    auto main = std::static_pointer_cast<plat::Group>(part("main"));
    // Starts 768 units down and transparent, waits 200 ms and arrives at 400 ms.
    main->y = 768;
    main->alpha = 0;
    auto in = plat::timed(200, 200, plat::ease::outQuad);
    in.to.y = 0;
    in.to.alpha = 1;
    tween(main, in);
    enter(main, kEntrance);

    // Called once directly so that the button has its right look before the first frame event.
    updateFreeSpinCountdown();
    listen(game.app.enterFrame(), "casino.freeSpin", [this](const plat::FrameEvent&) { updateFreeSpinCountdown(); });
    startPulse();
    if (!rec::getBoolAt(game.userdata, {"tutorials", "casino"}, false))
        later(1200, [this] { game.tutorials->buildModule("casino"); });
    game.tracking->trackEvent({{"section", "Casino"}, {"action", "View"}, {"element", "Casino Screen"}});
}

// Gives the seconds until the free spin, zero or less once it is due, and repairs the stored time
// on the way. As this runs every frame, writing the repaired value back also keeps the warning
// from being logged again on the next frame. A record that is not an object counts as due and is
// left untouched.
int64_t CasinoScreen::secondsToFreeSpin() {
    auto& ud = game.userdata;
    if (!ud.is_object()) return 0;
    const int64_t now = game.platform.clock().epochSeconds();
    const auto* stored = rec::find(ud, "nextFreeSpin");
    if (stored == nullptr || !rec::isFiniteNumber(*stored)) {
        game.log(LogLevel::Warning, "casino: nextFreeSpin " + (stored ? stored->dump() : std::string("is missing")) +
                                        (stored ? " is unreadable" : "") + "; the free spin is due now");
        ud["nextFreeSpin"] = now;
        return 0;
    }
    // A time that asInt cannot give falls back to now, which makes the spin due.
    const int64_t left = rec::asInt(stored, now) - now;
    if (left > kFreeSpinEvery) {
        // Never more than a day away: a clock set back must not cost days of spins.
        game.log(LogLevel::Warning, "casino: nextFreeSpin " + stored->dump() + " is more than a day away; due in 24 hours");
        ud["nextFreeSpin"] = now + kFreeSpinEvery;
        return kFreeSpinEvery;
    }
    return left;
}

void CasinoScreen::showFacingWedges() {
    auto spin = std::dynamic_pointer_cast<plat::Group>(part("main.wheel.spin"));
    if (!spin) return;
    // Only the wedges facing the screen are drawn: the rest lie beyond the stage's edges.
    const double r = spin->rotation;
    for (int i = 1; i <= wheel::kWedges; ++i) {
        auto wedge = spin->field("wedge" + std::to_string(i));
        if (!wedge) continue;
        // The angle of the wedge's middle after the wheel's turn, brought to the range from -180
        // to 180. A middle at 350 degrees becomes -10 and is drawn; one at 270 becomes -90 and is
        // hidden.
        double a = wheel::withinOneTurn(wheel::kWedgeDegrees * (i - 1) + wheel::kWedgeDegrees / 2 + r);
        if (a > 180) a -= 360;
        wedge->visible = a > -kFacingDegrees && a < kFacingDegrees;
    }
}

void CasinoScreen::updateFreeSpinCountdown() {
    if (!isBuilt()) return;
    showFacingWedges();
    const int64_t left = secondsToFreeSpin();
    // The look follows the clock, except that a free spin keeps its look until it pays.
    if (left <= 0) setFreeLook(true);
    else if (!freeSpin_) setFreeLook(false);
    // The text is replaced only when it differs from what is shown, since this runs every frame
    // but the countdown changes once a second.
    if (!freeLook_) {
        auto t = textAt(part("main.spinbtn.txt_countdown"));
        const std::string shown = wheel::countdownText(left);
        if (t && t->text() != shown) game.util->updateText(t, shown);
    }
}

void CasinoScreen::setFreeLook(bool free) {
    // lookShown_ lets the first call after a build through. freeLook_ starts as false, so a first
    // setFreeLook(false) would otherwise seem to be done already.
    if (lookShown_ && freeLook_ == free) return;
    lookShown_ = true;
    freeLook_ = free;
    auto& util = *game.util;
    auto countdown = textAt(part("main.spinbtn.txt_countdown"));
    auto until = textAt(part("main.spinbtn.txt_free"));
    if (!countdown || !until) return;
    if (free) util.updateText(countdown, "00:00:00");
    countdown->visible = !free;
    util.updateText(until, free ? "FREE" : "UNTIL FREE");
    // Without the countdown the word has the space to itself, so it is enlarged and moved to the
    // middle; the SPIN label likewise moves into the room left by the hidden price.
    until->xScale = until->yScale = free ? 2.2f : 1.f;
    until->y = free ? 0.f : 28.f;
    for (const char* p : {"main.spinbtn.disc.icon", "main.spinbtn.disc.txt_price"})
        if (auto n = part(p)) n->visible = !free;
    if (auto n = part("main.spinbtn.disc.txt_spin")) n->y = free ? 0.f : -16.f;
    if (auto n = part("main.spinbtn.disc.txt_shadow")) n->y = free ? 2.f : -14.f;
}

void CasinoScreen::updateBank() {
    auto t = textAt(part("main.bank.txt_value"));
    game.util->updateText(t, game.util->formatEndScoring(rec::getInt(game.userdata, "cash", 0)));
}

void CasinoScreen::onSpinTouch() {
    if (spinLock_ || !isBuilt()) return;
    // Taken before anything else so that a second touch during the spin does nothing. Paths that
    // start no spin have to release it themselves, since no popup will close to do it.
    spinLock_ = true;
    auto& ud = game.userdata;
    const int64_t price = casinoDataOf(game) ? casinoDataOf(game)->spinPrice() : CasinoData::kDefaultPrice;
    // Goes by the look on the button and not by a fresh reading of the clock, so a spin shown as
    // free is not charged.
    if (freeLook_) {
        if (spinWheel()) {
            freeSpin_ = true;
            game.tracking->trackEvent({{"section", "Casino"}, {"action", "Click"}, {"element", "Free Spin"}});
        }
    } else if (rec::getInt(ud, "cash", 0) >= price) {
        if (spinWheel()) {
            // Taken only after spinWheel has accepted, so a refused spin costs nothing. With 12000
            // in the bank and a price of 10000, 2000 stay.
            ud["cash"] = rec::getInt(ud, "cash", 0) - price;
            updateBank();
            game.tracking->trackEvent({{"section", "Casino"}, {"action", "Click"}, {"element", "Paid Spin"}});
        }
    } else {
        // No spin follows, so the lock is released at once and the button works again after the
        // money screen.
        spinLock_ = false;
        game.screens.open("lessMoney", "");
    }
    // The count has to match exactly: one tap too many on the spot keeps the panel away until the
    // screen is built again.
    if (debugTaps_ == kDebugTaps) showDebugOutput();
}

bool CasinoScreen::spinWheel() {
    auto& ud = game.userdata;
    const auto eligible = wheel::eligibleWedges(wedges_, [this](const wheel::Prize& p) { return game.shop->isOwned(p.id); });
    // The winner is drawn before the wheel moves, and the animation only plays out that result.
    // The distribution includes both ends, so a count of 4 gives an index from 0 to 3.
    const auto n = wheel::chooseWedge(eligible, rec::getInt(ud, "totalSpins", 0), [this](size_t count) {
        return std::uniform_int_distribution<size_t>(0, count - 1)(game.rng);
    });
    if (!n) {
        // Refused before anything is taken: there is nothing left to win.
        game.log(LogLevel::Warning, "casino: no wedge of the wheel can be won; the spin is refused");
        spinLock_ = false;
        return false;
    }
    // Wedge numbers start at 1, like the wedges' names, so wedge 1 is wedges_[0] wherever the
    // prize is looked up.
    won_ = *n;
    stopPulse();
    // The plan is made from where the wheel stands now, as it stays where the last spin left it.
    const double r0 = wheelRotation();
    runStep(0, wheel::spinSteps(r0, *n));
    // Raised after the draw, so chooseWedge is given the number of earlier spins: 0 on a player's
    // first.
    if (ud.is_object()) ud["totalSpins"] = rec::getInt(ud, "totalSpins", 0) + 1;
    return true;
}

// Plays one step and lets its completion start the next; the last one calls onSpinComplete. The
// plan is copied into each callback, as the caller's list is gone by the time the tween ends.
void CasinoScreen::runStep(size_t step, std::vector<wheel::Step> steps) {
    auto spin = part("main.wheel.spin");
    if (!spin || step >= steps.size()) return;
    // One easing per step, indexed by the step's number, so a plan may have at most four steps
    // unless this table grows too.
    static constexpr plat::Easing kEasing[] = {plat::ease::inOutQuad, plat::ease::inQuad, plat::ease::outQuad,
                                               plat::ease::inOutQuad};
    auto p = plat::timed(steps[step].ms, 0, kEasing[step]);
    p.to.rotation = static_cast<float>(steps[step].target);
    // Each step starts where the previous one ended.
    p.onComplete = [this, step, steps] {
        if (step + 1 < steps.size()) runStep(step + 1, steps);
        else onSpinComplete();
    };
    tween(spin, p);
}

double CasinoScreen::wheelRotation() const {
    auto spin = part("main.wheel.spin");
    return spin ? spin->rotation : 0;
}

void CasinoScreen::onSpinComplete() {
    auto spin = part("main.wheel.spin");
    if (!spin || !won_) return;
    while (spin->rotation < 0) spin->rotation += 360;
    const auto& prize = wedges_[static_cast<size_t>(*won_ - 1)];
    game.tracking->trackEvent({{"section", "Casino"}, {"action", "Award"}, {"element", prize.id}});
    // The prize is paid when this pause is over and not when the wheel stops; the lock stays on in
    // between.
    later(kPayMs, [this] { showWinPopup(); });
    later(kPayMs + 300, [this] { startPulse(); });
}

// Pays the prize, fills the popup and saves. The record is changed first and written once at the
// end, so a single save holds the prize, the spin count, the price paid and the renewed free spin.
void CasinoScreen::showWinPopup() {
    if (!won_) return;
    auto& util = *game.util;
    auto& ud = game.userdata;
    if (!ud.is_object()) ud = Json::object();
    const auto& prize = wedges_[static_cast<size_t>(*won_ - 1)];
    std::optional<ShopItem> item;
    if (prize.type == "cash") {
        ud["cash"] = rec::clampWhole(rec::getInt(ud, "cash", 0) + prize.value);
        updateBank();
    } else if (prize.type == "diamond") {
        ud["diamonds"] = rec::clampWhole(rec::getInt(ud, "diamonds", 0) + prize.value);
    } else {
        // Never a second copy in the owned list.
        game.shop->acquireItem(prize.id);
        // The item may be missing from the catalogue; the popup then shows the prize's id as its
        // name.
        item = game.shop->getItemById(prize.id);
    }

    auto picture = std::static_pointer_cast<plat::Group>(part("win.panel.picture"));
    // Clears the previous prize's picture. The children are copied to a list first, because
    // removing them while walking the group's own list would disturb the walk.
    for (auto& child : std::vector<plat::NodePtr>(picture->children())) child->removeSelf();
    std::string line1, line2;
    if (!prize.isGear()) {
        util.addImage("images/purchase/" + prize.type + ".png", picture, "icon", 0, 0, 1.5f, 1.5f);
        line1 = "Class: " + util::upper(prize.type);
        line2 = util.formatEndScoring(prize.value);
    } else {
        const auto kind = kindOf(prize.type);
        const auto path = kind ? gear::picturePath("images/purchase/", prize.id, *kind) : std::nullopt;
        const float scale = prize.type == "board" ? 1.f : prize.type == "shirt" ? 0.6f : 0.5f;
        if (path && util.imageSize(*path))
            util.addImage(*path, picture, "icon", 0, 0, scale, scale, prize.type == "board" ? 315.f : 0.f);
        else
            util.addText(util::upper(prize.type), picture, "txt_kind", look::TextStyle{"oswald", 80, look::kGold}, 0, 0);
        const std::string name = item ? item->name : prize.id;
        // Boards fill both lines, with the name above and a quoted detail below. Shirts and pants
        // leave the first line empty and put the name on the second.
        if (prize.type == "board") {
            line1 = name;
            line2 = "\"" + util::upper(item ? item->detailLine2 : "") + "\"";
        } else {
            line2 = name;
        }
    }
    const std::pair<const char*, const std::string*> lines[] = {{"line1", &line1}, {"line2", &line2}};
    for (const auto& [name, value] : lines) {
        util.updateText(textAt(part(std::string("win.panel.") + name)), *value);
        util.updateText(textAt(part(std::string("win.panel.") + name + "_shadow")), *value);
    }
    const bool gearPrize = prize.isGear();
    auto equip = part("win.panel.equip"), share = part("win.panel.share");
    equip->visible = gearPrize;
    share->visible = gearPrize && !game.hideShare;
    // Without the share button EQUIP moves to the middle; with it, the two stand at -130 and 130.
    equip->x = share->visible ? -130.f : 0.f;

    if (freeSpin_) {
        // Renewed in the same save as the prize, so quitting at the popup keeps neither twice.
        ud["nextFreeSpin"] = game.platform.clock().epochSeconds() + kFreeSpinEvery;
    }

    auto win = part("win");
    win->visible = true;
    auto black = part("win.black");
    black->alpha = 0;
    auto dim = plat::timed(200);
    dim.to.alpha = 0.7f;
    tween(black, dim);
    auto panel = part("win.panel");
    panel->xScale = panel->yScale = 0.01f;
    auto grow = plat::timed(300, 100, plat::ease::outBack);
    grow.to.xScale = grow.to.yScale = 1;
    tween(panel, grow);
    // The panel is at full size at 400 ms. The heading starts to fade in shortly before that, and
    // the share button is the last to finish, at 1300 ms.
    struct Reveal {
        const char* part;
        double delay;
    } reveals[] = {{"win.panel.heading", 300}, {"win.panel.line1", 700}, {"win.panel.line1_shadow", 700},
                   {"win.panel.line2", 800},   {"win.panel.line2_shadow", 800}, {"win.panel.equip", 1000},
                   {"win.panel.share", 1100}};
    for (const auto& r : reveals) {
        auto n = part(r.part);
        if (!n) continue;
        // Shadows fade in to 0.4 only, the strength they were built with; at full alpha they would
        // be solid black behind the text.
        const float rest = std::string(r.part).ends_with("_shadow") ? 0.4f : 1.f;
        n->alpha = 0;
        auto in = plat::timed(200, r.delay);
        in.to.alpha = rest;
        tween(n, in);
    }
    // From here on the popup's buttons respond, even while they are still fading in.
    popupClosing_ = false;
    startPulse();
    game.profile->saveUserData();
}

void CasinoScreen::closeWinPopup() {
    if (popupClosing_ || !isBuilt()) return;
    popupClosing_ = true;
    auto black = part("win.black");
    // A popup closed early may still be fading in or growing, and those tweens would work against
    // the ones that close it.
    game.app.tweens().cancelAll(black.get());
    auto out = plat::timed(200, 100);
    out.to.alpha = 0;
    tween(black, out);
    auto panel = part("win.panel");
    game.app.tweens().cancelAll(panel.get());
    auto shrink = plat::timed(300, 0, plat::ease::inBack);
    shrink.to.xScale = shrink.to.yScale = 0.01f;
    tween(panel, shrink);
    // Opens the buttons for the next spin, unless the screen is on its way out; then the lock must
    // outlast the popup.
    later(200, [this] {
        if (!leaving_) spinLock_ = false;
    });
    // Both closing tweens are over at 300 ms. Hiding the group then stops it from taking touches
    // over the screen.
    later(300, [this] {
        if (auto w = part("win")) w->visible = false;
    });
    // The save has already moved the next free spin a day ahead, but the button kept its free look
    // while freeSpin_ was set. Clearing the flag and setting the look here brings the countdown
    // back.
    if (freeSpin_) {
        freeSpin_ = false;
        // The prize's save renewed it already; this only covers a clock that jumped since.
        if (secondsToFreeSpin() <= 0) {
            game.userdata["nextFreeSpin"] = game.platform.clock().epochSeconds() + kFreeSpinEvery;
            game.profile->saveUserData();
        }
        setFreeLook(false);
    }
}

void CasinoScreen::onPrizeEquipTouch() {
    if (popupClosing_ || !won_) return;
    const auto& prize = wedges_[static_cast<size_t>(*won_ - 1)];
    if (!prize.isGear()) return;
    // An item that cannot be put on is only logged; the popup still closes and the screen still
    // leaves for the shop.
    if (!game.shop->equipItem(prize.id)) game.log(LogLevel::Warning, "casino: " + prize.id + " could not be put on");
    leaving_ = true;  // the lock stays on until the screen is gone
    spinLock_ = true;
    closeWinPopup();
    game.shop->forceEquip(prize.type);
    // Overrides where the player came from, so hideMenu opens the shop. The 500 ms wait lets the
    // popup finish closing first.
    origin_ = "shop";
    later(500, [this] { hideMenu(""); });
}

void CasinoScreen::onPrizeShareTouch() {
    if (popupClosing_ || !won_) return;
    const auto& prize = wedges_[static_cast<size_t>(*won_ - 1)];
    if (prize.isGear()) game.share->ensureBadgeShareLogin({prize.id, ShareCalls::kItemLine});
    closeWinPopup();
    game.tracking->trackEvent({{"section", "Casino"}, {"action", "Click"}, {"element", "Share"}});
}

void CasinoScreen::onBackTouch() {
    // The lock is on during a spin and while the popup is up, so the screen cannot be left before
    // a prize is paid.
    if (spinLock_ || !isBuilt()) return;
    game.app.tweens().cancelAll(part("main.wheel.spin").get());
    spinLock_ = true;
    hideMenu("");
}

void CasinoScreen::startPulse() {
    // onSpinComplete and showWinPopup both ask for the pulse; the flag keeps a second chain of
    // tweens from starting on the same disc.
    if (pulsing_ || !isBuilt()) return;
    pulsing_ = true;
    pulseStep(true);
}

void CasinoScreen::pulseStep(bool grow) {
    auto disc = part("main.spinbtn.disc");
    // Ends the chain once stopPulse has cleared the flag or the disc is gone.
    if (!disc || !pulsing_) return;
    // Grows and shrinks for as long as the wheel is idle; each half starts the next.
    auto p = plat::timed(600);
    p.to.xScale = p.to.yScale = grow ? 1.15f : 1.f;
    p.onComplete = [this, grow] { pulseStep(!grow); };
    tween(disc, p);
}

void CasinoScreen::stopPulse() {
    pulsing_ = false;
    if (auto disc = part("main.spinbtn.disc")) {
        game.app.tweens().cancelAll(disc.get());
        // Puts the disc back to full size at once, since the tween may have been cancelled
        // halfway, at 1.08 for example.
        disc->xScale = disc->yScale = 1;
    }
}

// An overdue free spin gives a negative number of seconds, which is raised to 0 before it is
// formatted: -90 is shown as 0 would be.
void CasinoScreen::showDebugOutput() {
    game.util->showAlert("DEBUG PANEL:", "spins: " + std::to_string(rec::getInt(game.userdata, "totalSpins", 0)) +
                                             "\nfree spin in: " + wheel::countdownText(std::max<int64_t>(0, secondsToFreeSpin())) +
                                             "\nwedges: " + std::to_string(wedges_.size()));
}

// Slides the screen out and then hands over. Mode "play" goes on to the run, while any other mode
// opens the screen named by origin_. Both flags set here stay on, so a touch or a popup still
// closing cannot free the buttons during the exit.
void CasinoScreen::hideMenu(const std::string& mode) {
    if (!isBuilt() || closing_) return;
    closing_ = true;
    spinLock_ = true;
    leaving_ = true;
    stopPulse();
    auto main = std::static_pointer_cast<plat::Group>(part("main"));
    leave(main, kOut);
    // Waits until the wheel and curtain are out at 200 ms, then drops the whole screen by 400 ms,
    // the entrance in reverse.
    auto down = plat::timed(200, 200, plat::ease::inQuad);
    down.to.y = 768;
    down.to.alpha = 0;
    tween(main, down);
    if (auto* frames = &game.app.enterFrame()) frames->remove("casino.freeSpin");

    if (mode == "play") {
        // A run that has not ticked yet can be used as it is, so it goes straight to its intro.
        // Any other case needs a reset, which the billboard covers.
        if (game.engine && game.engine->getFrameTick() == 0) {
            // Off the screen at 500 ms, into the run's intro at 600 ms.
            later(kRemoveMs, [this] {
                if (grp_main) grp_main->removeSelf();
            });
            later(600, [this] {
                endBuild();
                if (game.links.startIntro) game.links.startIntro(kAlias);
                else game.log("casino: the run is not in this build");
            });
            // This path takes the group away and ends the build itself, so the removal at the end
            // of the method is not scheduled as well.
            return;
        }
        later(100, [this] { game.screens.open("billboard", kAlias); });
        if (game.links.resetGame) game.links.resetGame("");
        else game.log("casino: the run cannot be reset in this build");
    } else {
        // Only these three origins lead anywhere; with any other the screen closes and opens
        // nothing.
        later(kNextScreenMs, [this] {
            if (origin_ == "title" || origin_ == "recap") game.screens.open(origin_, kAlias);
            else if (origin_ == "shop") game.screens.open("shop", "");
        });
    }
    removeRootAfter(kRemoveMs);
}
