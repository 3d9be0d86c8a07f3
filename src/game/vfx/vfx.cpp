/*
 * Plays short-lived effects: star bursts, explosions, screen flashes and shakes, and smoke, fire
 * and image trails. Particles come from the engine's pools: an effect takes one, puts it into a
 * world group, starts its tweens, and the completing tween gives it back. The world is held
 * weakly, and effects that need one of its groups do nothing once it is gone. The flash and the
 * shake work on the stage layer instead and use no particles.
 */
#include "src/game/vfx/vfx.h"

#include <cmath>
#include <numbers>

#include "src/audio/mixer.h"
#include "src/game/engine/engine.h"
#include "src/main/game.h"

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;

} // namespace

Vfx::Vfx(Game& game) : g_(game) {}

void Vfx::setGroupMain(const plat::GroupPtr& world) { world_ = world; }

// Walks up the parents to the application's root; the root itself counts as in the tree, null does
// not.
bool Vfx::inTree(const plat::Node* n) const {
    if (!n) return false;
    const plat::Node* root = g_.app.root().get();
    for (auto p = n->parent(); p; p = p->parent())
        if (p.get() == root) return true;
    return n == root;
}

// An object rests in its pool when its parent carries the same non-empty id, so changing a
// particle's id changes this answer.
bool Vfx::inPool(const plat::Node& n) {
    auto p = n.parent();
    return p && !n.id.empty() && p->id == n.id;
}

// One hidden or fully transparent ancestor is enough: a child with alpha 1 in a group with alpha 0
// counts as hidden. A visible node without a parent does not.
bool Vfx::hiddenInTree(const plat::Node& n) {
    if (!n.visible || n.alpha <= 0) return true;
    for (auto p = n.parent(); p; p = p->parent())
        if (!p->visible || p->alpha <= 0) return true;
    return false;
}

plat::GroupPtr Vfx::worldGroup(std::string_view name) const {
    auto w = world_.lock();
    return w ? w->fieldAs<plat::Group>(name) : nullptr;
}

float Vfx::uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(g_.rng); }

int Vfx::wholeDegree() { return std::uniform_int_distribution<int>(1, 360)(g_.rng); }

// Gives null when there is no world or the pool has nothing to give. Position and scale keep their
// old values, so each effect has to set them, and it must also arrange the return.
plat::NodePtr Vfx::take(std::string_view poolId) {
    if (!g_.engine || !g_.engine->hasWorld()) return nullptr;
    auto obj = g_.engine->getImageCache(poolId);
    if (!obj) return nullptr;
    // A particle keeps whatever its last effect left on it: start it clean.
    g_.app.tweens().cancelAll(obj.get());
    obj->visible = true;
    obj->alpha = 1;
    obj->rotation = 0;
    obj->fill = {1, 1, 1, 1};
    return obj;
}

void Vfx::giveBack(const plat::NodePtr& obj) {
    if (!obj || !g_.engine) return;
    // Only objects of the current world's pools go back; a particle of a torn-down
    // world (one that flew on a menu while the world was rebuilt) just leaves.
    if (!g_.engine->pooled(obj.get())) {
        obj->removeSelf();
        return;
    }
    // Other tweens on the particle may still be running, such as a star's flight when its fade
    // ends; they must not move it after its return.
    g_.app.tweens().cancelAll(obj.get());
    g_.engine->returnToCache(obj);
}

plat::Callback Vfx::giveBackWhenDone(plat::Node* obj) {
    // The tween holds its target while it completes, so the pointer is live
    // whenever this runs; a bare pointer keeps the closure within the
    // function's own storage, and a trail particle each frame allocates nothing.
    return [this, obj] { giveBack(obj->shared_from_this()); };
}

