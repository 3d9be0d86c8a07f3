/*
 * Carries a run through its whole life: roll-in, start, pause, end, revive, teardown and rebuild,
 * plus the warm-up at start-up. startIntro rolls the rider in and leads to startGame; endGame
 * opens the continue screen, after which reviveGame can carry on in the same world or resetGame
 * can replace it through killGame and rebuildGame. Steps are chained by delays made with later(),
 * and lifeGeneration_ ties each to the world it was made for, so killGame must advance it before
 * anything new is scheduled.
 */
#include <algorithm>
#include <cctype>
#include <random>

#include "platform/display/text.h"
#include "platform/render/renderer.h"
#include "src/audio/mixer.h"
#include "src/common/record.h"
#include "src/common/text_utils.h"
#include "src/common/utilities.h"
#include "src/game/engine/engine.h"
#include "src/game/engine/run_numbers.h"
#include "src/game/gui/gui.h"
#include "src/game/vfx/vfx.h"
#include "src/main/game.h"
#include "src/rig/tovan.h"

namespace {

// Together these put the start of the run 3700 ms after startIntro, whether the tween or the timer
// leads there.
constexpr double kRollInDelay = 2700;
constexpr double kRollInTime = 1000;

// The pools the start-up warm-up shows once, in this order.
constexpr const char* kWarmupPools[] = {
    "cash",    "rail01",  "rail02",    "rail03",   "rail04",    "rail05",    "roll",      "bird",
    "birdBlue", "birdRed", "smoke",    "gem",      "p-gem",     "p-roll",    "pink",      "rail-cap",
    "rail-pole", "rail-base", "graff01", "graff02", "graff03",  "cop",       "girl",      "paparazzi",
    "trashcan", "stickup", "missile",  "stars",    "spark",     "truck",     "fire",
};

} // namespace

// --- helpers

plat::TimerId Engine::later(double ms, plat::Callback fn) {
    // The generation is captured now and compared when the timer fires, so a callback from a world
    // since torn down does nothing even if its timer was not cancelled.
    const unsigned gen = lifeGeneration_;
    const plat::TimerId id = g_.app.timers().performWithDelay(ms, [this, gen, fn = std::move(fn)](const plat::TimerEvent& e) {
        // Drops the fired timer's id first, so lifeTimers_ holds only timers still to come,
        // including ones that fn itself adds.
        std::erase(lifeTimers_, e.id);
        if (gen == lifeGeneration_) fn();
    });
    lifeTimers_.push_back(id);
    return id;
}

void Engine::cancelLifecycleTimers() {
    for (auto id : lifeTimers_) g_.app.timers().cancel(id);
    lifeTimers_.clear();
    for (auto id : warmupTimers_) g_.app.timers().cancel(id);
    warmupTimers_.clear();
}

plat::GroupPtr Engine::black() const {
    // Null without the modal layer or its black group; callers test for it.
    return g_.layer_modal ? g_.layer_modal->fieldAs<plat::Group>("black") : nullptr;
}

void Engine::fadeBlack(float alpha, double time, double delay, plat::Easing easing, bool overPause) {
    auto b = black();
    if (!b) return;
    // Only one fade may own the black group. An older one left running would keep pulling its
    // alpha towards another target.
    g_.app.tweens().cancelAll(b.get());
    auto p = plat::timed(time, delay, easing);
    p.to.alpha = alpha;
    // Lets the fade run while all other tweens are paused, which pauseEngine needs for its own
    // dimming.
    p.ignoresPause = overPause;
    g_.app.tweens().to(b, std::move(p));
}

// --- intro

