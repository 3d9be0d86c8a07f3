/*
 * Runs the endless back-and-forth motions one tween at a time. A loop method checks that its
 * object should still move, looks up the rest value and has leg start one tween, whose next step
 * waits in a slot of loops_. On completion legDone frees the slot, puts the property on its exact
 * end value and, through callAgain, re-enters the same loop method. A loop therefore ends when a
 * guard returns early or its tween is cancelled. dripCup works differently: it throws pooled drops
 * and repeats on a timer.
 */
#include <algorithm>
#include <cmath>

#include "src/game/engine/engine.h"
#include "src/game/vfx/vfx.h"
#include "src/main/game.h"

float Vfx::get(const plat::Node& n, Prop p) {
    switch (p) {
    case Prop::X: return n.x;
    case Prop::Y: return n.y;
    case Prop::XScale: return n.xScale;
    case Prop::YScale: return n.yScale;
    case Prop::Rotation: return n.rotation;
    }
    return 0;
}

void Vfx::set(plat::Node& n, Prop p, float v) {
    switch (p) {
    case Prop::X: n.x = v; break;
    case Prop::Y: n.y = v; break;
    case Prop::XScale: n.xScale = v; break;
    case Prop::YScale: n.yScale = v; break;
    case Prop::Rotation: n.rotation = v; break;
    }
}

// The rest value its builder stored; an object built without one rests where it is now.
float Vfx::base(plat::Node& n, std::string_view key, float current) {
    // Stored once, so a call made in mid-leg still gets the original rest and the motion does not
    // creep. The keys are shared between loops: bobObject, bounceY and bounceBirdY all use
    // "baseY". A float passes through the stored double unchanged, which the exact comparison in
    // leg relies on.
    if (!n.hasProp(key)) n.setProp(key, current);
    return static_cast<float>(n.prop(key));
}

// With rest 100 and far 80, a property at 100 goes to 80, and the next call finds 80 and goes back
// to 100. One stopped at 93 is not at rest, so it also goes to 100 first. Returns 0 when no tween
// was started.
plat::TweenId Vfx::leg(const plat::NodePtr& target, const Leg& l, const plat::NodePtr& owner, LoopCall next) {
    // Exact comparison on purpose: each leg ends on its exact end value (below), so
    // "at rest" means the last leg came home, and an interrupted loop goes home first.
    const float to = get(*target, l.prop) == l.rest ? l.far : l.rest;
    plat::TweenParams p;
    // A leg lasts at least until the next frame: a zero-time leg would start its
    // successor within the same tween update, and so on without end.
    p.time = l.time >= 1 ? l.time : 1;
    p.easing = plat::ease::inOutQuad;
    switch (l.prop) {
    case Prop::X: p.to.x = to; break;
    case Prop::Y: p.to.y = to; break;
    case Prop::XScale: p.to.xScale = to; break;
    case Prop::YScale: p.to.yScale = to; break;
    case Prop::Rotation: p.to.rotation = to; break;
    }
    // The slot is taken first because the completion captures its number; the record itself can
    // only be written once the tween's id is known.
    const uint32_t slot = takeLoopSlot();
    p.onComplete = [this, slot] { legDone(slot); };
    const plat::TweenId id = g_.app.tweens().to(target, std::move(p));
    // No tween means no completion, so the slot must go back here and the loop ends.
    if (id == 0) {
        freeLoops_.push_back(slot);
        return 0;
    }
    loops_[slot] = {owner, target, next.kind, l.prop, to, next.amount, next.time, id};
    return id;
}

