#include "src/menus/recap.h"

#include <vector>

#include "platform/display/shapes.h"
#include "src/audio/mixer.h"
#include "src/common/record.h"
#include "src/common/utilities.h"
#include "src/game/engine/engine.h"
#include "src/game/profile.h"
#include "src/main/game.h"
#include "src/menus/billboard.h"
#include "src/menus/title.h"
#include "src/menus/tracking.h"

namespace {

constexpr const char* kMenuTrack = "Potna Krewz Loop";
constexpr float kColumnX = 510;
constexpr float kColumnY[] = {-150, 40, 230};

// Where a part waits before the entrance and after the exit.
struct Start {
    std::string name;
    float dx = 0, dy = 0;
    float scale = 1;
    double delay = 0, ms = 300;
    plat::Easing easing = plat::ease::outQuad;
};

const std::vector<Start>& starts() {
    static const std::vector<Start> list = {
        {"tovan", -700, 0, 1, 100, 400, plat::ease::outQuad},
        {"cashdiamonds", 0, -220, 1, 200, 300, plat::ease::outQuad},
        {"home", -220, 0, 1, 300, 300, plat::ease::outQuad},
        {"besttime", 0, -220, 1, 400, 300, plat::ease::outBack},
        {"gear", 600, 0, 1, 400, 300, plat::ease::outBack},
        {"achievements", 600, 0, 1, 500, 300, plat::ease::outBack},
        {"leaderboards", 600, 0, 1, 600, 300, plat::ease::outBack},
        {"casino", 600, 0, 1, 600, 300, plat::ease::outBack},
        {"results", -900, 0, 1, 700, 300, plat::ease::outBack},
        {"play", 0, 0, 0.0001f, 1200, 300, plat::ease::outBack},
        {"roll", 0, -160, 1, 1500, 100, plat::ease::outQuad},
        {"counter", 0, 200, 1, 1500, 100, plat::ease::outQuad},
    };
    return list;
}

std::string tenths(double v) { return menu_parts::tenthsText(v); }

} // namespace

Recap::Recap(Game& g) : ScreenModule(g) {
    if (!game.engine) return;
    if (!game.links.resetGame) game.links.resetGame = [&g](const std::string& mode) { g.engine->resetGame(mode); };
    if (!game.links.hidePlayer) game.links.hidePlayer = [&g] { g.engine->hidePlayer(); };
}

bool Recap::promptAfterRun(int64_t totalRuns, bool ratedApp) {
    if (totalRuns % 3 == 0) return false;
    return totalRuns % 10 == 0 && !ratedApp;
}

std::string Recap::bucket(int64_t value, int64_t size) {
    if (size <= 0) return "";
    if (value < size) return "<" + std::to_string(size);
    const int64_t low = value / size * size;
    return std::to_string(low) + "-" + std::to_string(low + size);
}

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
    if (isBuilt()) return;
    ++buildId_;
    choice_.clear();

    auto& mixer = *game.mixer;
    if (mixer.checkTrack() != kMenuTrack) {
        mixer.stopMusic();
        mixer.loadMusic(kMenuTrack);
        mixer.playMusic();
    }

    const auto r = results();
    const bool newRecord = game.links.getIsNewRecord && game.links.getIsNewRecord();
    buildScreen(r, newRecord);
    reportRun(r);
    entrance(newRecord);
    game.profile->saveUserData();

    if (newRecord && menu_parts::socialConnected(game.fbUserData) && !game.didSendScore) {
        game.didSendScore = true;
        game.app.timers().performWithDelay(kLockMs, [this](const plat::TimerEvent&) {
            const int64_t best = rec::getInt(game.userdata, "bestRun", 0);
            if (game.links.highScoreUpadate) game.links.highScoreUpadate(best);
            else game.log("recap: the leaderboard is not in this build yet; new best " + std::to_string(best));
        });
    }

    const uint64_t id = buildId_;
    game.app.timers().performWithDelay(kLockMs, [this, id](const plat::TimerEvent&) {
        if (id != buildId_ || !isBuilt()) return;
        enableInput();
        if (game.links.hidePlayer) game.links.hidePlayer();
    });
    game.tracking->trackEvent({{"section", "Results"}, {"action", "View"}, {"element", "Results Screen"}});
}

