/*
 * Lets the player roll two dice for a cash multiplier and three more minutes of it. buildModule()
 * opens in one of two states, a first roll or a multiplier already running with TRY AGAIN? and I'M
 * GOOD. roll() locks input and flips faces on timers, each recorded in faces_ by showFace();
 * showResult() reads the last pair, writes rollCountdown and curMulti, saves and unlocks. The
 * counter's digits are filled from outside, through counter().
 */
#include "src/menus/multiplier/dice_popup.h"

#include <random>

#include "platform/display/mask.h"
#include "platform/display/shapes.h"
#include "src/common/look.h"
#include "src/common/record.h"
#include "src/common/profile.h"
#include "src/common/utilities.h"
#include "src/game/gui/multiplier.h"
#include "src/game/vfx/vfx.h"
#include "src/main/game.h"
#include "src/menus/hub_parts.h"
#include "src/menus/multiplier/countdown.h"
#include "src/menus/tracking.h"

namespace {

constexpr float kSlide = 200;
// Also the distance the mask travels: at -380 the strip's value is hidden, at 0 it shows.
constexpr float kStripWidth = 380;
constexpr float kStripY = 70;
constexpr float kNoteY = 190;
const look::TextStyle kHeading{"oswald", 64, look::kGold};
const look::TextStyle kSubheading{"oswald", 30, look::kCream};
const look::TextStyle kButton{"oswald", 40};

// The buttons: name, picture, label, x, y.
struct ButtonDef {
    const char* name;
    const char* picture;
    const char* label;
    float x, y;
};
constexpr ButtonDef kButtons[] = {
    {"roll", "images/title/btn-long.png", "ROLL THE DICE", 0, 250},
    {"again", "images/title/btn-short.png", "TRY AGAIN?", -150, 250},
    {"good", "images/title/btn-grey.png", "I'M GOOD", 150, 250},
};

} // namespace