// Hands out a free slot, first reclaiming those of dead tweens and then growing the vector if
// needed. The caller must fill the slot or push it back.
uint32_t Vfx::takeLoopSlot() {
    if (freeLoops_.empty()) {
        // A leg cancelled, or ended with its object, never completes: its slot comes back here.
        const auto& tw = g_.app.tweens();
        // Slots with tween 0 are skipped because they are free already; pushing one again would
        // hand the same slot to two loops.
        for (uint32_t i = 0; i < loops_.size(); ++i)
            if (loops_[i].tween != 0 && !tw.isActive(loops_[i].tween)) {
                loops_[i] = Loop{};
                freeLoops_.push_back(i);
            }
        // Grow by half again when few came back, so that the search above stays rare.
        if (freeLoops_.size() <= loops_.size() / 4) {
            const size_t had = loops_.size();
            // From empty the room grows to 64, then 128, 192 and 288: at least 64 slots are added,
            // and half the old size once that is more.
            const size_t grown = had + std::max<size_t>(64, had / 2);
            loops_.resize(grown);
            freeLoops_.reserve(grown);
            // Pushed from the highest down, so that pop_back gives out the lowest new slot first.
            for (size_t i = grown; i-- > had;) freeLoops_.push_back(static_cast<uint32_t>(i));
        }
    }
    const uint32_t slot = freeLoops_.back();
    freeLoops_.pop_back();
    return slot;
}

// Ends one leg and starts the next. A slot that is out of range or already free is ignored.
void Vfx::legDone(uint32_t slot) {
    if (slot >= loops_.size() || loops_[slot].tween == 0) return;
    // The record is taken out and its slot freed before callAgain, because the next leg takes a
    // slot itself and may resize loops_, which would invalidate a reference into it.
    const Loop l = std::move(loops_[slot]);
    loops_[slot] = Loop{};
    freeLoops_.push_back(slot);
    auto moved = l.moved.lock();
    if (!moved) return;
    set(*moved, l.prop, l.to);
    // The owner may be gone by now; lock then gives null, and every loop method returns on null.
    callAgain({l.kind, l.amount, l.time}, l.owner.lock());
}

void Vfx::callAgain(const LoopCall& c, const plat::NodePtr& owner) {
    switch (c.kind) {
    case LoopKind::Bob: bobObject(owner, c.amount); return;
    case LoopKind::BounceYScale: bounceYScale(owner, c.amount, c.time); return;
    case LoopKind::Flame: bounceFlame(owner, c.amount, c.time); return;
    case LoopKind::Flame2: bounceFlame2(owner, c.amount, c.time); return;
    case LoopKind::Flame3: bounceFlame3(owner, c.amount, c.time); return;
    case LoopKind::Rotation: bounceRotation(owner, c.amount, c.time); return;
    case LoopKind::BounceX: bounceX(owner, c.amount, c.time); return;
    case LoopKind::BounceY: bounceY(owner, c.amount, c.time); return;
    case LoopKind::Marker: flashMarker(owner); return;
    case LoopKind::BirdY: bounceBirdY(owner); return;
    case LoopKind::Wing: flapWing(owner); return;
    }
}

// A cancelled leg never completes, so this stops the loop, with the property left where it stands.
// The slot is reclaimed later by takeLoopSlot.
void Vfx::cancelTrans(const plat::NodePtr& obj) {
    if (!obj) return;
    double* trans = obj->props.find("trans");
    if (!trans || *trans == 0) return;
    g_.app.tweens().cancel(static_cast<plat::TweenId>(*trans));
    *trans = 0;  // no tween has id 0
}

void Vfx::bobObject(const plat::NodePtr& obj, float amount) {
    if (!obj || !obj->parent() || inPool(*obj)) return;
    const float rest = base(*obj, "baseY", obj->y);
    const auto id = leg(obj, {Prop::Y, rest, rest - amount, 1600}, obj, {LoopKind::Bob, amount});
    keepTrans(*obj, id);
}

