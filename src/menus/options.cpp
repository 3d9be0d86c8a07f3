/*
 * Builds the options panel for two contexts, title and pause, and runs it from opening to removal.
 * A build creates the parts, sets the login button to the current social state and then starts the
 * slide-in. Touches go through inputLock and closing_: the first is a temporary hold, the second
 * is set once a close has begun. A control that closes the panel stores its outcome in next_, and
 * hideOptionsPanel plays the exit, carries that outcome out and then removes the root. Login and
 * logout reports come back through callbacks that change the same button.
 */
#include "src/menus/options.h"

#include <algorithm>

#include "platform/display/shapes.h"
#include "platform/display/text.h"
#include "src/audio/mixer.h"
#include "src/common/look.h"
#include "src/common/record.h"
#include "src/common/stage.h"
#include "src/common/utilities.h"
#include "src/main/game.h"
#include "src/menus/title.h"
#include "src/menus/tracking.h"

namespace {

constexpr float kPanelY = 20;
constexpr float kSlide = 200;
constexpr float kBlackAlpha = 0.7f;
// Thumb rest places, from the switch group's centre.
constexpr float kTrackX = 112;
// Added for ON and subtracted for OFF, so the thumb rests at 112 + 38 = 150 or 112 - 38 = 74.
constexpr float kThumbTravel = 38;
constexpr plat::Color kThumbOn{0.22f, 0.58f, 1.0f, 1};
constexpr plat::Color kThumbOff{0.58f, 0.58f, 0.64f, 1};
constexpr const char* kPublish = "publish_actions";

} // namespace

// Input stays locked until showOptionsPanel has a built panel to react to it.
Options::Options(Game& game) : ScreenModule(game) { inputLock = true; }

Options::~Options() = default;

void Options::buildModule(const std::string& context) {
    auto& util = *game.util;
    // A second opening replaces the first one's panel and everything it had pending
    // (the new root ends the old build).
    releaseLogoutWait();
    pulseTimer_.reset();  // the new root ends the old build's beat
    // Any context other than "pause" counts as "title", so the later comparisons only have to deal
    // with two values.
    context_ = context == "pause" ? "pause" : "title";
    next_.clear();
    inputLock = true;
    closing_ = false;

    // Read before createRoot, because the new root takes over the name grp_main. If the name still
    // belongs to this panel's own last root, nothing is remembered, so the removal will clear the
    // name rather than bring back a replaced panel.
    previousRoot_ = game.layer_menus->field("grp_main");
    if (previousRoot_ == grp_main) previousRoot_.reset();
    createRoot(game.layer_menus);
    const bool title = context_ == "title";

    // Over the title it blocks the title from the first frame, before it has faded in.
    auto black = title ? addBackdrop(grp_main, "black", 0) : util.addFill(grp_main, "black", 0, 0, 0, 1, 0, 0, stage::kWidth, stage::kHeight);
    if (!title) {
        black->alpha = 0;
        black->visible = false;  // the paused run dims itself
    }

    auto main = util.addGroup(grp_main, "main", 0, kPanelY);
    if (auto bg = util.addImage("images/options/bg.png", main, "bg")) {
        bg->addTouchListener([](const plat::TouchEvent&) { return true; });  // nothing under the panel reacts
    }
    util.addImage("images/options/icon-settings.png", main, "icon", 0, -262);

    // A key missing from the preferences reads as 1, so a switch starts ON until a zero has been
    // stored.
    auto prefOn = [this](const char* key) { return rec::getInt(game.preferences, key, 1) != 0; };
    buildSwitch(main, "music", "MUSIC", -100, prefOn("volumeMusic"));
    buildSwitch(main, "sfx", "SFX", 6, prefOn("volumeSFX"));

    // Over the title: the social login and the help page.
    auto connect = util.addGroup(main, "connect", -52, 146, title ? 1 : 0);
    util.addImage("images/options/btn-connect.png", connect, "bg");
    util.addImage("images/options/icon-social.png", connect, "icon", -136, 0);
    util.addText("LOG IN", connect, "txt_value", look::TextStyle{"oswald", 40}, 4, -2);
    util.addImage("images/title/icon-cashB.png", connect, "cash", 130, 0, 0.85f, 0.85f);
    onBegan(connect, [this] { onPanelButtonTouch("connect"); });
    auto help = util.addGroup(main, "help", 236, 146, title ? 1 : 0);
    util.addImage("images/options/icon-help.png", help, "icon");
    onBegan(help, [this] { onHelpTouch(); });

    // In a run: RESUME and QUIT.
    struct Button {
        const char* name;
        const char* label;
        float x;
    };
    for (const Button& b : {Button{"resume", "RESUME", -142}, Button{"quit", "QUIT", 142}}) {
        auto g = util.addGroup(main, b.name, b.x, 146, title ? 0 : 1);
        util.addImage(std::string("images/options/btn-") + b.name + ".png", g, "bg");
        util.addText(b.label, g, "txt_value", look::TextStyle{"oswald", 44}, 0, -2);
        const std::string name = b.name;
        onBegan(g, [this, name] { onPanelButtonTouch(name); });
    }

    if (auto close = util.addImage("images/options/close.png", main, "close", 302, -232)) {
        onBegan(close, [this] { onPanelCloseTouch(); });
    }

    // Sets the label, which onPanelButtonTouch later reads as the login state, and starts or stops
    // the button's pulse. It needs the connect group, so it comes after the parts are built.
    setConnected(menu_parts::socialConnected(game.fbUserData));
    showOptionsPanel();
}