void Engine::startIntro(const std::string& /*origin*/) {
    // The rider's body is read below for the roll-in's end point, so a world without it cannot
    // start a run.
    if (!game_ || !rider_.body) {
        g_.log("engine: no world to start a run in");
        return;
    }
    auto& util = *g_.util;
    // 1. The shop borrowed the rider: take him back and rebuild his vehicle.
    if (g_.spineArt && g_.spineArt->isParked()) {
        // Has to come before rider_.art is read below, so that the roll-in moves the art the rider
        // has after this call.
        addCharacter();
        supersBuildVehicle();
    }
    // 2.
    g_.screens.hideMenu("billboard");
    g_.achievements->clearDisplay();
    // 3.
    if (g_.mixer) {
        g_.mixer->stopMusic();
        g_.mixer->loadMusic("Slashin Krewz Loop");
        g_.mixer->playMusic();
    }
    // 4. The roll-in.
    const float bx = rider_.body->x(), by = rider_.body->y();
    if (auto art = rider_.art) {
        g_.app.tweens().cancelAll(art.get());
        // The art starts 500 units left of the body and slides to it while the body stays put.
        // With the body at x 300 it goes from -200 to 300.
        art->x = bx - 500;
        art->y = by + 50;
        auto p = plat::timed(kRollInTime, kRollInDelay, plat::ease::linear);
        p.to.x = bx;
        const unsigned gen = lifeGeneration_;
        p.onComplete = [this, gen] {
            // The tween is not one of the lifecycle timers, so it needs its own generation test to
            // keep from starting a run in a newer world.
            if (gen == lifeGeneration_) startGame();
        };
        g_.app.tweens().to(art, std::move(p));
    } else {
        // Without art there is no tween to wait for, so a timer of the same total length starts
        // the run.
        later(kRollInDelay + kRollInTime, [this] { startGame(); });
    }
    // 5.
    static constexpr const char* kVoices[] = {"krewzup", "krewzo", "letsrideout"};
    if (g_.mixer) g_.mixer->playVO(kVoices[std::uniform_int_distribution<int>(0, 2)(g_.rng)]);
    // 6.
    if (g_.spineArt && rider_.art == g_.spineArt->group()) {
        auto& rig = *g_.spineArt;
        rig.stopAnimation();
        rider_.animation.clear();
        rigPlay("run");
        const auto& ud = g_.userdata;
        (void)rig.setupBoardGraphics(rec::getString(ud, "board", ""));
        (void)rig.setupTorsoGraphics(rec::getString(ud, "shirt", ""));
        (void)rig.setupLegsGraphics(rec::getString(ud, "pants", ""));
        (void)rig.setupPersonageAppearance(rec::getString(ud, "skater", ""));
    } else {
        rigPlay("run");
    }
    // Falls at 2900 ms, 200 ms into the slide; the plain "ride" below follows at 3750 ms, just
    // after startGame at 3700.
    later(kRollInDelay + 200, [this] { rigPlay("run_ride"); });
    later(kRollInDelay + 1050, [this] { rigPlay("ride"); });
    // 7-8.
    buildGoalBanner();
    auto banner = g_.layer_stage->fieldAs<plat::Group>("achPrompt");
    if (firstIntro_) {
        spinLogo();
        firstIntro_ = false;
    } else if (banner) {
        auto& tw = g_.app.tweens();
        if (auto bg = banner->field("bg")) {
            // The banner opens in steps: the background from 300 to 500 ms, the badge to 700, the
            // text to 900. It leaves from 3400 to 3800 ms, as the rider finishes rolling in.
            auto p = plat::timed(200, 300, plat::ease::linear);
            p.to.xScale = 1;
            tw.to(bg, std::move(p));
        }
        if (auto info = banner->fieldAs<plat::Group>("info")) {
            if (auto badge = info->field("badge")) {
                auto p = plat::timed(200, 500, plat::ease::linear);
                p.to.xScale = p.to.yScale = 0.55f;
                p.to.rotation = 0;
                tw.to(badge, std::move(p));
            }
            if (auto txt = info->field("txt_goal")) {
                auto p = plat::timed(200, 700, plat::ease::linear);
                p.to.alpha = 1;
                tw.to(txt, std::move(p));
            }
        }
        auto p = plat::timed(400, 3400, plat::ease::inBack);
        p.to.y = 600;
        p.to.alpha = 0;
        tw.to(banner, std::move(p));
    }
    // 9.
    auto& ud = g_.userdata;
    if (ud.is_object()) {
        auto& tracking = ud["tracking"];
        // A missing or malformed tracking entry is replaced by an empty object so that the keys
        // below can be written.
        if (!tracking.is_object()) tracking = nlohmann::ordered_json::object();
        tracking["totalRuns"] = rec::raisedCount(tracking, "totalRuns");
        tracking["timeAtStart"] = g_.platform.clock().epochSeconds();
        tracking["superModesInRun"] = 0;
    }
    g_.viewResultsPopup = false;
    (void)util;
}

// Both tweens are queued at once on the same logo. It makes three turns while growing to full size
// by 800 ms, holds, then makes three more from 1600 to 2400 ms as it shrinks away.
void Engine::spinLogo() {
    auto logo = g_.layer_stage->field("logo");
    if (!logo) return;
    auto& tw = g_.app.tweens();
    auto in = plat::timed(800, 0, plat::ease::outQuad);
    in.to.rotation = -1080;
    in.to.xScale = in.to.yScale = 1;
    tw.to(logo, std::move(in));
    auto out = plat::timed(800, 1600, plat::ease::inBack);
    out.to.rotation = -2160;
    // Shrinks to almost nothing instead of exactly zero.
    out.to.xScale = out.to.yScale = 0.0001f;
    tw.to(logo, std::move(out));
}