// The obstacle is the owner and its "img" child is what moves, so the guards look at the obstacle
// while the rest value is kept on the picture.
void Vfx::bounceYScale(const plat::NodePtr& obstacle, float amount, double time) {
    if (!obstacle || !obstacle->parent() || inPool(*obstacle)) return;
    if (obstacle->kind() != plat::NodeKind::Group) return;
    auto img = static_cast<plat::Group&>(*obstacle).field("img");
    if (!img) return;
    const float rest = base(*img, "baseScale", img->yScale);
    const auto id = leg(img, {Prop::YScale, rest, rest + amount, time}, obstacle, {LoopKind::BounceYScale, amount, time});
    // The run cancels the picture's tween through the obstacle it recycles.
    keepTrans(*obstacle, id);
}

// Looks at the parent and the groups above it, not at the picture: one that is itself invisible in
// a shown group keeps flickering.
bool Vfx::flameStops(const plat::NodePtr& pic) const {
    if (!pic) return true;
    auto parent = pic->parent();
    return !parent || hiddenInTree(*parent);
}

void Vfx::flameLoop(const plat::NodePtr& pic, Prop prop, float rest, float far, LoopCall next) {
    // Drops every tween on the picture, so a repeated call replaces the running loop instead of
    // adding a second one that pulls at the same property. Other moves or fades on it end too.
    g_.app.tweens().cancelAll(pic.get());
    const auto id = leg(pic, {prop, rest, far, next.time}, pic, next);
    keepTrans(*pic, id);
}

// Here amount is the far scale itself: 1.2 swings between 1 and 1.2. In bounceFlame2 and
// bounceFlame3 it is added to the rest scale: 0.2 on a rest of 0.8 swings between 0.8 and 1.
void Vfx::bounceFlame(const plat::NodePtr& pic, float amount, double time) {
    if (flameStops(pic)) return;
    flameLoop(pic, Prop::YScale, 1, amount, {LoopKind::Flame, amount, time});
}

void Vfx::bounceFlame2(const plat::NodePtr& pic, float amount, double time) {
    if (flameStops(pic)) return;
    const float rest = base(*pic, "baseScale", pic->yScale);
    flameLoop(pic, Prop::YScale, rest, rest + amount, {LoopKind::Flame2, amount, time});
}

void Vfx::bounceFlame3(const plat::NodePtr& pic, float amount, double time) {
    if (flameStops(pic)) return;
    const float rest = base(*pic, "baseScale", pic->xScale);
    flameLoop(pic, Prop::XScale, rest, rest + amount, {LoopKind::Flame3, amount, time});
}

void Vfx::bounceRotation(const plat::NodePtr& obj, float amount, double time) {
    if (flameStops(obj)) return;
    const float rest = base(*obj, "baseRotation", obj->rotation);
    flameLoop(obj, Prop::Rotation, rest, rest + amount, {LoopKind::Rotation, amount, time});
}

// The tween id is not put in `trans`, so cancelTrans does not reach this loop, nor bounceY or
// flashMarker. Hiding or removing the parent ends it once the current leg is done.
void Vfx::bounceX(const plat::NodePtr& obj, float amount, double time) {
    if (!obj) return;
    auto parent = obj->parent();
    if (!parent || hiddenInTree(*parent)) return;
    const float rest = base(*obj, "baseX", obj->x);
    leg(obj, {Prop::X, rest, rest - amount, time}, obj, {LoopKind::BounceX, amount, time});
}

void Vfx::bounceY(const plat::NodePtr& obj, float amount, double time) {
    if (!obj) return;
    auto parent = obj->parent();
    if (!parent || hiddenInTree(*parent)) return;
    const float rest = base(*obj, "baseY", obj->y);
    leg(obj, {Prop::Y, rest, rest - amount, time}, obj, {LoopKind::BounceY, amount, time});
}

void Vfx::flashMarker(const plat::NodePtr& marker) {
    // Only the marker's own look counts: the edge markers hide themselves.
    if (!marker || !marker->visible || marker->alpha <= 0) return;
    const float rest = base(*marker, "baseX", marker->x);
    leg(marker, {Prop::X, rest, rest - 30, 250}, marker, {LoopKind::Marker});
}