void DicePopup::buildModule(const std::string& origin) {
    auto& util = *game.util;
    origin_ = origin;
    createRoot(game.layer_menus);

    // Dims without taking touches: only the wheel can lie beneath, and it stays live.
    auto black = util.addFill(grp_main, "black", 0, 0, 0, 1, 0, 0, 1366, 768);
    black->alpha = 0;

    auto main = util.addGroup(grp_main, "main", 0, kSlide, 0);
    util.addImage("images/title/bg-popup.png", main, "bg");
    util.addImage("images/title/icon-cashA.png", main, "icon", -330, -250);

    auto heading = util.addGroup(main, "heading", 0, -222);
    util.addText("MAKE IT RAIN", heading, "txt_title", kHeading, 0, 0);
    util.addText("multiply your ca$h!", heading, "txt_value", kSubheading, 0, 50);

    for (int d = 0; d < 2; ++d) {
        auto die = util.addGroup(main, "die" + std::to_string(d + 1), d == 0 ? -105.f : 105.f, -70);
        die->rotation = d == 0 ? -12.f : 12.f;
        die->xScale = die->yScale = 0.5f;
        // All six faces are stacked in each die and start hidden; showFace() then makes one of
        // them visible.
        for (int f = 1; f <= 6; ++f) {
            auto face = util.addImage("images/title/die" + std::to_string(f) + ".png", die, "face" + std::to_string(f));
            if (face) face->visible = false;
        }
    }

    // The strip's value shows through a mask slid in from the left.
    auto strip = util.addGroup(main, "strip", 0, kStripY);
    util.addImage("images/title/strip.png", strip, "bg");
    auto reveal = std::make_shared<plat::MaskedGroup>();
    reveal->name = reveal->id = "value";
    reveal->mask = plat::Mask{"images/title/mask-strip.png", -kStripWidth, 0};
    strip->insert(reveal);
    // This group is built by hand rather than through util, so it is registered here for the path
    // main.strip.value that slideStrip() and showResult() look up.
    strip->setField("value", reveal);
    util.addText("", reveal, "txt_value", look::TextStyle{"oswald", 60, look::kCream}, 0, -2);

    menu_parts::buildCounter(game, main, 0, 142);
    auto note = util.addText("+3 mins", main, "txt_note", look::TextStyle{"oswald", 30, look::kGold}, 0, kNoteY);
    note->alpha = 0;

    // All three buttons are built every time; the state chosen further down makes the unneeded
    // ones transparent.
    for (const auto& b : kButtons) {
        auto btn = util.addGroup(main, b.name, b.x, b.y);
        util.addImage(b.picture, btn, "bg");
        util.addText(b.label, btn, "txt_value", kButton, 0, -2);
    }
    auto closeButton = util.addGroup(main, "close", 340, -262);
    util.addImage("images/title/btn-close.png", closeButton, "icon");
    // A nearly invisible square gives the close button a touch area of 80 by 80.
    auto hit = util.addFill(closeButton, "hit", 1, 1, 1, 1, 0, 0, 80, 80);
    hit->alpha = 0.01f;

    onBegan(main->field("roll"), [this] { roll(); });
    onBegan(main->field("again"), [this] { roll(); });
    // Ignored while a roll is under way, so the popup isn't taken down between the dice starting
    // and the result being saved.
    onBegan(main->field("good"), [this] {
        if (!inputLock) close();
    });
    onBegan(closeButton, [this] {
        if (!inputLock) close();
    });

    auto& ud = game.userdata;
    const bool running = rec::getNumber(ud, "rollCountdown", 0) != 0;
    // The object test comes first because value() throws on any other kind of JSON.
    const int tenths = ud.is_object() ? gui::multiplierTenths(ud.value("curMulti", nlohmann::ordered_json(0))) : 0;
    // Both fields must hold something, since a time without a value has no faces to show. A saved
    // 4.6 is 46 tenths, which puts up the faces 4 and 6 and the text 4.6x.
    if (running && tenths != 0) {
        heading->alpha = 0;
        main->field("roll")->alpha = 0;
        const auto [d1, d2] = gui::diceFaces(tenths);
        showFace(0, d1);
        showFace(1, d2);
        auto text = std::dynamic_pointer_cast<plat::Text>(reveal->field("txt_value"));
        util.updateText(text, menu_parts::tenthsText(tenths / 10.0) + "x");
        // Set at once instead of slid, as the panel is still transparent at this point.
        reveal->mask->x = 0;
    } else {
        main->field("again")->alpha = 0;
        main->field("good")->alpha = 0;
        // Before the first roll both dice rest on six; this is only a picture and saves nothing.
        showFace(0, 6);
        showFace(1, 6);
    }

    // close() leaves the lock set, so a rebuilt popup has to release it.
    inputLock = false;
    auto dim = plat::timed(200, 100);
    dim.to.alpha = 0.7f;
    tween(black, dim);
    slide(main, 0, 1, 200, plat::ease::outQuad, 300);
    plat::TweenProps big, small;
    big.xScale = big.yScale = 1.08f;
    small.xScale = small.yScale = 1;
    pingPong(main->field("roll"), big, small, 600);
    pingPong(main->field("again"), big, small, 600);

    // The slide in waits 300 ms and takes 200, so at 500 ms the tutorial finds the panel in place.
    if (!rec::getBoolAt(ud, {"tutorials", "multiplier"}, false))
        later(500, [this] { game.tutorials->buildModule("multiplier"); });
    game.tracking->trackEvent({{"section", "Multiplier"}, {"action", "View"}, {"element", "Multiplier Popup"}});
}

// Null while the popup isn't built, which sends the countdown on to the next screen's counter.
plat::GroupPtr DicePopup::counter() const {
    return isBuilt() ? std::dynamic_pointer_cast<plat::Group>(part("main.counter")) : nullptr;
}

// die counts from 0 while the groups are named die1 and die2. Recording the face is what makes the
// last one shown the result of the roll; if the group is gone, nothing is recorded.
void DicePopup::showFace(int die, int face) {
    auto group = std::dynamic_pointer_cast<plat::Group>(part("main.die" + std::to_string(die + 1)));
    if (!group) return;
    for (int f = 1; f <= 6; ++f)
        if (auto img = group->field("face" + std::to_string(f))) img->visible = f == face;
    faces_[static_cast<size_t>(die)] = face;
}

// A path that finds no node is skipped, so callers needn't check.
void DicePopup::fade(const char* path, float alpha, double ms, double delay) {
    auto node = part(path);
    if (!node) return;
    auto p = plat::timed(ms, delay);
    p.to.alpha = alpha;
    tween(node, p);
}

void DicePopup::slideStrip(bool reveal) {
    auto value = std::dynamic_pointer_cast<plat::MaskedGroup>(part("main.strip.value"));
    if (!value || !value->mask) return;
    // The mask is no tween target: it moves in a dozen steps over 200 ms.
    constexpr int kSteps = 12;
    // Starts from where the mask stands now, so a strip turned around halfway doesn't jump.
    const float from = value->mask->x, to = reveal ? 0.f : -kStripWidth;
    // The timer may outlast the strip, so it holds a weak pointer and does nothing once the group
    // is gone.
    std::weak_ptr<plat::MaskedGroup> weak = value;
    // Opening from -380, the mask stands at -190 on count 6 and at 0 on count 12.
    repeat(200.0 / kSteps, kSteps, [weak, from, to](const plat::TimerEvent& e) {
        if (auto v = weak.lock(); v && v->mask) v->mask->x = from + (to - from) * static_cast<float>(e.count) / kSteps;
    });
}

