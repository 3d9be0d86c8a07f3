/*
 * Shows the results after a run and leads on to the next screen. A build reads the run's figures
 * once, lays them out, sends them to tracking in ranges, starts the entrance and saves the user
 * data; input opens after a lock time. PLAY AGAIN! and home go through the resetGame link, while
 * the other buttons store their id in choice_, play the exit and open the matching screen once the
 * build has ended. The entrance table also serves the exit, so a part added there moves both ways.
 */
#include "src/menus/recap.h"

#include <vector>

#include "platform/display/shapes.h"
#include "src/audio/mixer.h"
#include "src/common/look.h"
#include "src/common/record.h"
#include "src/common/utilities.h"
#include "src/common/profile.h"
#include "src/game/engine/engine.h"
#include "src/game/vfx/vfx.h"
#include "src/main/game.h"
#include "src/menus/title.h"
#include "src/menus/tracking.h"

namespace {

constexpr const char* kMenuTrack = "Potna Krewz Loop";

using Move = ScreenModule::Move;

// Where each part waits before the entrance and after the exit.
const Move kEntrance[] = {
    {.part = "tovan", .dx = -700, .dy = 0, .delay = 100, .ms = 400},
    {.part = "cashdiamonds", .dx = 0, .dy = -220, .delay = 200},
    {.part = "home", .dx = -220, .dy = 0, .delay = 300},
    {.part = "besttime", .dx = 0, .dy = -220, .delay = 400, .easing = plat::ease::outBack},
    {.part = "gear", .dx = 600, .dy = 0, .delay = 400, .easing = plat::ease::outBack},
    {.part = "achievements", .dx = 600, .dy = 0, .delay = 500, .easing = plat::ease::outBack},
    {.part = "leaderboards", .dx = 600, .dy = 0, .delay = 600, .easing = plat::ease::outBack},
    {.part = "casino", .dx = 600, .dy = 0, .delay = 600, .easing = plat::ease::outBack},
    {.part = "results", .dx = -900, .dy = 0, .delay = 700, .easing = plat::ease::outBack},
    {.part = "play", .dx = 0, .dy = 0, .scale = 0.0001f, .delay = 1200, .easing = plat::ease::outBack},
    {.part = "roll", .dx = 0, .dy = -160, .delay = 1500, .ms = 100},
    {.part = "counter", .dx = 0, .dy = 200, .delay = 1500, .ms = 100},
};

std::string tenths(double v) { return menu_parts::tenthsText(v); }

} // namespace

// True for run totals divisible by 10 but not by 3, as long as the app is unrated: 10 and 20
// prompt, 30 does not. A total of 0 is divisible by 3 and so never prompts.
bool Recap::promptAfterRun(int64_t totalRuns, bool ratedApp) {
    if (totalRuns % 3 == 0) return false;
    return totalRuns % 10 == 0 && !ratedApp;
}

// Turns a value into a range label by rounding down to a multiple of size. With size 1000, 999
// gives "<1000", 1000 gives "1000-2000" and 2345 gives "2000-3000". The upper end belongs to the
// next range. A size of zero or less gives an empty text, which also avoids a division by zero.
std::string Recap::bucket(int64_t value, int64_t size) {
    if (size <= 0) return "";
    if (value < size) return "<" + std::to_string(size);
    const int64_t low = value / size * size;
    return std::to_string(low) + "-" + std::to_string(low + size);
}

// Returns four figures whatever the link delivers: missing entries stay 0, extra ones are ignored
// and negative ones become 0. The screen uses index 0 as distance, 2 as cash and 3 as diamonds.
std::array<int64_t, 4> Recap::results() const {
    std::array<int64_t, 4> r{0, 0, 0, 0};
    if (!game.links.getResulsData) {
        game.log("recap: no run results in this build yet");
        return r;
    }
    const auto got = game.links.getResulsData();
    for (size_t i = 0; i < r.size() && i < got.size(); ++i) r[i] = got[i] < 0 ? 0 : got[i];
    return r;
}