void Recap::buildScreen(const std::array<int64_t, 4>& r, bool newRecord) {
    auto& util = *game.util;
    auto& ud = game.userdata;
    createRoot(game.layer_menus);

    // Takes every touch, so the world behind stays still.
    auto bg = util.addImage("images/results/bg.png", grp_main, "bg", 0, 0, 1.1f, 1);
    if (bg) {
        bg->addTouchListener([](const plat::TouchEvent&) { return true; });
        bg->addTapListener([](const plat::TouchEvent&) { return true; });
    }
    auto main = util.addGroup(grp_main, "main");

    util.addImage("images/title/tovan.png", main, "tovan", -470, 74);

    auto home = util.addGroup(main, "home", -612, -316);
    util.addImage("images/results/icon-home.png", home, "icon");

    auto best = util.addGroup(main, "besttime", -40, -312);
    util.addImage("images/game/gui/new/sign.png", best, "bg");
    util.addText("BEST", best, "txt_title", "bold", 0, -24, 22, 1, 0.89f, 0.3f);
    util.addText(util.formatEndScoring(rec::getInt(ud, "bestRun", 0)) + " ft", best, "txt_best", "oswald", 0, 14, 40, 1,
                 0.97f, 0.92f);

    menu_parts::buildBalances(game, main, 470, -318);

    menu_parts::buildColumnButton(game, main, "gear", "GEAR UP", kColumnX, kColumnY[0]);
    menu_parts::buildColumnButton(game, main, "achievements", "ACHIEVEMENTS", kColumnX, kColumnY[1]);
    auto board = menu_parts::buildColumnButton(game, main, "leaderboards", "LEADERBOARD", kColumnX, kColumnY[2]);
    menu_parts::buildColumnButton(game, main, "casino", "CASINO", kColumnX, kColumnY[2]);
    if (game.showLeaderboardButton) {
        const float ys[] = {-200, -50, 100, 250};
        const char* ids[] = {"gear", "achievements", "leaderboards", "casino"};
        for (int i = 0; i < 4; ++i) {
            auto b = main->field(ids[i]);
            b->y = ys[i];
            b->xScale = b->yScale = 0.8f;
        }
    } else {
        board->visible = false;
    }

    // The results block, tilted.
    auto block = util.addGroup(main, "results", -30, -128);
    block->rotation = -10;
    const float white[] = {1, 0.97f, 0.92f};
    auto dist = util.addText(util.formatEndScoring(r[0]), block, "txt_distance", "oswald", 0, 0, 130, white[0],
                             white[1], white[2]);
    dist->anchorX = 0;
    auto ft = util.addText("FT", block, "txt_ft", "oswald", 0, 22, 60, 1, 0.89f, 0.3f);
    ft->anchorX = 0;
    auto ride = util.addText("YOU RODE", block, "txt_ride", "oswald", 0, -86, 34, 0.15f, 0.9f, 0.95f);
    ride->anchorX = 0;
    auto mark = util.addGroup(block, "record");
    auto txtNew = util.addText("NEW", mark, "txt_new", "oswald", 0, -22, 44, 1, 0.24f, 0.65f);
    auto txtRec = util.addText("RECORD!", mark, "txt_record", "oswald", 0, 22, 44, 1, 0.24f, 0.65f);
    txtNew->anchorX = txtRec->anchorX = 0;
    mark->visible = newRecord;

    const float ftEnd = dist->width() + 10 + ft->width();
    const float left = -ftEnd / 2 - (newRecord ? 50 : 0);
    dist->x = left;
    ft->x = left + dist->width() + 10;
    ride->x = left + 6;
    mark->x = left + ftEnd + 16;
    for (auto* t : {dist.get(), ft.get(), ride.get()}) t->setProp("startX", t->x);

    auto row = [&](const char* name, const char* picture, int64_t amount, float y) {
        auto g = util.addGroup(block, name, left + ftEnd, y);
        auto t = util.addText(util.formatEndScoring(amount), g, "txt_value", "oswald", 0, 0, 48, white[0], white[1],
                              white[2]);
        t->anchorX = 1;
        auto icon = util.addImage(picture, g, "icon");
        if (icon) icon->x = -t->width() - 12 - icon->width() / 2;
    };
    row("diamonds", "images/results/diamond.png", r[3], 100);
    row("cash", "images/results/cash.png", r[2], 160);

    auto play = util.addGroup(main, "play", 30, 160);
    util.addImage("images/results/btn-play.png", play, "bg");
    util.addText("PLAY AGAIN!", play, "txt_value", "oswald", 0, -4, 64, 1, 0.97f, 0.92f);

    // The multiplier button, in one of its two looks.
    const bool multiplier = rec::getNumber(ud, "rollCountdown", 0) != 0;
    auto roll = util.addGroup(main, "roll", 30, 276);
    if (multiplier) {
        util.addImage("images/results/btn-roll.png", roll, "bg");
        util.addImage("images/results/btn-roll-over.png", roll, "over");
        util.addImage("images/title/icon-cashB.png", roll, "icon", -96, 0);
        auto t = util.addText(menu_parts::multiplierLabel(rec::getNumber(ud, "curMulti", 0)), roll, "txt_value",
                              "oswald", 30, -2, 54, 1, 0.97f, 0.92f);
        (void)t;
    } else {
        util.addImage("images/results/btn-mid.png", roll, "bg");
        util.addImage("images/results/btn-mid-over.png", roll, "over");
        util.addImage("images/title/icon-cashB.png", roll, "icon", 0, 26, 0.6f, 0.6f);
        util.addText("MAKE IT RAIN!", roll, "txt_value", "oswald", 0, -14, 34, 1, 0.97f, 0.92f);
    }
    if (auto over = roll->field("over")) over->alpha = 0;
    auto counter = menu_parts::buildCounter(game, main, 30, 342);
    counter->xScale = counter->yScale = 0.6f;
    counter->visible = multiplier;

    for (const char* id : {"home", "gear", "achievements", "leaderboards", "casino", "play", "roll"}) {
        const std::string name = id;
        main->field(name)->addTouchListener([this, name](const plat::TouchEvent& e) {
            if (e.phase != plat::TouchPhase::Began) return true;
            return onButtonTouch(name);
        });
    }
}

