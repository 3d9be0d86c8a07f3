/*
 * Turns each contact of the rider's body into its effect in the run: landing, grinding,
 * collecting, smashing or being hurt. onPlayerCollision picks a branch by the collider's id, and
 * contacts that hurt go on to hitPlayer, which ends the flight, takes a health point or hands over
 * to knockOut. The rider record carries the outcome from one contact to the next: isDead and
 * wasHit narrow what later contacts may do, while a picture's visible flag marks what is already
 * used up.
 */
#include <algorithm>

#include "src/game/engine/engine.h"
#include "src/game/gui/gui.h"
#include "src/game/vfx/vfx.h"
#include "src/main/game.h"
#include "src/rig/tovan.h"

namespace {

// Matches anywhere in the id, so "rail01" and "rail02" both count as "rail", and "birdBlue" counts
// as "bird".
bool contains(const std::string& id, const char* word) { return id.find(word) != std::string::npos; }
bool isPedestrian(const std::string& id) { return id == "cop" || id == "stickup" || id == "girl"; }

} // namespace

// The body's position is relative to the world group, which scrolls, so the group's offset is
// added: body x 900 in a world at x -700 gives 200.
float Engine::riderScreenX() const { return rider_.body->x() + (game_ ? game_->x : 0.f); }
float Engine::riderScreenY() const { return rider_.body->y() + (game_ ? game_->y : 0.f); }

void Engine::smash(const plat::NodePtr& obj) {
    if (!obj) return;
    obj->visible = false;
    if (g_.vfx) g_.vfx->showExplosion(obj->x, obj->y, 1.7f);
}

void Engine::explodeAtRider() {
    if (g_.vfx && rider_.body) g_.vfx->showExplosion(rider_.body->x() + 10, rider_.body->y() - 10);
}

// Drops the combo without a tally. The list is emptied first so that the HUD is refreshed from the
// empty one.
void Engine::clearComboUnpaid() {
    comboList_.clear();
    guiUpdateCombo();
}

// Each matching branch returns, so one contact has one effect. Rails, birds and trash cans also
// use the phases other than Began, to leave the grind.
void Engine::onPlayerCollision(const plat::Contact& c) {
    auto& r = rider_;
    if (!c.other || !game_) return;
    const plat::NodePtr obj = c.other->node();
    const std::string& id = c.other->id;
    const bool began = c.phase == plat::ContactPhase::Began;

    // A knocked-out rider only lands and still picks up bills; a lost flight
    // ignores everything but the floor and bills until the next landing.
    if (r.isDead && id == "floor") {
        // Set on any phase, so a floor contact that began before the knockout can still mark the
        // rider as down.
        r.isDown = true;
        return;
    }
    if (r.isDead && id != "cash") return;
    if (r.wasHit && id != "floor" && id != "cash") return;

    if (id == "floor") {
        if (began) landPlayer(r.lastVY);
        return;
    }
    // The floor is handled before this test because a landing needs no picture.
    if (!obj) return;
    // Collected and smashed objects are hidden here, not removed, so branches that test this flag
    // ignore a second contact with them.
    const bool shown = obj->visible;

    if (id == "cash") {
        if (began && shown) {
            if (g_.gui) g_.gui->giveCash(riderScreenX(), riderScreenY());
            obj->visible = false;
        }
        return;
    }
    if (contains(id, "rail")) {
        if (began) {
            if (canGrind(obj)) {
                startGrind(obj);
                addToCombo("rail", true);
                achievementsSet("rail", 1);
                const auto rails = std::count(comboList_.begin(), comboList_.end(), "rail");
                static constexpr const char* kCombo[] = {"combo1", "combo2", "combo3", "combo4", "combo5"};
                // The sound climbs with the "rail" entries in the combo: 3 give combo3, and 7 are
                // clamped to combo5. Trash cans add the same entry, so they raise the step too.
                sfx(kCombo[std::clamp<long>(static_cast<long>(rails), 1, 5) - 1]);
            } else if (tuning_.RAIL_DAMAGE) {
                hitPlayer();
            }
        } else {
            leaveGrind(obj);
        }
        return;
    }
    if (contains(id, "bird")) {
        if (began && shown) {
            // Grinding is tried before smashing, so a bird that can be ground is kept even in
            // super mode.
            if (canGrind(obj)) {
                startGrind(obj);
                addToCombo("bird", true);
                sfx("bird2");
                achievementsSet("bird", 1);
            } else if (r.hasSpecial) {
                smash(obj);
            } else {
                hitPlayer();
                sfx("bird2");
            }
        } else if (!began) {
            leaveGrind(obj);
        }
        return;
    }
    if (id == "missile") {
        if (began && shown) {
            obj->visible = false;
            // Super mode gives no cover here: the hit still costs the flight, a health point or
            // the run.
            hitPlayer();
        }
        return;
    }
    if (isPedestrian(id)) {
        if (!began || !shown) return;
        if (r.hasSpecial) {
            smash(obj);
        } else if (TOTAL_DODGE > 0) {
            // A pedestrian costs cash, not health. While dodges remain, one is spent per contact
            // and halfCash is told so by its second argument.
            if (g_.gui) g_.gui->halfCash(r.node, true);
            --TOTAL_DODGE;
        } else if (g_.gui) {
            g_.gui->halfCash(r.node);
        }
        return;
    }
    if (id == "trashcan") {
        if (began && shown) {
            if (canGrind(obj)) {
                startGrind(obj);
                comboList_.emplace_back("rail");  // a can counts, but quietly
            } else if (r.hasSpecial) {
                smash(obj);
            } else {
                hitPlayer();
            }
        } else if (!began) {
            leaveGrind(obj);
        }
        return;
    }
    if (id == "paparazzi") {
        if (began && g_.vfx) g_.vfx->flashGameScreen(150, 2000);
        return;
    }
    if (id == "roll") {
        if (began && shown) {
            obj->visible = false;
            if (g_.gui) g_.gui->increaseSpecial();
            sfx("powerUpCollect");
        }
        return;
    }
    if (id == "gem") {
        if (began && shown) {
            obj->visible = false;
            if (g_.gui) g_.gui->giveDiamond(riderScreenX(), riderScreenY());
            sfx("powerUpCollect");
        }
        return;
    }
    if (id == "shoes") {
        if (began && shown && obj->alpha >= 1) {
            obj->visible = false;
            const engine::Pooled* p = pooled(obj.get());
            // shoeRow is -1 until a shoe is assigned, and shoeSet_ has six rows, so only 0 to 5
            // pass.
            if (p && p->f.shoeRow >= 0 && p->f.shoeRow < static_cast<int>(shoeSet_.size()))
                g_.achievements->checkShoes(shoeSet_[static_cast<size_t>(p->f.shoeRow)]);
            sfx("shoeCollect");
        }
        return;
    }
    // Anything else (the ceiling, trucks, effect particles) does nothing.
}

