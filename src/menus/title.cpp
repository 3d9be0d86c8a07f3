/*
 * Builds the home screen, plays its parts in and carries a button press through to the next
 * screen. buildModule locks input, makes the parts and starts the entrance; a timer then runs
 * enableInput, which unlocks the buttons and may open the slides or the login bonus. A press
 * stores its id in destination_ and starts the exit; once that has run, the build is taken down
 * and openDestination reads the id. Moves find their parts by name, so the names in buildModule
 * and in both move lists must agree.
 */
#include "src/menus/title.h"

#include "src/menus/login_bonus.h"

#include "platform/display/shapes.h"
#include "src/audio/mixer.h"
#include "src/common/profile.h"
#include "src/common/look.h"
#include "src/common/record.h"
#include "src/common/utilities.h"
#include "src/main/game.h"
#include "src/menus/login_bonus.h"
#include "src/menus/tracking.h"

namespace {

using Move = ScreenModule::Move;

// From where each part comes in (the casino's delay depends on the column).
std::vector<Move> entranceMoves(bool fourInColumn) {
    // With the leaderboard button shown, the casino follows it by 100 ms (500, then 600). Without
    // it the casino takes the 500 ms turn itself, so the stagger has no gap.
    return {
        {.part = "cashdiamonds", .dx = 0, .dy = -220, .delay = 200},
        {.part = "tovan", .dx = -700, .dy = 0, .delay = 100, .ms = 400},
        {.part = "gear", .dx = 600, .dy = 0, .delay = 300, .easing = plat::ease::outBack},
        {.part = "achievements", .dx = 600, .dy = 0, .delay = 400, .easing = plat::ease::outBack},
        {.part = "leaderboards", .dx = 600, .dy = 0, .delay = 500, .easing = plat::ease::outBack},
        {.part = "casino", .dx = 600, .dy = 0, .delay = fourInColumn ? 600.0 : 500.0, .easing = plat::ease::outBack},
        {.part = "settings", .dx = -200, .dy = 0, .delay = 600},
        {.part = "besttime", .dx = 0, .dy = -220, .delay = 800, .easing = plat::ease::outBack},
        {.part = "play", .scale = 0.0001f, .delay = 1100, .easing = plat::ease::outBack},
        {.part = "roll", .dy = -120, .alpha = 0, .delay = 1300, .easing = plat::ease::outBack},
        {.part = "counter", .alpha = 0, .delay = 1500, .ms = 200},
    };
}

// Where each part goes out to, one after another.
const Move kExit[] = {
    {.part = "counter", .dx = 0, .dy = 300, .delay = 0, .ms = 100, .easing = plat::ease::inQuad},
    {.part = "roll", .dx = 0, .dy = 500, .delay = 50, .ms = 100, .easing = plat::ease::inQuad},
    {.part = "play", .dx = 0, .dy = 700, .delay = 100, .ms = 100, .easing = plat::ease::inQuad},
    {.part = "besttime", .dx = 0, .dy = -300, .delay = 150, .ms = 100, .easing = plat::ease::inQuad},
    {.part = "settings", .dx = -300, .dy = 0, .delay = 200, .ms = 100, .easing = plat::ease::inQuad},
    {.part = "gear", .dx = 700, .dy = 0, .delay = 200, .ms = 100, .easing = plat::ease::inQuad},
    {.part = "achievements", .dx = 700, .dy = 0, .delay = 250, .ms = 100, .easing = plat::ease::inQuad},
    {.part = "leaderboards", .dx = 700, .dy = 0, .delay = 300, .ms = 100, .easing = plat::ease::inQuad},
    {.part = "casino", .dx = 700, .dy = 0, .delay = 350, .ms = 100, .easing = plat::ease::inQuad},
    {.part = "cashdiamonds", .dx = 0, .dy = -300, .delay = 400, .ms = 100, .easing = plat::ease::inQuad},
    {.part = "tovan", .dx = -800, .dy = 0, .delay = 400, .ms = 100, .easing = plat::ease::inQuad},
};

// Has to outlast kExit: its last moves start at 400 ms and run 100 ms, so they end at 500, 100 ms
// before the build is taken down. A later or longer move there needs a larger value here, or it is
// cut off.
constexpr double kExitMs = 600;
// The end of the counter's fade, which starts last: 1500 + 200 ms. Input opens at this moment, so
// a later entry in entranceMoves needs a larger value here.
constexpr double kEntranceMs = 1700;

} // namespace