// Builds one row: label, OFF, track, ON and thumb, with a touch area on top. The row's name is
// also its field under main, by which setSwitch and onSwitchTouch find it again.
void Options::buildSwitch(const plat::GroupPtr& main, const std::string& name, const std::string& label, float y,
                          bool on) {
    auto& util = *game.util;
    auto g = util.addGroup(main, name, 0, y);
    auto title = util.addText(label, g, "txt_title", look::TextStyle{"oswald", 48}, -196, -2);
    title->anchorX = 0;
    title->x = -196;
    title->setProp("startX", title->x);
    util.addText("OFF", g, "txt_off", look::TextStyle{"oswald", 26, look::kMuted}, kTrackX - 108, -2);
    util.addImage("images/options/switch-track.png", g, "track", kTrackX, 0);
    util.addText("ON", g, "txt_on", look::TextStyle{"oswald", 26, look::kMuted}, kTrackX + 100, -2);
    util.addImage("images/options/switch-thumb.png", g, "thumb", kTrackX, 0);
    // A nearly transparent 400 by 80 area takes the touch for the whole row, so a player need not
    // hit the small thumb.
    auto hit = util.addFill(g, "hit", 1, 1, 1, 1, 0, 0, 400, 80);
    hit->alpha = 0.01f;
    hit->isHitTestable = true;
    onBegan(hit, [this, name] { onSwitchTouch(name); });
    g->setProp("on", on ? 1 : 0);
    // Not animated, so the panel opens with the thumb already at its stored state.
    setSwitch(name, on, false);
}

// Writes the state to the group's "on" property, which onSwitchTouch reads to find the next state,
// then makes the texts and thumb match it. The property and the texts change at once; with animate
// set, only the thumb takes time.
void Options::setSwitch(const std::string& name, bool on, bool animate) {
    auto g = std::dynamic_pointer_cast<plat::Group>(part("main." + name));
    if (!g) return;
    g->setProp("on", on ? 1 : 0);
    auto thumb = g->field("thumb");
    const float x = kTrackX + (on ? kThumbTravel : -kThumbTravel);
    const plat::Color c = on ? kThumbOn : kThumbOff;
    if (auto t = std::dynamic_pointer_cast<plat::Text>(g->field(on ? "txt_on" : "txt_off"))) t->fill = look::kCream;
    if (auto t = std::dynamic_pointer_cast<plat::Text>(g->field(on ? "txt_off" : "txt_on")))
        t->fill = look::kMuted;
    if (!thumb) return;
    if (!animate) {
        thumb->x = x;
        thumb->fill = c;
        return;
    }
    // A quick second touch can arrive while the thumb is still moving; without this the old tween
    // would pull it towards the previous side.
    game.app.tweens().cancelAll(thumb.get());
    plat::TweenProps to;
    to.x = x;
    to.fill = c;
    move(thumb, 0, kMoveMs, plat::ease::outQuad, to);
}

// Unlocks input at the start of the slide, so the controls already react while the panel is moving
// in.
void Options::showOptionsPanel() {
    inputLock = false;
    auto black = part("black");
    auto main = part("main");
    if (black) move(black, 0, kMoveMs, plat::ease::linear, {.alpha = kBlackAlpha});
    if (main) {
        // Starts at 20 + 200 = 220 and rises to 20. The exit goes back to the same offset.
        main->y = kPanelY + kSlide;
        main->alpha = 0;
        move(main, kShowDelayMs, kMoveMs, plat::ease::outQuad, {.y = kPanelY, .alpha = 1});
    }
    track("View", context_ == "pause" ? "Pause Panel" : "Options Panel");
}