void Recap::buildModule() {
    // A second call while the screen stands does nothing, so the run is not reported twice. A
    // rebuild has to wait for endBuild.
    if (isBuilt()) return;
    choice_.clear();

    auto& mixer = *game.mixer;
    // Music that is already the menu track keeps playing rather than starting again from the
    // beginning.
    if (mixer.checkTrack() != kMenuTrack) {
        mixer.stopMusic();
        mixer.loadMusic(kMenuTrack);
        mixer.playMusic();
    }

    const auto r = results();
    // An unset link counts as no record.
    const bool newRecord = game.links.getIsNewRecord && game.links.getIsNewRecord();
    buildScreen(r, newRecord);
    reportRun(r);
    entrance(newRecord);
    game.profile->saveUserData();

    if (newRecord && menu_parts::socialConnected(game.fbUserData) && !game.didSendScore) {
        // Set when the sending is scheduled, not when it happens, so another build within the
        // delay does not schedule it again.
        game.didSendScore = true;
        game.app.timers().performWithDelay(kLockMs, [this](const plat::TimerEvent&) {
            // The best run is read when the timer fires, so it is the value stored at that moment.
            const int64_t best = rec::getInt(game.userdata, "bestRun", 0);
            game.leaderboard->highScoreUpadate(best);
        });
    }

    // Until this fires, inputLock from the entrance holds back the buttons. The player is hidden
    // only now, and only if an engine exists.
    later(kLockMs, [this] {
        if (!isBuilt()) return;
        enableInput();
        if (game.engine) game.engine->hidePlayer();
    });
    game.tracking->trackEvent({{"section", "Results"}, {"action", "View"}, {"element", "Results Screen"}});
}

void Recap::buildScreen(const std::array<int64_t, 4>& r, bool newRecord) {
    auto& util = *game.util;
    auto& ud = game.userdata;
    createRoot(game.layer_menus);

    // Takes every touch, so the world behind stays still.
    auto bg = util.addImage("images/results/bg.png", grp_main, "bg", 0, 0, 1.1f, 1);
    swallowTouches(bg);
    coverStays(bg);
    auto main = util.addGroup(grp_main, "main");

    util.addImage("images/title/tovan.png", main, "tovan", -470, 74);

    auto home = util.addGroup(main, "home", -612, -316);
    util.addImage("images/results/icon-home.png", home, "icon");

    menu_parts::buildHub(game, main, "images/game/gui/new/sign.png");

    // The results block, tilted.
    auto block = util.addGroup(main, "results", -30, -128);
    block->rotation = -10;
    auto dist = util.addText(util.formatEndScoring(r[0]), block, "txt_distance", look::TextStyle{"oswald", 130}, 0, 0);
    dist->anchorX = 0;
    auto ft = util.addText("FT", block, "txt_ft", look::TextStyle{"oswald", 60, look::kGold}, 0, 22);
    ft->anchorX = 0;
    auto ride = util.addText("YOU RODE", block, "txt_ride", look::TextStyle{"oswald", 34, look::kCyan}, 0, -86);
    ride->anchorX = 0;
    auto mark = util.addGroup(block, "record");
    auto txtNew = util.addText("NEW", mark, "txt_new", look::TextStyle{"oswald", 44, look::kPink}, 0, -22);
    auto txtRec = util.addText("RECORD!", mark, "txt_record", look::TextStyle{"oswald", 44, look::kPink}, 0, 22);
    txtNew->anchorX = txtRec->anchorX = 0;
    mark->visible = newRecord;

    // Centres distance and FT as one line, moved 50 to the left when NEW RECORD! follows. With a
    // distance 200 wide and FT 60 wide, ftEnd is 270 and left is -135, or -185 with a record; FT
    // then starts at 25 and the record mark at 101.
    const float ftEnd = dist->width() + 10 + ft->width();
    const float left = -ftEnd / 2 - (newRecord ? 50 : 0);
    dist->x = left;
    ft->x = left + dist->width() + 10;
    ride->x = left + 6;
    mark->x = left + ftEnd + 16;
    for (auto* t : {dist.get(), ft.get(), ride.get()}) t->setProp("startX", t->x);

    // Both rows end at the right edge of FT. The amount is anchored on its right side and the icon
    // is placed by the text's width: for a text of 80 and an icon of 40 its centre is at -80 - 12
    // - 20 = -112, so longer amounts push it left.
    auto row = [&](const char* name, const char* picture, int64_t amount, float y) {
        auto g = util.addGroup(block, name, left + ftEnd, y);
        auto t = util.addText(util.formatEndScoring(amount), g, "txt_value", look::TextStyle{"oswald", 48}, 0, 0);
        t->anchorX = 1;
        auto icon = util.addImage(picture, g, "icon");
        if (icon) icon->x = -t->width() - 12 - icon->width() / 2;
    };
    row("diamonds", "images/results/diamond.png", r[3], 100);
    row("cash", "images/results/cash.png", r[2], 160);

    auto play = util.addGroup(main, "play", 30, 160);
    util.addImage("images/results/btn-play.png", play, "bg");
    util.addText("PLAY AGAIN!", play, "txt_value", look::TextStyle{"oswald", 64}, 0, -4);

    // The multiplier button, in one of its two looks.
    const bool multiplier = rec::getNumber(ud, "rollCountdown", 0) != 0;
    auto roll = util.addGroup(main, "roll", 30, 276);
    if (multiplier) {
        util.addImage("images/results/btn-roll.png", roll, "bg");
        util.addImage("images/results/btn-roll-over.png", roll, "over");
        util.addImage("images/title/icon-cashB.png", roll, "icon", -96, 0);
        util.addText(menu_parts::multiplierLabel(rec::getNumber(ud, "curMulti", 0)), roll, "txt_value",
                     look::TextStyle{"oswald", 54}, 30, -2);
    } else {
        util.addImage("images/results/btn-mid.png", roll, "bg");
        util.addImage("images/results/btn-mid-over.png", roll, "over");
        util.addImage("images/title/icon-cashB.png", roll, "icon", 0, 26, 0.6f, 0.6f);
        util.addText("MAKE IT RAIN!", roll, "txt_value", look::TextStyle{"oswald", 34}, 0, -14);
    }
    // Hidden at first; entrance makes it fade in and out.
    if (auto over = roll->field("over")) over->alpha = 0;
    auto counter = menu_parts::buildCounter(game, main, 30, 342);
    counter->xScale = counter->yScale = 0.6f;
    // Built in both looks and only hidden without a multiplier, so getCounter can return it either
    // way.
    counter->visible = multiplier;

    for (const char* id : {"home", "gear", "achievements", "leaderboards", "casino", "play", "roll"}) {
        const std::string name = id;
        onBegan(main->field(name), [this, name] { onButtonTouch(name); });
    }
}