void Recap::entrance(bool newRecord) {
    auto& tweens = game.app.tweens();
    game.menuBase.clear();
    inputLock = true;
    auto main = std::static_pointer_cast<plat::Group>(part("main"));
    for (const auto& s : starts()) {
        auto n = main->field(s.name);
        if (!n) continue;
        n->setProp("restX", n->x);
        n->setProp("restY", n->y);
        n->setProp("restScale", n->xScale);
        plat::TweenParams p;
        p.delay = s.delay;
        p.time = s.ms;
        p.easing = s.easing;
        p.to.x = n->x + s.dx;
        p.to.y = n->y + s.dy;
        if (s.scale != 1) p.to.xScale = p.to.yScale = s.scale;
        tweens.from(n, p);
    }
    if (newRecord) {
        game.app.timers().performWithDelay(1000, [this](const plat::TimerEvent&) {
            if (!isBuilt()) return;
            if (!game.links.flashDistance) return;
            game.links.flashDistance(part("main.results.record.txt_new"));
            game.links.flashDistance(part("main.results.record.txt_record"));
        });
    }
    auto roll = std::static_pointer_cast<plat::Group>(main->field("roll"));
    plat::TweenProps on, off, big, small;
    on.alpha = 1;
    off.alpha = 0;
    big.xScale = big.yScale = roll->field("icon") ? roll->field("icon")->xScale * 1.15f : 1.15f;
    small.xScale = small.yScale = roll->field("icon") ? roll->field("icon")->xScale : 1;
    menu_parts::pingPong(game, roll->field("over"), on, off, 600);
    menu_parts::pingPong(game, roll->field("icon"), big, small, 600);
}