void Title::buildModule() {
    auto& util = *game.util;
    // The exit leaves the last destination in place, so it is dropped here for destination() to be
    // empty until the next press.
    destination_.clear();
    inputLock = true;
    createRoot(game.layer_menus);
    auto main = util.addGroup(grp_main, "main");

    // The star, left, standing on the bottom edge.
    util.addImage("images/title/tovan.png", main, "tovan", -440, 74);

    auto settings = util.addGroup(main, "settings", -612, -316);
    util.addImage("images/title/icon-settings.png", settings, "icon");

    menu_parts::buildHub(game, main, "images/title/bg-best.png");

    auto play = util.addGroup(main, "play", 20, 40);
    util.addImage("images/title/btn-play.png", play, "bg");
    util.addText("PLAY", play, "txt_value", look::TextStyle{"oswald", 92}, 0, -4);

    auto roll = util.addGroup(main, "roll", 20, 210);
    util.addImage("images/title/btn-multi.png", roll, "bg");
    auto over = util.addImage("images/title/btn-multi-over.png", roll, "over");
    if (over) over->alpha = 0;
    util.addImage("images/title/icon-cashB.png", roll, "icon", -128, 0);
    // Any nonzero countdown counts as a running multiplier: the label then shows curMulti at 1.4
    // times its size in place of MAKE IT RAIN!, and the counter stays visible.
    const bool multiplier = rec::getNumber(game.userdata, "rollCountdown", 0) != 0;
    auto label = util.addText("MAKE IT RAIN!", roll, "txt_value", look::TextStyle{"oswald", 38}, 26, -2);
    auto counter = menu_parts::buildCounter(game, main, 20, 300);
    if (multiplier) {
        util.updateText(label, menu_parts::multiplierLabel(rec::getNumber(game.userdata, "curMulti", 0)));
        label->xScale = label->yScale = 1.4f;
    } else {
        // Hidden, not left out, so getCounter and the move lists still find the group when no
        // countdown runs.
        counter->visible = false;
    }

    // Each id serves as part name, as key for screenFor and as the value kept in destination_;
    // renaming one means following it through all three.
    for (const char* id : {"settings", "gear", "achievements", "leaderboards", "casino", "play", "roll"}) {
        const std::string name = id;
        onBegan(main->field(name), [this, name] { onTitleButtonTouch(name); });
    }
    showTitleScreen();
}

void Title::showTitleScreen() {
    // Takes back the "title" that a casino press sets.
    game.menuBase.clear();
    if (auto black = game.layer_modal ? game.layer_modal->field("black") : nullptr) {
        // The run's dimmer is the world's: its fade is not the title's to cancel.
        plat::TweenParams p;
        p.time = 300;
        p.to.alpha = 0;
        game.app.tweens().to(black, p);
    }
    enter(std::static_pointer_cast<plat::Group>(part("main")), entranceMoves(game.showLeaderboardButton));
    // The screen may be closed during its entrance; the check keeps the login tests from running,
    // and from opening a screen, after it is gone.
    later(kEntranceMs, [this] {
        if (isBuilt()) enableInput();
    });
    pulseRollButton();
    game.tracking->trackEvent({{"section", "Title"}, {"action", "View"}, {"element", "Title Screen"}});
}

// Both swings get the same 600, so the glow is brightest when the icon is largest. The glow's low
// end is the alpha 0 the overlay was built with.
void Title::pulseRollButton() {
    auto roll = std::static_pointer_cast<plat::Group>(part("main.roll"));
    if (!roll) return;
    plat::TweenProps glowOn, glowOff, big, small;
    glowOn.alpha = 0.5f;
    glowOff.alpha = 0;
    big.xScale = big.yScale = 1.15f;
    small.xScale = small.yScale = 1;
    pingPong(roll->field("over"), glowOn, glowOff, 600);
    pingPong(roll->field("icon"), big, small, 600);
}