// Builds the banner in its closed state: background and badge nearly flat, text transparent.
// startIntro then animates these parts by their field names "bg", "info", "badge" and "txt_goal",
// so the names must match.
void Engine::buildGoalBanner() {
    const auto open = g_.achievements->getClosestAchievements();
    std::string goal;
    // Avoids showing the same goal twice running. With A and B open and A shown last, B is chosen,
    // and A the time after; with only A open, the goal stays empty and no banner is built.
    if (!open.empty()) goal = open[0] != lastGoalId_ ? open[0] : open.size() > 1 ? open[1] : std::string();
    if (goal.empty()) return;
    // The goal counts as shown even when a banner still up keeps this one from being built.
    lastGoalId_ = goal;
    if (g_.layer_stage->field("achPrompt")) return;
    // A goal without its record in the table gets no banner.
    const nlohmann::ordered_json* record = nullptr;
    if (g_.achData.is_array())
        for (const auto& r : g_.achData)
            if (r.is_object() && rec::getString(r, "id", "") == goal) record = &r;
    if (!record) {
        g_.log("engine: no achievement record \"" + goal + "\"; no goal banner");
        return;
    }
    const std::string type = util::lower(rec::getString(*record, "type", ""));
    // What is left is the limit minus the player's count for that type, which is 0 when no stat is
    // stored: a limit of 50 with 38 birds leaves 12.
    const int64_t left = rec::getInt(*record, "limit", 0) - rec::getIntAt(g_.userdata, {"stats", type}, 0);
    const std::string n = g_.util->formatEndScoring(left);
    std::string text;
    if (type == "bird") text = n + " birds left to grind!";
    else if (type == "rail") text = n + " rails left to grind!";
    else if (type == "trick") text = n + " tricks left to land!";
    else if (type == "distance" || type == "special") text = n + " feet left to travel!";
    else if (type == "cash") text = "$" + n + " left to collect!";
    else {
        g_.log("engine: achievement \"" + goal + "\" has an unknown type; no goal banner");
        return;
    }

    auto& util = *g_.util;
    auto banner = util.addGroup(g_.layer_stage, "achPrompt");
    auto bg = util.addFill(banner, "bg", 0, 0, 0, 1, 0, 0, 1400, 140);
    bg->alpha = 0.8f;
    bg->anchorX = 0;
    bg->x = -700;
    bg->xScale = 0.0001f;
    auto info = util.addGroup(banner, "info");
    plat::GroupPtr badge = g_.achievements->buildBadge(*record);
    // A goal without a badge still gets its text; startIntro skips the missing field.
    if (badge) {
        badge->name = badge->id = "badge";
        info->insert(badge);
        info->setField("badge", badge);
        badge->xScale = badge->yScale = 0.0001f;
        badge->rotation = -360;
    }
    auto txt = util.addText(util::upper(text), info, "txt_goal", "oswald", 180, 0, 54, 1, 1, 1);
    txt->anchorX = 0;
    txt->x = 180;
    txt->alpha = 0;
    info->x = -info->width() / 2 + 220;
}

// --- start

void Engine::startGame() {
    // The intro's delay may outlast the world, so it is tested again here.
    if (!game_) return;
    birdInterval_ = 6500;
    level_ = 1;
    shufflePedestrians();
    g_.didSendScore = false;
    // Sets up the speeds and level order that the frame listener relies on, so it comes before the
    // timers and the HUD are started.
    beginRun();  // speeds, level order, combo, tint, jump speed, tricks, listeners, physics
    g_.multiplier->startMutliTimer();
    if (g_.spineArt && rider_.art == g_.spineArt->group()) g_.spineArt->startRendering();
    startBirdTimer();
    fadeBlack(0, 100, 0, plat::ease::outQuad);
    if (g_.gui) g_.gui->showGUI();
    g_.platform.physics().start();
    runPaused = false;
}

// --- pause

