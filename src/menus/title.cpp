#include "src/menus/title.h"

#include <cmath>
#include <vector>

#include "platform/display/shapes.h"
#include "src/audio/mixer.h"
#include "src/common/record.h"
#include "src/common/utilities.h"
#include "src/game/engine/engine.h"
#include "src/game/profile.h"
#include "src/main/game.h"
#include "src/menus/tracking.h"

namespace menu_parts {

std::string tenthsText(double value) {
    if (!std::isfinite(value) || value < 0) value = 0;
    if (value > 999) value = 999;
    const auto tenths = static_cast<int64_t>(std::llround(value * 10));
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string multiplierLabel(double curMulti) { return tenthsText(curMulti) + " x"; }

plat::GroupPtr buildBalances(Game& game, const plat::GroupPtr& parent, float x, float y) {
    auto& util = *game.util;
    auto plate = util.addGroup(parent, "cashdiamonds", x, y);
    util.addImage("images/title/btn-cashdiamond.png", plate, "bg");
    for (const auto& [name, left] : {std::pair{"cash", -112.f}, std::pair{"diamonds", 62.f}}) {
        auto g = util.addGroup(plate, name, left, 0);
        auto t = util.addText("0", g, "txt_value", "oswald", 0, 2, 34, 1, 0.97f, 0.92f);
        t->anchorX = 0;
        // A display only: it takes no touches of its own and passes none through.
    }
    writeBalances(game, plate);
    return plate;
}

void writeBalances(Game& game, const plat::GroupPtr& plate) {
    if (!plate) return;
    for (const char* name : {"cash", "diamonds"}) {
        auto t = std::dynamic_pointer_cast<plat::Text>(plate->findPath(std::string(name) + ".txt_value"));
        game.util->updateText(t, game.util->formatEndScoring(rec::getInt(game.userdata, name, 0)));
    }
}

plat::GroupPtr buildColumnButton(Game& game, const plat::GroupPtr& parent, const std::string& id,
                                 const std::string& label, float x, float y) {
    auto& util = *game.util;
    auto btn = util.addGroup(parent, id, x, y);
    if (id == "casino") {
        // Four frames of 284 x 184, side by side, one loop a second.
        auto sheet = std::make_shared<plat::ImageSheet>();
        sheet->path = "images/title/btn-casinoB.png";
        for (int i = 0; i < 4; ++i) sheet->options.frames.push_back({i * 284, 0, 284, 184, 0, 0, 284, 184});
        sheet->options.sheetContentWidth = 4 * 284;
        sheet->options.sheetContentHeight = 184;
        auto strip = std::make_shared<plat::Sprite>(sheet, std::vector<int>{1, 2, 3, 4}, 250, 0);
        strip->name = strip->id = "bg";
        btn->insert(strip);
        btn->setField("bg", strip);
        game.app.trackSprite(strip);
        strip->play(game.app.now());
    } else {
        util.addImage("images/title/btn-bg.png", btn, "bg");
    }
    util.addImage("images/title/icon-" + id + ".png", btn, "icon", 0, -26);
    util.addText(label, btn, "txt_value", "ptmonobold", 0, 50, 28, 1, 0.97f, 0.92f);
    return btn;
}

plat::GroupPtr buildCounter(Game& game, const plat::GroupPtr& parent, float x, float y) {
    auto& util = *game.util;
    auto counter = util.addGroup(parent, "counter", x, y);
    util.addImage("images/title/bg-counter.png", counter, "bg");
    const std::pair<const char*, float> digits[] = {{"min_tens", -62}, {"min_ones", -30}, {"sec_tens", 30},
                                                    {"sec_ones", 62}};
    for (const auto& [name, dx] : digits) util.addText("0", counter, name, "oswald", dx, 0, 42, 1, 0.89f, 0.3f);
    util.addText(":", counter, "colon", "oswald", 0, -3, 42, 1, 0.89f, 0.3f);
    return counter;
}

bool socialConnected(const nlohmann::ordered_json& profile) {
    const auto* id = rec::find(profile, "id");
    if (!id) return false;
    if (id->is_string()) return !id->get_ref<const std::string&>().empty();
    return id->is_number();
}

bool onScreen(Game& game, const plat::NodePtr& node) {
    if (!node) return false;
    auto at = node;
    while (auto up = at->parent()) at = up;
    return at == game.app.root();
}

void pingPong(Game& game, const std::weak_ptr<plat::Node>& node, const plat::TweenProps& there,
              const plat::TweenProps& back, double ms) {
    auto n = node.lock();
    if (!onScreen(game, n)) return;
    plat::TweenParams p;
    p.time = ms;
    p.easing = plat::ease::inOutQuad;
    p.to = there;
    p.onComplete = [&game, node, there, back, ms] { pingPong(game, node, back, there, ms); };
    game.app.tweens().to(n, std::move(p));
}

} // namespace menu_parts

namespace {

// Where the parts rest on the 1366 x 768 stage.
constexpr float kColumnX = 510;
constexpr float kColumnY[] = {-150, 40, 230};

plat::TweenParams slide(double delay, double ms, plat::Easing easing) {
    plat::TweenParams p;
    p.delay = delay;
    p.time = ms;
    p.easing = easing;
    return p;
}

} // namespace

Title::Title(Game& g) : ScreenModule(g) {
    if (game.engine && !game.links.startIntro)
        game.links.startIntro = [&g](const std::string& origin) { g.engine->startIntro(origin); };
}

void Title::buildModule() {
    auto& util = *game.util;
    ++buildId_;
    destination_.clear();
    inputLock = true;
    createRoot(game.layer_menus);
    auto main = util.addGroup(grp_main, "main");

    // The star, left, standing on the bottom edge.
    util.addImage("images/title/tovan.png", main, "tovan", -440, 74);

    auto settings = util.addGroup(main, "settings", -612, -316);
    util.addImage("images/title/icon-settings.png", settings, "icon");

    auto best = util.addGroup(main, "besttime", -40, -312);
    util.addImage("images/title/bg-best.png", best, "bg");
    util.addText("BEST", best, "txt_title", "bold", 0, -24, 22, 1, 0.89f, 0.3f);
    util.addText(util.formatEndScoring(rec::getInt(game.userdata, "bestRun", 0)) + " ft", best, "txt_best", "oswald",
                 0, 14, 40, 1, 0.97f, 0.92f);

    menu_parts::buildBalances(game, main, 470, -318);

    // GEAR UP, ACHIEVEMENTS, then LEADERBOARD and CASINO; without the LEADERBOARD
    // button CASINO takes its place.
    menu_parts::buildColumnButton(game, main, "gear", "GEAR UP", kColumnX, kColumnY[0]);
    menu_parts::buildColumnButton(game, main, "achievements", "ACHIEVEMENTS", kColumnX, kColumnY[1]);
    auto board = menu_parts::buildColumnButton(game, main, "leaderboards", "LEADERBOARD", kColumnX, kColumnY[2]);
    auto casino = menu_parts::buildColumnButton(game, main, "casino", "CASINO", kColumnX, kColumnY[2]);
    if (game.showLeaderboardButton) {
        // Four in the column: squeeze them.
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
    (void)casino;

    auto play = util.addGroup(main, "play", 20, 40);
    util.addImage("images/title/btn-play.png", play, "bg");
    util.addText("PLAY", play, "txt_value", "oswald", 0, -4, 92, 1, 0.97f, 0.92f);

    auto roll = util.addGroup(main, "roll", 20, 210);
    util.addImage("images/title/btn-multi.png", roll, "bg");
    auto over = util.addImage("images/title/btn-multi-over.png", roll, "over");
    if (over) over->alpha = 0;
    auto icon = util.addImage("images/title/icon-cashB.png", roll, "icon", -128, 0);
    const bool multiplier = rec::getNumber(game.userdata, "rollCountdown", 0) != 0;
    auto label = util.addText("MAKE IT RAIN!", roll, "txt_value", "oswald", 26, -2, 38, 1, 0.97f, 0.92f);
    auto counter = menu_parts::buildCounter(game, main, 20, 300);
    if (multiplier) {
        util.updateText(label, menu_parts::multiplierLabel(rec::getNumber(game.userdata, "curMulti", 0)));
        label->xScale = label->yScale = 1.4f;
    } else {
        counter->visible = false;
    }

    for (const char* id : {"settings", "gear", "achievements", "leaderboards", "casino", "play", "roll"}) {
        const std::string name = id;
        main->field(name)->addTouchListener([this, name](const plat::TouchEvent& e) {
            if (e.phase != plat::TouchPhase::Began) return true;
            return onTitleButtonTouch(name);
        });
    }
    showTitleScreen();
}

void Title::showTitleScreen() {
    auto& tweens = game.app.tweens();
    game.menuBase.clear();
    if (auto black = game.layer_modal ? game.layer_modal->field("black") : nullptr) {
        auto p = slide(0, 300, plat::ease::linear);
        p.to.alpha = 0;
        tweens.to(black, p);
    }
    auto main = std::static_pointer_cast<plat::Group>(part("main"));
    auto in = [&](const char* name, double delay, double ms, float dx, float dy, plat::Easing easing) {
        auto n = main->field(name);
        if (!n) return;
        auto p = slide(delay, ms, easing);
        p.to.x = n->x + dx;
        p.to.y = n->y + dy;
        tweens.from(n, p);
    };
    in("cashdiamonds", 200, 300, 0, -220, plat::ease::outQuad);
    in("tovan", 100, 400, -700, 0, plat::ease::outQuad);
    in("gear", 300, 300, 600, 0, plat::ease::outBack);
    in("achievements", 400, 300, 600, 0, plat::ease::outBack);
    in("leaderboards", 500, 300, 600, 0, plat::ease::outBack);
    in("casino", game.showLeaderboardButton ? 600 : 500, 300, 600, 0, plat::ease::outBack);
    in("settings", 600, 300, -200, 0, plat::ease::outQuad);
    in("besttime", 800, 300, 0, -220, plat::ease::outBack);

    auto play = main->field("play");
    auto pop = slide(1100, 300, plat::ease::outBack);
    pop.to.xScale = pop.to.yScale = 0.0001f;
    tweens.from(play, pop);

    auto roll = main->field("roll");
    auto drop = slide(1300, 300, plat::ease::outBack);
    drop.to.y = roll->y - 120;
    drop.to.alpha = 0;
    tweens.from(roll, drop);

    auto counter = main->field("counter");
    auto fade = slide(1500, 200, plat::ease::outQuad);
    fade.to.alpha = 0;
    tweens.from(counter, fade);

    const uint64_t id = buildId_;
    game.app.timers().performWithDelay(1700, [this, id](const plat::TimerEvent&) {
        if (id == buildId_ && isBuilt()) enableInput();
    });
    pulseRollButton();
    game.tracking->trackEvent({{"section", "Title"}, {"action", "View"}, {"element", "Title Screen"}});
}

void Title::pulseRollButton() {
    auto roll = std::static_pointer_cast<plat::Group>(part("main.roll"));
    if (!roll) return;
    plat::TweenProps glowOn, glowOff, big, small;
    glowOn.alpha = 0.5f;
    glowOff.alpha = 0;
    big.xScale = big.yScale = 1.15f;
    small.xScale = small.yScale = 1;
    menu_parts::pingPong(game, roll->field("over"), glowOn, glowOff, 600);
    menu_parts::pingPong(game, roll->field("icon"), big, small, 600);
}

void Title::enableInput() {
    inputLock = false;
    auto& ud = game.userdata;
    if (!ud.is_object()) return;
    const int64_t now = game.platform.clock().epochSeconds();
    const int64_t d = now - rec::getInt(ud, "lastLogin", now);

    if (!rec::getBoolAt(ud, {"tutorials", "main"}, false)) {
        if (game.links.slides) {
            inputLock = true;
            if (!ud["tutorials"].is_object()) ud["tutorials"] = nlohmann::ordered_json::object();
            ud["tutorials"]["main"] = true;
            game.links.slides("title");
        } else {
            game.log("title: the first-launch slides are not in this build yet");
        }
    }

    constexpr int64_t kDay = 86400;
    if (d > kDay) {
        if (d < 2 * kDay || d > 2 * kDay) {
            if (game.links.login) {
                inputLock = true;
                ud["loginStreak"] = d < 2 * kDay ? rec::getInt(ud, "loginStreak", 0) + 1 : 0;
                ud["lastLogin"] = now;
                game.links.login("title");
            } else {
                // Keep the streak and the day count for when the bonus exists.
                game.log("title: the daily login bonus is not in this build yet");
            }
        }
    }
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
    if (game.musicTimer) {
        game.app.timers().cancel(*game.musicTimer);
        game.musicTimer.reset();
    }
    auto& links = game.links;
    if (id == "settings") {
        if (links.options) links.options("title");
        else game.log("title: the options panel is not in this build yet");
        return true;
    }
    const auto* open = id == "play" ? &links.startIntro : links.screenFor(id);
    if (!open || !*open) {
        game.log("title: " + id + " leads to a screen that is not in this build yet");
        return true;
    }
    destination_ = id;
    if (id == "casino") game.menuBase = "title";
    game.tracking->trackEvent({{"section", "Title"}, {"action", "Click"}, {"element", id}});
    hideTitleScreen();
    game.mixer->playSFX("uiSelect");
    return true;
}

void Title::hideTitleScreen() {
    inputLock = true;
    auto& tweens = game.app.tweens();
    auto main = std::static_pointer_cast<plat::Group>(part("main"));
    auto out = [&](const char* name, double delay, float dx, float dy) {
        auto n = main->field(name);
        if (!n) return;
        tweens.cancelAll(n.get());
        auto p = slide(delay, 100, plat::ease::inQuad);
        p.to.x = n->x + dx;
        p.to.y = n->y + dy;
        tweens.to(n, p);
    };
    out("counter", 0, 0, 300);
    out("roll", 50, 0, 500);
    out("play", 100, 0, 700);
    out("besttime", 150, 0, -300);
    out("settings", 200, -300, 0);
    out("gear", 200, 700, 0);
    out("achievements", 250, 700, 0);
    out("leaderboards", 300, 700, 0);
    out("casino", 350, 700, 0);
    out("cashdiamonds", 400, 0, -300);
    out("tovan", 400, -800, 0);
    const uint64_t id = buildId_;
    game.app.timers().performWithDelay(600, [this, id](const plat::TimerEvent&) {
        if (id != buildId_) return;
        if (grp_main) grp_main->removeSelf();
        openDestination();
    });
}

void Title::openDestination() {
    auto& links = game.links;
    const std::string& d = destination_;
    const auto* open = d == "play" ? &links.startIntro : links.screenFor(d);
    if (!open) return;
    if (*open) (*open)("title");
    else game.log("title: " + d + " is gone from this build");
}
