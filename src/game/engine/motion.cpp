/*
 * Moves a run forward frame by frame and turns touches, landings and grinds into rider movement.
 * onRunFrame sets the rider's velocity from its state, moves the pictures to the body, then walks
 * pickups and obstacles, places new segments and runs the magnet and the special timer. Touches
 * act between frames on the shared rider_ state, above all its grind pointer, which startGrind
 * sets and playerJump and leaveGrind clear. Y grows downward, so a negative vertical velocity
 * means rising.
 */
#include <algorithm>
#include <cmath>
#include <random>

#include "src/game/engine/engine.h"
#include "src/game/engine/run_numbers.h"
#include "src/game/vfx/vfx.h"
#include "src/main/game.h"

namespace {

bool isBird(const plat::Node& n) { return n.id.find("bird") != std::string::npos; }
bool isRail(const plat::Node& n) { return n.id.find("rail") != std::string::npos; }

// Height of an angled rail's grind line at dx from its centre.
float slopeOffset(float angle, float dx) {
    // Only these four exact angles slope; other values count as flat. At 22 with dx 100 the line
    // lies 50 lower, since y grows downward.
    if (angle == 45) return dx;
    if (angle == 22) return 0.5f * dx;
    if (angle == -45) return -dx;
    if (angle == -22) return -0.5f * dx;
    return 0;
}

// Must stay the derivative of slopeOffset, or a grinding rider would drift off the line between
// frames.
float slopeOf(float angle) {
    if (angle == 45) return 1;
    if (angle == 22) return 0.5f;
    if (angle == -45) return -1;
    if (angle == -22) return -0.5f;
    return 0;
}

constexpr float kFeet = run::kRiderRadius;
constexpr float kOffScreen = -1000;

} // namespace

void Engine::onRunFrame(const plat::FrameEvent&) {
    if (runPaused || !game_ || !rider_.body) return;
    auto& r = rider_;
    auto& body = *r.body;
    ++frameTick_;
    float vy = 0;
    {
        float vx = 0;  // the run keeps its own (Rider::speedX)
        body.getVelocity(vx, vy);
    }

    // The branches are ranked: a drone boost overrides grinding, and grinding overrides both death
    // and plain running.
    if (r.droneBoost) {
        r.setVelocity(runSpeed, static_cast<float>(-0.55 * jumpSpeed));
    } else if (r.grind) {
        moveGrinding();
    } else if (r.isDead) {
        // A dead rider still in the air just falls; the roll starts once isDown is set. It loses
        // 10 of speed per pass and halts below 100: from speedX 105, rolled is 95, so the body
        // stops and isDone is set. The next frame plays the end animation and sets isStill, and
        // the one after calls endGame.
        if (r.isDown) {
            if (r.isDone && r.isStill) {
                r.setVelocity(0, 0);
                endGame();
            } else if (r.isDone) {
                rigPlay("death_roll_end");
                r.isStill = true;
            } else {
                const double rolled = std::max(0.0, r.speedX - 10);
                r.isDone = rolled < 100;
                r.setVelocity(r.isDone ? 0 : rolled, vy);
            }
        }
    } else {
        r.setVelocity(runSpeed, vy);
    }

    // Fires at the top of a jump, when the velocity has turned from rising to falling since the
    // last frame; this is why lastVY is stored at the end.
    if (vy >= 0 && r.lastVY < 0 && !r.isDead && !r.wasHit) rigPlay("mid_air");

    const float bx = body.x(), by = body.y();
    if (r.spark) {
        if (r.grind) {
            r.spark->visible = true;
            if (!r.spark->playing) r.spark->play(g_.app.now());
            r.spark->x = bx - 8 + r.grindOffset;
            r.spark->y = by + 50;
        } else if (r.spark->visible || r.spark->playing) {
            r.spark->visible = false;
            r.spark->pause();
        }
    }
    if (r.art) {
        r.art->x = bx;
        r.art->y = by + 50;
    }
    if (r.vehicle && r.vehicle->visible && r.vehicle->alpha >= 1) {
        r.vehicle->x = bx + 30;
        r.vehicle->y = by - 56;
    }

    runPickups();
    runObstacles();

    // Places at most one segment per frame. With segmentCount_ at 3, reaching x 6000 raises it to
    // 4 and places the next sequence.
    if (bx >= 2000.f * static_cast<float>(segmentCount_)) {
        ++segmentCount_;
        placeSequence();
    }

    if (r.hasMagnet) runMagnet();

    if (r.specialTick > 0) {
        --r.specialTick;
        guiUpdateSpecial(static_cast<double>(r.specialTick) / std::max(1, tuning_.SPECIAL_TIME));
        if (r.specialTick == 0) endSpecialMode();
    }

    scrollScene();
    r.lastVY = vy;
}