void Recap::entrance(bool newRecord) {
    // Clears the "recap" mark that the casino button leaves behind.
    game.menuBase.clear();
    inputLock = true;
    auto main = std::static_pointer_cast<plat::Group>(part("main"));
    enter(main, kEntrance);
    if (newRecord) {
        // Waits for the results block, which only starts moving at 700 ms. By then the screen may
        // be gone or have no effects object, hence both checks.
        later(1000, [this] {
            if (!isBuilt()) return;
            if (!game.vfx) return;
            game.vfx->flashDistance(part("main.results.record.txt_new"));
            game.vfx->flashDistance(part("main.results.record.txt_record"));
        });
    }
    auto roll = std::static_pointer_cast<plat::Group>(main->field("roll"));
    plat::TweenProps on, off, big, small;
    on.alpha = 1;
    off.alpha = 0;
    // The pulse is relative to the icon's own scale, since the two looks differ: 0.6 grows to
    // 0.69, and 1 to 1.15. A fixed target would make the smaller icon jump.
    big.xScale = big.yScale = roll->field("icon") ? roll->field("icon")->xScale * 1.15f : 1.15f;
    small.xScale = small.yScale = roll->field("icon") ? roll->field("icon")->xScale : 1;
    pingPong(roll->field("over"), on, off, 600);
    pingPong(roll->field("icon"), big, small, 600);
}