bool Options::onSwitchTouch(const std::string& name) {
    if (inputLock || closing_) return true;
    auto g = part("main." + name);
    if (!g) return true;
    // A stored 0 becomes ON and any other value becomes OFF; the state comes from the property,
    // not from the mixer.
    const bool on = g->prop("on", 1) == 0;  // the new state
    setSwitch(name, on, true);
    game.mixer->setVolume(name == "music" ? "music" : "sound", on ? 1 : 0);
    track("Click", name);
    return true;
}

void Options::onHelpTouch() {
    if (inputLock || closing_ || context_ != "title") return;
    game.util->externalLink(game.config.helpUrl);
}

// RESUME and QUIT lock the panel and close it after a short delay; connect logs in or out
// depending on its label. Touches are consumed even when they are ignored.
bool Options::onPanelButtonTouch(const std::string& name) {
    if (inputLock || closing_) return true;
    if (name == "resume" || name == "quit") {
        inputLock = true;
        next_ = name == "quit" ? "reset" : "resume";
        if (name == "quit") track("Click", "quit");
        // The close starts 250 ms after the touch and the next step follows 300 ms after that, so
        // the run resumes or the recap opens about 550 ms after the touch.
        laterFromNow(kButtonCloseDelayMs, [this] { hideOptionsPanel(); });
        return true;
    }
    if (name != "connect") return true;
    auto& social = *game.social;
    const bool ready = social.isReady();
    auto label = std::dynamic_pointer_cast<plat::Text>(part("main.connect.txt_value"));
    // The label text is the state here: setConnected is what switches it between LOG IN and LOG
    // OUT, so changing the wording in one place means changing it in the other.
    if (label && label->text() == "LOG OUT") {
        // Without a plugin there is nobody to report the logout: keep the panel usable.
        if (!ready) return true;
        // The lock and the timeout are in place before logout is called, so a report that arrives
        // during the call can already release both.
        inputLock = true;
        logoutTimer_ = later(kLogoutTimeoutMs, [this] {
            logoutTimer_.reset();
            if (closing_) return;
            game.log("options: the social network did not report the logout; the panel takes input again");
            inputLock = false;
        });
        social.logout(whileBuilt([this](const std::string& type, const std::string& phase) {
            if (type == "session") onSocialSessionEvent(phase);
        }));
        return true;
    }
    connectSocial();
    inputLock = false;
    track("Click", "connect");
    return true;
}

// Without a token it asks for a plain login with an empty list. With a token lacking the publish
// permission it asks for that one alone, and with a token that has it there is nothing to request.
void Options::connectSocial() {
    auto& social = *game.social;
    if (!social.isReady()) return;
    const auto granted = social.accessToken();
    std::vector<std::string> ask;
    if (granted) {
        if (std::find(granted->begin(), granted->end(), kPublish) != granted->end()) return;
        ask.push_back(kPublish);
    }
    social.login(whileBuilt([this](const std::string& type, const std::string& phase) {
                     if (type == "session") onSocialSessionEvent(phase);
                 }),
                 ask);
}

// Handles "login" and "logout"; other phases leave the panel as it is. A logout also cancels the
// timeout, which would otherwise fire later and unlock input a second time.
void Options::onSocialSessionEvent(const std::string& phase) {
    // A report for a panel that is closing changes nothing on screen (one for an
    // earlier build never gets here).
    if (closing_ || !isBuilt()) return;
    if (phase == "login") {
        setConnected(true);
        laterFromNow(kLoginCardDelayMs, [this] {
            game.tutorials->buildModule("facebook");
        });
    } else if (phase == "logout") {
        setConnected(false);
        releaseLogoutWait();
        inputLock = false;
    }
}

// Can be called with no wait pending. It leaves inputLock alone, so each caller decides whether
// the panel takes input.
void Options::releaseLogoutWait() {
    if (logoutTimer_) game.app.timers().cancel(*logoutTimer_);
    logoutTimer_.reset();
}

void Options::setConnected(bool connected) {
    auto connect = std::dynamic_pointer_cast<plat::Group>(part("main.connect"));
    if (!connect) return;
    if (auto cash = connect->field("cash")) cash->alpha = connected ? 0 : 1;
    auto label = std::dynamic_pointer_cast<plat::Text>(connect->field("txt_value"));
    if (label) {
        game.util->updateText(label, connected ? "LOG OUT" : "LOG IN");
        // Centred on the button without the cash icon, left of it with the icon.
        label->x = connected ? 24 : 4;
        label->setProp("startX", label->x);
    }
    if (connected) stopCTAPulse();
    else pulseCTA();
}