// Recomputes the height from the object on every grinding frame, since play objects are sensors
// and cannot hold the rider up. obj refers to rider_.grind itself, so nothing in here may reset
// it.
void Engine::moveGrinding() {
    auto& r = rider_;
    auto& body = *r.body;
    const auto& obj = r.grind;
    const engine::Pooled* p = pooled(obj.get());
    const float dx = body.x() - obj->x;
    if (p && p->f.angle && isRail(*obj)) {
        const float line = obj->y - 10 + (*p->f.angle == 45 ? dx - 2 : slopeOffset(*p->f.angle, dx));
        body.setPosition(body.x(), line - kFeet - 12);
        r.setVelocity(runSpeed, static_cast<float>(runSpeed) * slopeOf(*p->f.angle));
    } else if (p && p->f.railHeight) {
        r.setVelocity(runSpeed, 0);
        body.setPosition(body.x(), obj->y - kFeet - *p->f.railHeight + 6);
    } else {
        r.setVelocity(runSpeed, 0);
        body.setPosition(body.x(), obj->y - 70);
    }
}

void Engine::runPickups() {
    auto group = game_->fieldAs<plat::Group>("powerups");
    if (!group) return;
    // returnToCache moves the object into its pool group, so the walk runs backwards and checks
    // the index again.
    for (size_t i = group->numChildren(); i-- > 0;) {
        if (i >= group->numChildren()) continue;
        const plat::NodePtr obj = group->children()[i];
        engine::Pooled* p = pooled(obj.get());
        if (p && p->f.speed) {
            if (p->body) p->body->setVelocity(*p->f.speed, 0);
            if (obj->id == "roll") vfxAddImageTrail(obj, 10, "p-roll");
            else if (obj->id == "gem") vfxAddImageTrail(obj, 10, "p-gem");
        }
        // Adding the scroll of game_ gives the place on screen: x 3900 with game_ at -5000 is
        // -1100, past the limit, so the object goes back.
        if (obj->x + game_->x < kOffScreen) {
            if (obj->kind() == plat::NodeKind::Sprite) static_cast<plat::Sprite&>(*obj).pause();
            if (g_.vfx) g_.vfx->cancelTrans(obj);  // its float ends with it
            returnToCache(obj);
        }
    }
}

void Engine::runObstacles() {
    auto group = game_->fieldAs<plat::Group>("obstacle");
    if (!group) return;
    // Children placed while walking (a dropped bomb) wait for the next frame.
    const size_t count = group->numChildren();
    for (size_t i = 0; i < count && i < group->numChildren(); ++i) {
        const plat::NodePtr obj = group->children()[i];
        engine::Pooled* p = pooled(obj.get());
        if (!p) continue;
        auto& f = p->f;
        if (f.speed && !f.missileTick) {
            if (p->body) p->body->setVelocity(-*f.speed, 0);
            if (obj->id == "missile") vfxAddTrail(obj, 10, "missile");
        }
        // While missileTick counts down, the missile drifts left at its set speed and gravity
        // keeps shaping its fall. At zero the speed becomes 900, and from the next frame the speed
        // branch above takes over with no vertical motion.
        if (f.missileTick) {
            if (--*f.missileTick <= 0) {
                f.missileTick.reset();
                f.speed = 900;
                if (p->body) p->body->setGravityScale(0);  // from here on it flies level
            } else if (p->body) {
                float cvx = 0, cvy = 0;
                p->body->getVelocity(cvx, cvy);
                p->body->setVelocity(-f.speed.value_or(0), cvy);
            }
        }
        if (f.holdTick) {
            if (--*f.holdTick <= 0) {
                f.holdTick.reset();
                releaseBird(obj);
            }
        }
        if (f.dropTick) {
            if (--*f.dropTick <= 0) {
                f.dropTick.reset();
                dropMissile(obj);
            }
        }
    }
    // Recycling waits for a second pass, since taking children out during the forward walk would
    // shift the rest and skip some.
    for (size_t i = group->numChildren(); i-- > 0;) {
        if (i >= group->numChildren()) continue;
        const plat::NodePtr obj = group->children()[i];
        if (obj->x + game_->x < kOffScreen) returnToCache(obj);
    }
}

void Engine::runMagnet() {
    auto group = game_->fieldAs<plat::Group>("cash");
    if (!group) return;
    const float bx = rider_.body->x(), by = rider_.body->y();
    const float radius = static_cast<float>(tuning_.MAG_RADIUS);
    for (const auto& bill : group->children()) {
        if (!bill->visible) continue;
        const float dx = bx - bill->x, dy = by - bill->y;
        const float d = std::hypot(dx, dy);
        if (d >= radius || d <= 0) continue;
        // The pull grows as the bill gets nearer and is capped at d so it cannot overshoot. With
        // force 20, radius 400, dx 60 and dy 80, d is 100 and the step 15, which moves the bill by
        // 9 and 12.
        const float step = std::min(d, static_cast<float>(tuning_.MAG_FORCE) * (1 - d / radius));
        bill->x += dx / d * step;
        bill->y += dy / d * step;
    }
}

void Engine::onTouch(const plat::TouchEvent& e) {
    if (runPaused || rider_.isDead) return;
    if (rider_.hasDrone) {
        onDroneTouch(e);
        return;
    }
    if (e.phase == plat::TouchPhase::Began) playerJump();
}