void Engine::setRunSpritesPlaying(bool playing) {
    // Pausing notes exactly which sprites it stopped, and resuming starts only those, so a sprite
    // that was already still stays still. Pausing reads game_, so it needs a world.
    if (!playing) {
        pausedSprites_.clear();
        auto pauseOne = [this](const plat::NodePtr& n) {
            if (!n || n->kind() != plat::NodeKind::Sprite) return;
            auto s = std::static_pointer_cast<plat::Sprite>(n);
            if (!s->playing) return;
            s->pause();
            // Held weakly: a sprite destroyed during the pause is skipped on resume and not kept
            // alive by this list.
            pausedSprites_.push_back(s);
        };
        for (const char* name : {"obstacle", "powerups"})
            if (auto grp = game_->fieldAs<plat::Group>(name))
                for (const auto& n : grp->children()) pauseOne(n);
        pauseOne(rider_.spark);
        pauseOne(rider_.explosion);
        return;
    }
    // Each picks up where it stopped.
    const double now = g_.app.now();
    for (auto& w : pausedSprites_)
        if (auto s = w.lock()) {
            const size_t frameAt = s->current;
            // The start time is set back by the frames already shown: at frame 5 with 40 ms a
            // frame, playback counts as begun 200 ms ago.
            s->play(now - static_cast<double>(frameAt) * s->frameMs);
            s->setFrame(frameAt);
        }
    pausedSprites_.clear();
}

void Engine::pauseEngine() {
    // A second pause must not get through: it would clear the list of paused sprites and find none
    // playing to put back.
    if (!game_ || runPaused) return;
    runPaused = true;
    // The flag is set only when the timer really was paused, so resumeEngine leaves a timer alone
    // that this call did not stop.
    if (birdTimer_ && g_.app.timers().pause(*birdTimer_)) birdTimerPaused_ = true;
    g_.app.tweens().pauseAll();
    if (g_.spineArt) g_.spineArt->stopRendering();
    setRunSpritesPlaying(false);
    if (g_.gui) g_.gui->toggleSprites("pause");
    g_.platform.physics().pause();
    fadeBlack(0.7f, 200, 0, plat::ease::outQuad, true);  // the pause stands every other tween
}

// Undoes pauseEngine and does nothing unless a pause is in force. The fade comes after resumeAll
// and replaces any dimming tween still on the black group.
void Engine::resumeEngine() {
    if (!game_ || !runPaused) return;
    if (birdTimer_ && birdTimerPaused_) g_.app.timers().resume(*birdTimer_);
    birdTimerPaused_ = false;
    g_.app.tweens().resumeAll();
    if (g_.spineArt && rider_.art == g_.spineArt->group()) g_.spineArt->startRendering();
    setRunSpritesPlaying(true);
    if (g_.gui) {
        g_.gui->toggleSprites("resume");
        g_.gui->showPause();
    }
    fadeBlack(0, 200, 0, plat::ease::inQuad);
    g_.platform.physics().start();
    runPaused = false;
}

// --- end, revive

void Engine::endGame() {
    // Stops the frame steps at once, while the world stays in place for the continue screen and a
    // possible revive.
    removeRunFrameListener();
    fadeBlack(0, 200, 2000, plat::ease::linear);
    // Opens the screen as the fade ends, since 2000 ms of delay and 200 ms of fading make 2200.
    later(2200, [this] {
        g_.screens.open("continue", "engine");
    });
}

void Engine::resurrectPlayer() {
    if (!game_) return;
    fadeBlack(0, 200, 0, plat::ease::linear);
    // The fade takes 200 ms, so the rider comes back 300 ms after the black has cleared.
    later(500, [this] { reviveGame(); });
}

// Puts the rider back into the same world: the speeds, level order and segment count are not
// reset, as beginRun is not called.
void Engine::reviveGame() {
    if (!game_ || !rider_.body) return;
    auto& r = rider_;
    r.isDead = r.isStill = r.isDone = false;
    r.canJump = true;
    r.curJump = 0;
    r.lastVY = 0;
    // Health returns as 1, so the next hit outside a flight is another knockout.
    r.health = 1;
    r.hasSpeed = r.hasMagnet = false;
    // endGame removed the frame listener, so the run would stand still without this.
    registerRunListeners();
    startBirdTimer();
    if (g_.spineArt) g_.spineArt->toggleBoard(true);
    rigPlay("ride");
    if (g_.vfx) g_.vfx->flashGameScreen();
    if (g_.gui) g_.gui->showPause();
    // Empties the field so that the rider does not return among the obstacles that were there when
    // he fell.
    clearObstacles();
    clearPowerups();
}

// --- reset, teardown, rebuild

void Engine::resetGame(const std::string& mode) {
    // Just two modes are known, "title" and the empty one for another run; anything else leaves
    // the world untouched.
    if (mode != "title" && !mode.empty()) return;
    resetMode_ = mode;
    killGame();
    // Must follow killGame, which cancels every lifecycle timer and advances the generation. For
    // another run, 4000 ms here plus 2000 in rebuildGame put the next intro 6000 ms after the
    // reset.
    later(mode == "title" ? 10 : 4000, [this] { rebuildGame(); });
}