void Recap::reportRun(const std::array<int64_t, 4>& r) {
    auto& ud = game.userdata;
    auto& t = *game.tracking;
    const int64_t now = game.platform.clock().epochSeconds();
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
    if (game.viewResultsPopup) return;
    const int64_t runs = rec::getIntAt(game.userdata, {"tracking", "totalRuns"}, 0);
    if (!promptAfterRun(runs, rec::getBool(game.userdata, "ratedApp", false))) return;
    if (!game.links.tutorials) {
        game.log("recap: the rating prompt is not in this build yet");
        return;
    }
    game.links.tutorials("do-you-like");
    game.viewResultsPopup = true;
}

bool Recap::onButtonTouch(const std::string& id) {
    if (inputLock) return true;
    auto& links = game.links;
    if (id == "play" || id == "home") {
        if (!links.resetGame) {
            game.log("recap: the run cannot be reset in this build yet");
            return true;
        }
        inputLock = true;
        choice_ = id == "play" ? "play" : "title";
        if (id == "play") {
            game.tracking->trackEvent({{"section", "Results"}, {"action", "Click"}, {"element", "play"}});
            game.mixer->fadeMusic();
            game.app.timers().performWithDelay(100, [this](const plat::TimerEvent&) {
                if (game.billboard) game.billboard->buildModule();
            });
            links.resetGame("");
        } else {
            links.resetGame("title");
        }
        return true;
    }
    const auto* open = links.screenFor(id);
    if (!open || !*open) {
        game.log("recap: " + id + " leads to a screen that is not in this build yet");
        return true;
    }
    choice_ = id;
    if (id == "casino") game.menuBase = "recap";
    game.tracking->trackEvent({{"section", "Results"}, {"action", "Click"}, {"element", id}});
    hideMenu();
    game.mixer->playSFX("uiSelect");
    return true;
}

void Recap::hideMenu() {
    if (!isBuilt()) return;
    inputLock = true;
    auto& tweens = game.app.tweens();
    auto main = std::static_pointer_cast<plat::Group>(part("main"));
    for (const auto& s : starts()) {
        auto n = main->field(s.name);
        if (!n) continue;
        tweens.cancelAll(n.get());
        plat::TweenParams p;
        p.time = 200;
        p.easing = plat::ease::inQuad;
        p.to.x = static_cast<float>(n->prop("restX", n->x)) + s.dx;
        p.to.y = static_cast<float>(n->prop("restY", n->y)) + s.dy;
        if (s.scale != 1) p.to.xScale = p.to.yScale = s.scale;
        tweens.to(n, p);
    }
    const uint64_t id = buildId_;
    auto& timers = game.app.timers();
    timers.performWithDelay(600, [this, id](const plat::TimerEvent&) {
        if (id == buildId_ && grp_main) grp_main->removeSelf();
    });
    timers.performWithDelay(800, [this, id](const plat::TimerEvent&) {
        if (id == buildId_) openChoice();
    });
}

void Recap::openChoice() {
    const auto* open = game.links.screenFor(choice_);
    if (open && *open) (*open)("recap");
}

void Recap::killModule() {
    if (!isBuilt()) return;
    ++buildId_;
    grp_main->removeSelf();
}

plat::GroupPtr Recap::getCounter() const {
    return isBuilt() ? std::dynamic_pointer_cast<plat::Group>(part("main.counter")) : nullptr;
}