// One hit has one of three results. With no flight to lose, a rider at health 3 drops to 2, then
// 1, and the third hit knocks him out.
void Engine::hitPlayer() {
    auto& r = rider_;
    if (!r.body || r.isDead) return;
    if (r.hasDrone && r.hasSpecial) {
        // The flight is lost; super mode itself runs on.
        sfxStopLoop();
        r.hasDrone = false;
        r.droneBoost = false;
        r.body->setGravityScale(1);
        clearComboUnpaid();
        explodeAtRider();
        // Makes onPlayerCollision ignore everything but the floor and cash; health is not touched
        // on this path.
        r.wasHit = true;
        rigPlay("death_roll");
        return;
    }
    if (r.health > 1) {
        sfxStopLoop();
        clearComboUnpaid();
        explodeAtRider();
        rigPlay(r.isDown ? "ride" : "death_roll");
        --r.health;
        if (g_.gui) g_.gui->updateHealth(r.health);
        if (g_.vfx) g_.vfx->shakeGameScreen(25);
        return;
    }
    knockOut();
}

void Engine::knockOut() {
    auto& r = rider_;
    sfxStopLoop();
    r.grind.reset();
    r.isDead = true;
    // A knockout in super mode ends it as its countdown would, without the flash,
    // so that neither the death roll nor a revive keeps its speed and look.
    if (r.hasSpecial || r.specialTick > 0) quitSpecialMode(false);
    r.droneBoost = false;
    r.hasMagnet = false;
    r.hasSpeed = false;
    // Cleared only after the test above, which needs the old value to decide whether super mode
    // must be ended.
    r.hasSpecial = false;
    // A body past y 290 counts as down at once, without waiting for a floor contact; at 250 it
    // still has to land.
    if (r.body->y() > 290) r.isDown = true;
    cancelBirdTimer();
    if (g_.spineArt) g_.spineArt->toggleBoard(false);
    rigPlay("death_roll");
    sfx("TovanFall");
    // Only birds that hover or are about to drop are let go; the others fly on as they were.
    if (auto obstacles = getObstacles()) {
        // Walks a copy of the child list, so releasing a bird may change the group without
        // upsetting the loop.
        for (const auto& obj : std::vector<plat::NodePtr>(obstacles->children())) {
            if (obj->id != "birdBlue") continue;
            engine::Pooled* p = pooled(obj.get());
            // Tests whether the ticks are set, not their value, so a tick of 0 still counts.
            if (p && (p->f.holdTick || p->f.dropTick)) releaseBird(obj);
        }
    }
    explodeAtRider();
    clearComboUnpaid();
    if (g_.gui) g_.gui->hidePause();
    if (g_.vfx) g_.vfx->shakeGameScreen(50);
}