// Throws stars outwards from a point. The parent must be attached to the display tree, otherwise
// no particle is taken.
void Vfx::explodeStarsNew(float x, float y, const std::string& colour, int count, const plat::GroupPtr& parent) {
    if (!parent || !inTree(parent.get())) return;
    const bool pink = colour == "pink";
    // A negative count becomes 0 and adds nothing.
    count = std::clamp(count, 0, 1000);
    for (int i = 0; i < count; ++i) {
        auto p = take(pink ? "pink" : "stars");
        if (!p) {
            g_.log("stop particles");
            // Ends the whole burst when the pool runs out, so the message is logged once and not
            // for each remaining star.
            return;
        }
        parent->insert(p);
        if (colour == "white") p->fill = {1, 1, 1, 1};
        else if (colour == "yellow") p->fill = {1, 1, uniform(0, 1), 1};
        p->x = x;
        p->y = y;
        p->alpha = 1;
        const float s = uniform(0.25f, 0.75f);
        p->xScale = p->yScale = s;
        p->rotation = uniform(0, 360);
        const float theta = static_cast<float>(wholeDegree()) * kDegToRad;

        auto move = plat::timed(600, 0, plat::ease::outQuad);
        // Small stars fly further: at scale 0.25 the reach is 600 across and 400 up or down, at
        // 0.75 it is 200 and about 133.
        move.to.x = x + std::cos(theta) * 150.f / s;
        move.to.y = y + std::sin(theta) * 100.f / s;
        move.to.rotation = static_cast<float>(wholeDegree());
        g_.app.tweens().to(p, std::move(move));

        // Waits 500 ms and fades for 100, so it ends together with the 600 ms flight.
        auto fade = plat::timed(100, 500, plat::ease::outQuad);
        fade.to.alpha = 0;
        fade.onComplete = giveBackWhenDone(p.get());
        g_.app.tweens().to(p, std::move(fade));
    }
}

// There is one explosion sprite, the player's, so a second explosion moves and restarts it.
// Without that sprite the sound and the stars still play.
void Vfx::showExplosion(float x, float y, std::optional<float> scale) {
    if (!g_.engine || !g_.engine->hasWorld()) return;
    auto& boom = g_.engine->player().explosion;
    if (boom) {
        boom->x = x;
        boom->y = y;
        boom->visible = true;
        boom->alpha = 1;
        const float s = scale ? *scale : static_cast<float>(boom->prop("baseS", 0.8));
        boom->xScale = boom->yScale = s;
        boom->rotation = static_cast<float>(wholeDegree());
        boom->play(g_.app.now());
        if (auto parent = boom->parent()) parent->toFront(boom);
    }
    static constexpr const char* kSounds[] = {"explosion1", "explosion2", "explosion3"};
    const int pick = std::uniform_int_distribution<int>(0, 2)(g_.rng);
    if (g_.mixer) g_.mixer->playSFX(kSounds[pick]);
    explodeStarsNew(x, y, "white", 10, worldGroup("backFX"));
}

void Vfx::flashGameScreen(double delay, double time, const std::string& colour) {
    if (!g_.layer_stage) return;
    auto white = g_.layer_stage->field("white");
    if (!white) return;
    // An earlier flash still fading would otherwise pull the new one down. The layer is opaque at
    // once and stays so during the delay.
    g_.app.tweens().cancelAll(white.get());
    white->fill = colour == "purple" ? plat::Color{1, 0, 1, 1} : plat::Color{1, 1, 1, 1};
    white->alpha = 1;
    auto p = plat::timed(time, delay, plat::ease::inQuad);
    p.to.alpha = 0;
    g_.app.tweens().to(white, std::move(p));
}

// Targets are absolute positions around the screen centre, so a shake that interrupts another
// still ends centred and no drift builds up. All tweens on the stage are cancelled first.
void Vfx::shakeGameScreen(float a) {
    auto stage = g_.layer_stage;
    if (!stage) return;
    if (!std::isfinite(a)) a = 50;
    auto& tw = g_.app.tweens();
    tw.cancelAll(stage.get());
    const float cx = g_.baseWidth / 2, cy = g_.baseHeight / 2;
    struct Step {
        double at, time;
        float to;
        plat::Easing easing;
    };
    // Each step begins when the one before it ends. The sideways moves take 500 ms and the
    // vertical ones 600; both lists must finish on the centre.
    const Step xs[] = {{0, 100, cx + a, plat::ease::inQuad},
                       {100, 100, cx - a, plat::ease::inOutQuad},
                       {200, 100, cx + a, plat::ease::inOutQuad},
                       {300, 100, cx - a, plat::ease::inOutQuad},
                       {400, 100, cx, plat::ease::inQuad}};
    const Step ys[] = {{0, 200, cy - a, plat::ease::inQuad},
                       {200, 200, cy + a, plat::ease::inOutQuad},
                       {400, 200, cy, plat::ease::inQuad}};
    for (const auto& s : xs) {
        auto p = plat::timed(s.time, s.at, s.easing);
        p.to.x = s.to;
        tw.to(stage, std::move(p));
    }
    for (const auto& s : ys) {
        auto p = plat::timed(s.time, s.at, s.easing);
        p.to.y = s.to;
        tw.to(stage, std::move(p));
    }
}