namespace {

// A bird part rests in its pool while its bird group does.
bool birdPartStops(const plat::NodePtr& part) {
    if (!part) return true;
    auto bird = part->parent();
    return !bird || Vfx::inPool(*bird);
}

} // namespace

void Vfx::bounceBirdY(const plat::NodePtr& part) {
    if (birdPartStops(part)) return;
    const float rest = base(*part, "baseY", part->y);
    const auto id = leg(part, {Prop::Y, rest, rest + 10, 250}, part, {LoopKind::BirdY});
    keepTrans(*part, id);
}

void Vfx::flapWing(const plat::NodePtr& wing) {
    if (birdPartStops(wing)) return;
    const float rest = base(*wing, "baseScale", wing->yScale);
    // The far end is the negated rest, so a wing at scale 1 shrinks through 0 to its mirror image
    // at -1 and returns, one full flap a second.
    const auto id = leg(wing, {Prop::YScale, rest, -rest, 500}, wing, {LoopKind::Wing});
    keepTrans(*wing, id);
}

// One turn throws up to three drops and books the next turn. The chain ends when the arm is gone,
// detached, hidden through its parent or out of the display tree.
void Vfx::dripCup(const plat::NodePtr& arm, double period) {
    // One turn chain per arm: a new call replaces a chain still pending.
    if (arm && arm->hasProp("dripTimer")) {
        g_.app.timers().cancel(static_cast<plat::TimerId>(arm->prop("dripTimer")));
        // Erased before the checks below, so a chain that stops there leaves no old timer id
        // behind.
        arm->props.erase("dripTimer");
    }
    if (!arm) {
        g_.log("no ob");
        return;
    }
    auto parent = arm->parent();
    if (!parent) {
        g_.log("no ob parent");
        return;
    }
    if (hiddenInTree(*parent) || !inTree(parent.get())) {
        g_.log("ob parent gone/hidden");
        return;
    }
    auto& tw = g_.app.tweens();
    for (int i = 0; i < 3; ++i) {
        auto drop = take("stars");
        // A dry pool only means fewer drops; the next turn is still booked.
        if (!drop) continue;
        parent->insert(drop);
        drop->x = arm->x - 52;
        drop->y = arm->y - 66;
        drop->xScale = drop->yScale = 0.4f + uniform(0, 1) * 0.3f;
        drop->fill = {0.5f, 0, 0.5f, 1};
        drop->id = "stars";
        const int k = std::uniform_int_distribution<int>(1, 40)(g_.rng);
        const int m = std::uniform_int_distribution<int>(1, 40)(g_.rng);
        plat::TweenParams move;
        move.time = 1000;
        move.easing = plat::ease::outQuad;
        // With k and m from 1 to 40, a drop travels 574 to 1120 units to the left and 183 to 300
        // along y.
        move.to.x = drop->x - 14.f * static_cast<float>(40 + k);
        move.to.y = drop->y + 3.f * static_cast<float>(60 + m);
        move.onComplete = giveBackWhenDone(drop.get());
        tw.to(drop, std::move(move));
        plat::TweenParams fade;
        // The fade is over at 700 ms, before the 1000 ms move gives the drop back, so no tween
        // from this turn still runs on a returned drop.
        fade.delay = 500;
        fade.time = 200;
        fade.to.alpha = 0;
        tw.to(drop, std::move(fade));
    }
    // The timer holds the arm weakly and so does not keep it alive; if the arm is destroyed, the
    // next turn gets null, logs and books nothing more.
    std::weak_ptr<plat::Node> weakArm = arm;
    const auto timer = g_.app.timers().performWithDelay(
        std::max(1.0, period), [this, weakArm, period](const plat::TimerEvent&) { dripCup(weakArm.lock(), period); });
    arm->setProp("dripTimer", static_cast<double>(timer));
}