void DicePopup::roll() {
    if (inputLock || !isBuilt()) return;
    inputLock = true;  // until the result: one roll's face timers never overlap another's
    for (const char* p : {"main.roll", "main.heading", "main.again", "main.good"}) {
        // A fade-in left over from the previous result would work against this fade-out.
        game.app.tweens().cancelAll(part(p).get());
        fade(p, 0, 100);
    }
    // Hides the old value while the dice turn; showResult() slides the new one in.
    slideStrip(false);
    std::uniform_int_distribution<int> faces(1, 6);
    // Each die gets a new random face every 100 ms, and the last timer to fire settles it.
    // kResultMs therefore has to lie beyond 100 * (kFaceTimers - 1), or the result would be read
    // while the dice still change.
    for (int die = 0; die < 2; ++die)
        for (int k = 0; k < kFaceTimers; ++k)
            laterFromNow(100.0 * k, [this, die, faces]() mutable { showFace(die, faces(game.rng)); });
    laterFromNow(kResultMs, [this] { showResult(); });
    game.tracking->trackEvent({{"section", "Multiplier"}, {"action", "Click"}, {"element", "Roll"}});
}

void DicePopup::showResult() {
    auto& ud = game.userdata;
    // Assigning by key throws on JSON that is neither an object nor null, so a damaged record is
    // replaced by an empty one.
    if (!ud.is_object()) ud = nlohmann::ordered_json::object();
    const int64_t now = game.platform.clock().epochSeconds();
    const auto* stored = rec::find(ud, "rollCountdown");
    // A missing or unreadable end counts as 0, and a negative one is raised to 0 on the next step.
    const int64_t end = stored && rec::isFiniteNumber(*stored) ? rec::asInt(stored, 0) : 0;
    // Time adds up: an end of 5100 at time 5000 becomes 5280, leaving 280 seconds.
    ud["rollCountdown"] = multi::extendedEnd(end > 0 ? end : 0, now);
    // The value is replaced, not added to or kept if higher: rolling 2 and 3 over a running 5.1
    // leaves 2.3.
    ud["curMulti"] = multi::valueOf(faces_[0], faces_[1]);

    auto& util = *game.util;
    auto text = std::dynamic_pointer_cast<plat::Text>(part("main.strip.value.txt_value"));
    util.updateText(text, menu_parts::tenthsText(multi::valueOf(faces_[0], faces_[1])) + "x");
    slideStrip(true);
    // TRY AGAIN? pulses while it shows: its scale is the pulse's, only the alpha moves.
    fade("main.again", 1, 200, 300);
    fade("main.good", 1, 200, 400);
    if (auto note = part("main.txt_note")) {
        // Starts 20 below its place and rises into it while fading in.
        note->y = kNoteY + 20;
        auto up = plat::timed(100);
        up.to.y = kNoteY;
        up.to.alpha = 1;
        tween(note, up);
        later(500, [this] {
            if (game.vfx) game.vfx->flashDistance(part("main.txt_note"));
        });
        later(4000, [this] { fade("main.txt_note", 0, 100); });
    }
    // The player may roll again from here, even while the strip and the buttons are still
    // appearing.
    inputLock = false;
    // Comes after both fields are written, so the new end and its value are saved together.
    game.profile->saveUserData();
}

void DicePopup::close() {
    if (!isBuilt()) return;
    // Blocks a new roll while the panel leaves.
    inputLock = true;
    auto main = part("main");
    slide(main, kSlide, 0, 200, plat::ease::inQuad);
    if (auto black = part("black")) {
        // The dimming may still be running if the popup is closed early, and would compete with
        // the fade to 0.
        game.app.tweens().cancelAll(black.get());
        auto out = plat::timed(200, 100);
        out.to.alpha = 0;
        tween(black, out);
    }
    // The title and the recap are opened anew after the close; any other origin opens nothing.
    later(kRebuildMs, [this] {
        if (origin_ == "title" || origin_ == "recap") game.screens.open(origin_, kAlias);
    });
    removeRootAfter(kRemoveMs);
}