void Engine::onDroneTouch(const plat::TouchEvent& e) {
    if (e.phase == plat::TouchPhase::Began) rider_.droneBoost = true;
    else if (e.phase == plat::TouchPhase::Ended || e.phase == plat::TouchPhase::Cancelled) rider_.droneBoost = false;
}

void Engine::playerJump() {
    auto& r = rider_;
    if (!r.canJump || !r.body) return;
    sfxStopLoop();
    // The grind must end here, or the next frame would pin the rider back onto the object.
    r.grind.reset();
    double factor = 1;
    if (r.curJump == 0) {
        rigPlay("jump");
    } else {
        if (!trickList_.empty()) {
            // trickIndex_ counts from 1 and wraps: with three tricks, 3 % 3 + 1 gives 1. An index
            // outside the list restarts at 1.
            if (trickIndex_ < 1 || trickIndex_ > static_cast<int>(trickList_.size())) trickIndex_ = 1;
            rigPlay(trickList_[static_cast<size_t>(trickIndex_ - 1)]);
            trickIndex_ = trickIndex_ % static_cast<int>(trickList_.size()) + 1;
        }
        addToCombo("trick", true);
        achievementsSet("trick", 1);
        factor = 0.8;
    }
    // With jumpSpeed 1000 the first jump leaves at -1000 and the trick jump at -800; after the
    // second, canJump stays off until a landing or a new grind.
    r.setVelocity(r.speedX, static_cast<float>(-jumpSpeed * factor));
    if (++r.curJump >= 2) r.canJump = false;
    r.isDown = false;
    static constexpr const char* kJumps[] = {"jump1", "jump2", "jump3", "jump4", "jump5", "jump6"};
    sfx(kJumps[std::uniform_int_distribution<int>(0, 5)(g_.rng)]);
}

bool Engine::canGrind(const plat::NodePtr& obj) const {
    if (!obj || !rider_.body) return false;
    const engine::Pooled* p = pooled(obj.get());
    const float bx = rider_.body->x(), by = rider_.body->y();
    const float feet = by + kFeet;
    const float dx = bx - obj->x;
    float line = obj->y - (p && p->f.railHeight ? *p->f.railHeight : 10.f);
    const bool angled = p && p->f.angle && isRail(*obj);
    if (angled) line += slopeOffset(*p->f.angle, dx);
    // A positive gap means the feet are above the line. A flat rail at y 500 has its line at 490,
    // so feet at 470 give 20 and pass; feet at 540 give -50 and fail, though a bird's wider range
    // would take them.
    const float gap = line - feet;
    float lo = -40, hi = 40;
    if (isBird(*obj)) lo = -80;
    else if (angled) lo = -60, hi = 60;
    float vx = 0, vy = 0;
    rider_.body->getVelocity(vx, vy);
    bool yes = vy >= -10 && gap > lo && gap < hi;
    // Order matters: lock overrides the height and speed tests, but the two checks after it still
    // refuse the object already being ground and a grind during a special.
    if (p && p->f.lock) yes = true;
    if (rider_.grind == obj) yes = false;
    if (rider_.hasSpecial) yes = false;
    return yes;
}

void Engine::startGrind(const plat::NodePtr& obj) {
    auto& r = rider_;
    r.grind = obj;
    r.canJump = true;
    r.curJump = 0;
    r.grindOffset = 0;
    static constexpr const char* kGrinds[] = {"grind_fs", "grind_bs", "grind_side"};
    rigPlay(kGrinds[std::uniform_int_distribution<int>(0, 2)(g_.rng)]);
    sfxLoop("grindLoop");
}

void Engine::leaveGrind(const plat::NodePtr& obj) {
    auto& r = rider_;
    // Losing contact with an earlier object must not cancel the grind on a newer one. Callers must
    // not pass rider_.grind itself as obj, because the reset would empty it before smash.
    if (!obj || r.grind != obj) return;
    if (isRail(*obj)) {
        const engine::Pooled* p = pooled(obj.get());
        if (p && p->f.angle) r.curJump = 1;  // off a slope only the trick is left
        r.grind.reset();
        sfxStopLoop();
    } else if (isBird(*obj)) {
        r.grind.reset();
        smash(obj);
    } else {
        r.grind.reset();
    }
}

// Gives both jumps back, tallies the combo and sets isDown, which lets a dead rider's roll begin
// in onRunFrame.
void Engine::landPlayer(float vy) {
    auto& r = rider_;
    r.wasHit = false;
    r.canJump = true;
    r.curJump = 0;
    rigPlay(vy > 1000 ? "landing_hard" : "landing_soft");
    r.isDown = true;
    endCombo();
    sfx(std::uniform_int_distribution<int>(0, 1)(g_.rng) == 0 ? "land1" : "land2");
}

void Engine::addToCombo(const std::string& entry, bool refreshSign) {
    comboList_.push_back(entry);
    if (refreshSign) guiUpdateCombo();
}

void Engine::endCombo() {
    if (comboList_.empty()) return;
    // Copied before the clear; landing with an empty combo leaves the earlier tally in place.
    lastTally_ = comboList_;
    guiTallyCombo(comboList_);
    comboList_.clear();
}