void Vfx::addTrail(const plat::NodePtr& obj, float dy) {
    if (!obj) return;
    // Only a missile is checked for visibility here; other hidden objects still leave a trail.
    if (obj->id == "missile" && !obj->visible) return;
    auto back = worldGroup("backFX");
    auto front = worldGroup("backFXB");
    // When the back group is crowded, the fire in the front group is skipped too.
    if (!back || back->numChildren() > kCrowdLimit) return;
    const float x = obj->x, y = obj->y;
    if (auto smoke = puff(back, "smoke", x, y + dy, 0.3f, 0.5f, 250)) smoke->id = "smoke";
    if (front) puff(front, "fire", x, y, 0.5f, 1, 200);
}

void Vfx::addImageTrail(const plat::NodePtr& obj, float dy, const std::string& poolId) {
    if (!obj || !obj->visible) return;
    auto back = worldGroup("backFX");
    auto w = world_.lock();
    if (!back || !w || back->numChildren() > kCrowdLimit) return;
    // Leaves a ghost on every second frame only, which halves the particles needed.
    if (g_.engine && g_.engine->getFrameTick() % 2 != 0) return;
    // Adds the world's scroll to get the screen position. An object at 2000 in a world at -1500 is
    // at 500 and gets a ghost; with the world at -1100 it is at 900 and gets none.
    const float screenX = obj->x + w->x;
    if (screenX > 783 || screenX < -783) return;
    auto ghost = take(poolId);
    if (!ghost) return;
    back->insert(ghost);
    ghost->x = obj->x;
    ghost->y = obj->y + dy;
    ghost->xScale = obj->xScale;
    ghost->yScale = obj->yScale;
    ghost->alpha = 0.7f;
    ghost->id = poolId;
    auto p = plat::timed(300, 0, plat::ease::linear);
    p.to.alpha = 0;
    // The ghost ends at half scale whatever size the object had.
    p.to.xScale = p.to.yScale = 0.5f;
    p.onComplete = giveBackWhenDone(ghost.get());
    g_.app.tweens().to(ghost, std::move(p));
}

void Vfx::addVehicleTrail(const plat::NodePtr& body, float dy, const std::string& colour, float dx) {
    if (!body) return;
    auto back = worldGroup("backFX");
    auto front = worldGroup("backFXB");
    // For the jetpack, dx 110 and dy 64 put the puff 50 left of and 26 above the body.
    const float x = body->x - 160 + dx, y = body->y - 90 + dy;
    if (back) {
        if (auto smoke = puff(back, "smoke", x, y, 0.7f, 1.9f, 300)) {
            smoke->fill = colour == "purple" ? plat::Color{1, 0, 1, 1} : plat::Color{1, 1, 1, 1};
            smoke->id = "smoke";
        }
    }
    if (front) puff(front, "fire", x, y, 1, 2.8f, 300);
}

// Takes a particle, scales and turns it over `ms`, and arranges its return. Callers may still tint
// the result but must not give it back themselves. Null means no particle was available.
plat::NodePtr Vfx::puff(const plat::GroupPtr& into, std::string_view poolId, float x, float y, float fromScale,
                        float toScale, double ms) {
    auto n = take(poolId);
    if (!n) return nullptr;
    into->insert(n);
    n->x = x;
    n->y = y;
    n->xScale = n->yScale = fromScale;
    n->rotation = uniform(0, 360);
    auto p = plat::timed(ms, 0, plat::ease::linear);
    p.to.xScale = p.to.yScale = toScale;
    p.to.rotation = uniform(0, 360);
    p.onComplete = giveBackWhenDone(n.get());
    g_.app.tweens().to(n, std::move(p));
    return n;
}