// Sends ranges instead of exact figures, except for the multiplier, which goes out as its own
// text.
void Recap::reportRun(const std::array<int64_t, 4>& r) {
    auto& ud = game.userdata;
    auto& t = *game.tracking;
    const int64_t now = game.platform.clock().epochSeconds();
    // Without a stored start time the run counts as 0 seconds, which reports "<10". A clock set
    // back during the run gives a negative length, and that is raised to 0 below.
    const int64_t seconds = now - rec::getIntAt(ud, {"tracking", "timeAtStart"}, now);
    auto report = [&](const char* action, const nlohmann::ordered_json& element) {
        t.trackEvent({{"section", "Gameplay"}, {"action", action}, {"element", element}});
    };
    report("Run Length", bucket(r[0], 1000));
    report("Cash Collected", bucket(r[2], 100));
    report("Diamonds Collected", bucket(r[3], 5));
    report("Multiplier", tenths(rec::getNumber(ud, "curMulti", 0)));
    report("Super Modes", bucket(rec::getIntAt(ud, {"tracking", "superModesInRun"}, 0), 5));
    report("Run Time", bucket(seconds < 0 ? 0 : seconds, 10));
}

void Recap::enableInput() {
    inputLock = false;
    // Once the question has been shown, this flag keeps later recaps from asking again while it
    // stays set.
    if (game.viewResultsPopup) return;
    const int64_t runs = rec::getIntAt(game.userdata, {"tracking", "totalRuns"}, 0);
    if (!promptAfterRun(runs, rec::getBool(game.userdata, "ratedApp", false))) return;
    game.tutorials->buildModule("do-you-like");
    game.viewResultsPopup = true;
}

// Handles all the buttons and consumes each touch. Play and home need the resetGame link; without
// it they only log, and input stays open so the other buttons still work.
bool Recap::onButtonTouch(const std::string& id) {
    if (inputLock) return true;
    auto& links = game.links;
    if (id == "play" || id == "home") {
        if (!links.resetGame) {
            game.log("recap: the run cannot be reset in this build yet");
            return true;
        }
        // Locked before the reset, so a second touch cannot reset the run again.
        inputLock = true;
        choice_ = id == "play" ? "play" : "title";
        if (id == "play") {
            game.tracking->trackEvent({{"section", "Results"}, {"action", "Click"}, {"element", "play"}});
            game.mixer->fadeMusic();
            later(100, [this] { game.screens.open("billboard", kAlias); });
            links.resetGame("");
        } else {
            links.resetGame("title");
        }
        return true;
    }
    // An id with no matching screen is ignored, before anything on the recap has changed.
    const char* alias = menu_parts::screenFor(id);
    if (!alias) return true;
    if (!game.screens.has(alias)) {
        game.screens.open(alias, kAlias);  // says once that it is missing
        return true;
    }
    choice_ = id;
    if (id == "casino") game.menuBase = "recap";
    game.tracking->trackEvent({{"section", "Results"}, {"action", "Click"}, {"element", id}});
    exit();
    game.mixer->playSFX("uiSelect");
    return true;
}

// Leaves for the screen that next names, even while input is locked. A name that screenFor does
// not know still closes the recap but opens nothing.
void Recap::hideMenu(const std::string& next) {
    if (!isBuilt()) return;
    choice_ = next;
    exit();
}

// Sends the parts out by the entrance table, removes the root at 600 ms and opens the next screen
// at 800 ms. choice_ has to be set before this call, as openChoice reads it at the end.
void Recap::exit() {
    inputLock = true;
    leave(std::static_pointer_cast<plat::Group>(part("main")), together(kEntrance, 200, plat::ease::inQuad));
    later(600, [this] {
        if (grp_main) grp_main->removeSelf();
    });
    later(800, [this] {
        // Comes before openChoice, because buildModule returns at once while the recap still
        // counts as built.
        endBuild();
        openChoice();  // may build the recap again (a screen that comes straight back)
    });
}

void Recap::openChoice() {
    if (const char* alias = menu_parts::screenFor(choice_)) game.screens.open(alias, kAlias);
}

// Null when the recap is not built, so callers have to check. The group can also be returned while
// it is hidden.
plat::GroupPtr Recap::getCounter() const {
    return isBuilt() ? std::dynamic_pointer_cast<plat::Group>(part("main.counter")) : nullptr;
}