// Unlocks first and locks again if the slides or the bonus open. When the user record is not an
// object there is nothing to count or save, and the title just becomes usable.
void Title::enableInput() {
    inputLock = false;
    auto& ud = game.userdata;
    if (!ud.is_object()) return;
    const int64_t now = game.platform.clock().epochSeconds();
    // On an object, [] adds a missing key as null, so a record without lastLogin takes this branch
    // too and ends with d = 0.
    if (!ud["lastLogin"].is_number_integer()) {
        // Unreadable: count from now rather than never again (nothing is paid today).
        game.log("title: lastLogin is unreadable, counting the login days from now");
        ud["lastLogin"] = now;
    }
    // Counts from the last time the bonus opened, not from the last visit: coming back after 20
    // hours leaves lastLogin alone, so another visit 10 hours later gives d = 108000 and passes
    // the one-day test.
    const int64_t d = now - rec::getInt(ud, "lastLogin", now);

    if (!rec::getBoolAt(ud, {"tutorials", "main"}, false)) {
        if (game.screens.has("slides")) {
            inputLock = true;
            if (!ud["tutorials"].is_object()) ud["tutorials"] = nlohmann::ordered_json::object();
            ud["tutorials"]["main"] = true;
            game.screens.open("slides", "title");
        } else {
            game.log("title: the first-launch slides are not in this build yet");
        }
    }

    constexpr int64_t kDay = 86400;
    if (d > kDay) {
        if (d < 2 * kDay || d > 2 * kDay) {
            if (game.screens.has("login")) {
                inputLock = true;
                // A streak out of its range starts the challenge again.
                const int64_t streak = rec::getInt(ud, "loginStreak", 0);
                const int64_t from = streak >= 0 && streak < LoginBonus::kDays ? streak : 0;
                // Under two days the streak grows: d = 100000 with an in-range streak of 3 stores
                // 4. At d = 200000 it falls to 0. The record already holds the new values when the
                // screen opens.
                ud["loginStreak"] = d < 2 * kDay ? from + 1 : 0;
                ud["lastLogin"] = now;
                game.screens.open("login", "title");
            } else {
                // Keep the streak and the day count for when the bonus exists.
                game.log("title: the daily login bonus is not in this build yet");
            }
        }
    }
    // One save covers a repaired lastLogin, the slides mark and the streak.
    game.profile->saveUserData();
}

void Title::updateCashDisplay() {
    menu_parts::writeBalances(game, std::static_pointer_cast<plat::Group>(part("main.cashdiamonds")));
}

plat::GroupPtr Title::getCounter() const {
    return isBuilt() ? std::dynamic_pointer_cast<plat::Group>(part("main.counter")) : nullptr;
}

bool Title::onTitleButtonTouch(const std::string& id) {
    if (inputLock) return true;
    // Any press that gets past the lock stops this timer, even one that only opens the options or
    // finds no screen.
    if (game.musicTimer) {
        game.app.timers().cancel(*game.musicTimer);
        game.musicTimer.reset();
    }
    // No exit here: the title stays built and destination_ is left as it was.
    if (id == "settings") {
        game.screens.open("options", "title");
        return true;
    }
    // Asked before the exit starts, because the exit takes the title down; with nothing to open,
    // the player would be left without a screen.
    if (id == "play" ? !game.links.startIntro : !game.screens.has(menu_parts::screenFor(id))) {
        if (id == "play") game.log("title: the run is not in this build yet");
        else game.screens.open(menu_parts::screenFor(id), "title");  // says once that it is missing
        return true;
    }
    destination_ = id;
    if (id == "casino") game.menuBase = "title";
    game.tracking->trackEvent({{"section", "Title"}, {"action", "Click"}, {"element", id}});
    hideTitleScreen();
    game.mixer->playSFX("uiSelect");
    return true;
}

// The timer reads destination_ only when it fires, so clearing it also stops a button's exit
// already under way from opening its screen.
void Title::hideMenu(const std::string&) {
    if (!isBuilt()) return;
    destination_.clear();
    hideTitleScreen();
}

void Title::hideTitleScreen() {
    inputLock = true;
    leave(std::static_pointer_cast<plat::Group>(part("main")), kExit);
    // The build ends before the next screen opens, so the new one does not start on top of the old
    // parts.
    later(kExitMs, [this] {
        endBuild();
        openDestination();
    });
}

void Title::openDestination() {
    const std::string& d = destination_;
    if (d.empty()) return;
    if (d == "play") {
        // Asked again although the press checked it, since the exit's 600 ms lie in between.
        if (game.links.startIntro) game.links.startIntro("title");
        else game.log("title: the run is gone from this build");
        return;
    }
    if (const char* alias = menu_parts::screenFor(d)) game.screens.open(alias, "title");
}