// Tears the run down from the outside in: timers and listeners go first, so that nothing calls
// into the world while it is taken apart, and destroyWorld comes last.
void Engine::killGame() {
    ++lifeGeneration_;
    cancelLifecycleTimers();
    if (g_.layer_stage)
        if (auto banner = g_.layer_stage->field("achPrompt")) {
            banner->removeSelf();
            // The field is cleared as well as the node removed, because buildGoalBanner builds
            // nothing while "achPrompt" is still set.
            g_.layer_stage->clearField("achPrompt");
        }
    releaseSequences();
    removeRunListeners();
    cancelBirdTimer();
    cancelWaveTimers();
    pausedSprites_.clear();
    if (rider_.art) g_.app.tweens().cancelAll(rider_.art.get());
    // Needs rider_.art as it was, so the reset below must come after it; with the pointer gone the
    // comparison would fail and the rig would not be parked.
    if (g_.spineArt && rider_.art == g_.spineArt->group()) g_.spineArt->park();
    rider_.art.reset();
    if (g_.gui) g_.gui->killModule();
    destroyWorld();
}

// Builds the new world, then follows resetMode_: to the title screen after 1600 ms, or straight
// into the next intro after 2000 ms.
void Engine::rebuildGame() {
    runPaused = false;
    buildModule();
    g_.screens.worldRebuilt();
    if (g_.gui) g_.gui->buildModule();
    // A screen still covers the new world, and under it the run's pictures were
    // let go: they decode on workers now, so the first frames it shows in wait for none.
    if (auto* renderer = g_.platform.renderer())
        for (const auto& layer : {g_.layer_bg, g_.layer_stage, g_.layer_gui})
            if (layer) renderer->bringBack(*layer);
    if (resetMode_ == "title") {
        if (auto b = black()) {
            g_.app.tweens().cancelAll(b.get());
            // Set directly, as the tween that was running has just been cancelled and no new fade
            // follows on this path.
            b->alpha = 0;
        }
        later(300, [this] {
            g_.screens.hideMenu("recap");
        });
        later(1600, [this] {
            g_.screens.open("title", "engine");
        });
    } else {
        g_.screens.killModule("recap");
        fadeBlack(0, 100, 100, plat::ease::linear);
        later(2000, [this] { startIntro("rebuild"); });
    }
    g_.platform.physics().start();
}

void Engine::hidePlayer() {
    if (game_ && rider_.art) rider_.art->alpha = 0;
}

// --- start-up warm-up

void Engine::scrollSceneLoad() {
    // Shows one object from each listed pool behind full black for 500 ms, then gives them back.
    // After that, ten steps of 1000 move the world from x 0 to -10000, which resetSceneLoad
    // undoes.
    if (!game_) return;
    std::vector<plat::NodePtr> shown;
    for (const char* id : kWarmupPools) {
        auto obj = getImageCache(id);
        // A pool with nothing to give is passed over, so only objects really taken are returned
        // later.
        if (!obj) continue;
        obj->visible = true;
        putInWorld(obj, game_, 500, run::kParked);
        if (obj->kind() == plat::NodeKind::Sprite) static_cast<plat::Sprite&>(*obj).play(g_.app.now());
        shown.push_back(obj);
    }
    if (auto b = black()) b->alpha = 1;
    later(500, [this, shown] {
        for (const auto& obj : shown) {
            // Moved off to the parking position and stopped before going back, so the pool does
            // not receive a playing sprite.
            obj->x = run::kParked;
            if (obj->kind() == plat::NodeKind::Sprite) static_cast<plat::Sprite&>(*obj).pause();
            returnToCache(obj);
        }
        if (auto b = black()) b->alpha = 1;
    });
    const unsigned gen = lifeGeneration_;
    auto& timers = g_.app.timers();
    for (int i = 0; i < 10; ++i)
        warmupTimers_.push_back(timers.performWithDelay(500 + 10.0 * i, [this, gen](const plat::TimerEvent&) {
            if (gen == lifeGeneration_ && game_) game_->x -= 1000;
        }));
}

void Engine::resetSceneLoad() {
    // The steps still pending go first, or one of them would shift the world again after x is set
    // to 0.
    for (auto id : warmupTimers_) g_.app.timers().cancel(id);
    warmupTimers_.clear();
    if (!game_) return;
    game_->x = 0;
    // Runs once the world is back at 0, so the scene is brought in line with that position.
    scrollScene();
}