// Plays the first beat directly, since the timer's first tick only comes after 2 * 600 = 1200 ms.
// Stopping any earlier pulse first keeps two timers from running on one button.
void Options::pulseCTA() {
    if (!part("main.connect")) return;
    stopCTAPulse();
    pulseBeat();
    // Each beat starts on the timer's tick, so the beats keep the timer's pace.
    pulseTimer_ = repeat(2 * kPulseMs, 0, [this](const plat::TimerEvent&) { pulseBeat(); });
}

void Options::pulseBeat() {
    auto n = part("main.connect");
    if (!n || n->removedFromTree()) return;
    move(n, 0, kPulseMs, plat::ease::inOutQuad, {.xScale = 1.15f, .yScale = 1.15f});
    // The shrink is delayed by the length of the growth, so one beat is 600 ms up to 1.15 and 600
    // ms back to 1.
    move(n, kPulseMs, kPulseMs, plat::ease::inOutQuad, {.xScale = 1, .yScale = 1});
}

void Options::stopCTAPulse() {
    if (pulseTimer_) game.app.timers().cancel(*pulseTimer_);
    pulseTimer_.reset();
    auto connect = part("main.connect");
    if (!connect) return;
    game.app.tweens().cancelAll(connect.get());
    // A cancelled tween can leave the button part way through a beat, so its scale is set back by
    // hand.
    connect->xScale = connect->yScale = 1;
}

// Unlike the close button this ignores inputLock, so it also works while a logout is pending or
// RESUME or QUIT is waiting to close. In the latter case it replaces next_, and the delayed close
// finds closing_ set and returns.
void Options::hideMenu(const std::string&) {
    if (!isBuilt() || closing_) return;
    inputLock = true;
    next_ = context_ == "title" ? "title" : "resume";
    hideOptionsPanel();
}

void Options::onPanelCloseTouch() {
    if (inputLock || closing_) return;
    inputLock = true;
    next_ = context_ == "title" ? "title" : "resume";
    hideOptionsPanel();
}

// The one way out for each control. From the call, the panel slides out until 200 ms, the black
// fades from 100 to 300 ms, the next step runs at 300 ms and the root goes at 400 ms.
void Options::hideOptionsPanel() {
    if (closing_ || !isBuilt()) return;
    closing_ = true;
    inputLock = true;
    releaseLogoutWait();
    if (auto main = part("main")) {
        // Ends a slide-in that may still be running, which would otherwise work against the exit
        // on the same y and alpha.
        game.app.tweens().cancelAll(main.get());
        move(main, 0, kMoveMs, plat::ease::inQuad, {.y = kPanelY + kSlide, .alpha = 0});
    }
    if (auto black = part("black")) {
        game.app.tweens().cancelAll(black.get());
        move(black, kShowDelayMs, kMoveMs, plat::ease::linear, {.alpha = 0});
    }
    // Copied into the callback, because a new build clears next_.
    const std::string step = next_;
    laterFromNow(kNextStepMs, [this, step] {
        if (step == "reset") {
            // The run stays stopped (its physics and frame are paused), but the
            // recap's entrance needs the app's tweens running again.
            game.app.tweens().resumeAll();
            game.screens.open("recap", kAlias);
        } else if (step == "resume") {
            if (game.links.resumeEngine) game.links.resumeEngine();
            else game.log("options: the run cannot be resumed in this build");
        } else if (auto* title = game.screens.get<Title>()) {
            title->enableInput();
        }
    });
    laterFromNow(kRemoveMs, [this] {
        auto root = grp_main;
        if (!root) return;
        stopCTAPulse();
        root->removeSelf();
        // Give the layer's name back to the screen the panel covered, if it still stands.
        if (game.layer_menus->field("grp_main") == root) {
            // The recap may have opened 100 ms earlier and taken the name, in which case this
            // block is skipped. The remembered screen gets the name back only while it is still a
            // child of the layer; one removed in the meantime would leave a dead root filed.
            if (previousRoot_ && previousRoot_->parent() == game.layer_menus) game.layer_menus->setField("grp_main", previousRoot_);
            else game.layer_menus->clearField("grp_main");
        }
        previousRoot_.reset();
    });
}

void Options::move(const plat::NodePtr& node, double delay, double ms, plat::Easing easing,
                   const plat::TweenProps& to) {
    auto p = plat::timed(ms, delay, easing);
    p.to = to;
    tweenFromNow(node, std::move(p));
}

void Options::track(const std::string& action, const std::string& element) {
    game.tracking->trackEvent({{"section", "Options"}, {"action", action}, {"element", element}});
}
