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
    if (!n.hasProp(key)) n.setProp(key, current);
    return static_cast<float>(n.prop(key));
}

plat::TweenId Vfx::leg(const plat::NodePtr& target, const Leg& l, std::function<void()> again) {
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
    std::weak_ptr<plat::Node> weak = target;
    const Prop prop = l.prop;
    p.onComplete = [weak, prop, to, again = std::move(again)] {
        auto t = weak.lock();
        if (!t) return;
        set(*t, prop, to);
        again();
    };
    return g_.app.tweens().to(target, std::move(p));
}

void Vfx::cancelTrans(const plat::NodePtr& obj) {
    if (!obj || !obj->hasProp("trans")) return;
    g_.app.tweens().cancel(static_cast<plat::TweenId>(obj->prop("trans")));
    obj->props.erase("trans");
}

void Vfx::bobObject(const plat::NodePtr& obj, float amount) {
    if (!obj || !obj->parent() || inPool(*obj)) return;
    const float rest = base(*obj, "baseY", obj->y);
    std::weak_ptr<plat::Node> weak = obj;
    const auto id = leg(obj, {Prop::Y, rest, rest - amount, 1600}, [this, weak, amount] { bobObject(weak.lock(), amount); });
    keepTrans(*obj, id);
}

void Vfx::bounceYScale(const plat::NodePtr& obstacle, float amount, double time) {
    if (!obstacle || !obstacle->parent() || inPool(*obstacle)) return;
    if (obstacle->kind() != plat::NodeKind::Group) return;
    auto img = static_cast<plat::Group&>(*obstacle).field("img");
    if (!img) return;
    const float rest = base(*img, "baseScale", img->yScale);
    std::weak_ptr<plat::Node> weak = obstacle;
    const auto id = leg(img, {Prop::YScale, rest, rest + amount, time},
                        [this, weak, amount, time] { bounceYScale(weak.lock(), amount, time); });
    // The run cancels the picture's tween through the obstacle it recycles.
    keepTrans(*obstacle, id);
}

bool Vfx::flameStops(const plat::NodePtr& pic) const {
    if (!pic) return true;
    auto parent = pic->parent();
    return !parent || hiddenInTree(*parent);
}

void Vfx::flameLoop(const plat::NodePtr& pic, Prop prop, float rest, float far, double time, int which, float amount) {
    g_.app.tweens().cancelAll(pic.get());
    std::weak_ptr<plat::Node> weak = pic;
    const auto id = leg(pic, {prop, rest, far, time}, [this, weak, which, amount, time] {
        auto p = weak.lock();
        if (which == 1) bounceFlame(p, amount, time);
        else if (which == 2) bounceFlame2(p, amount, time);
        else if (which == 3) bounceFlame3(p, amount, time);
        else bounceRotation(p, amount, time);
    });
    keepTrans(*pic, id);
}

void Vfx::bounceFlame(const plat::NodePtr& pic, float amount, double time) {
    if (flameStops(pic)) return;
    flameLoop(pic, Prop::YScale, 1, amount, time, 1, amount);
}

void Vfx::bounceFlame2(const plat::NodePtr& pic, float amount, double time) {
    if (flameStops(pic)) return;
    const float rest = base(*pic, "baseScale", pic->yScale);
    flameLoop(pic, Prop::YScale, rest, rest + amount, time, 2, amount);
}

void Vfx::bounceFlame3(const plat::NodePtr& pic, float amount, double time) {
    if (flameStops(pic)) return;
    const float rest = base(*pic, "baseScale", pic->xScale);
    flameLoop(pic, Prop::XScale, rest, rest + amount, time, 3, amount);
}

void Vfx::bounceRotation(const plat::NodePtr& obj, float amount, double time) {
    if (flameStops(obj)) return;
    const float rest = base(*obj, "baseRotation", obj->rotation);
    flameLoop(obj, Prop::Rotation, rest, rest + amount, time, 4, amount);
}

void Vfx::bounceX(const plat::NodePtr& obj, float amount, double time) {
    if (!obj) return;
    auto parent = obj->parent();
    if (!parent || hiddenInTree(*parent)) return;
    const float rest = base(*obj, "baseX", obj->x);
    std::weak_ptr<plat::Node> weak = obj;
    leg(obj, {Prop::X, rest, rest - amount, time}, [this, weak, amount, time] { bounceX(weak.lock(), amount, time); });
}

void Vfx::bounceY(const plat::NodePtr& obj, float amount, double time) {
    if (!obj) return;
    auto parent = obj->parent();
    if (!parent || hiddenInTree(*parent)) return;
    const float rest = base(*obj, "baseY", obj->y);
    std::weak_ptr<plat::Node> weak = obj;
    leg(obj, {Prop::Y, rest, rest - amount, time}, [this, weak, amount, time] { bounceY(weak.lock(), amount, time); });
}

void Vfx::flashMarker(const plat::NodePtr& marker) {
    // Only the marker's own look counts: the edge markers hide themselves.
    if (!marker || !marker->visible || marker->alpha <= 0) return;
    const float rest = base(*marker, "baseX", marker->x);
    std::weak_ptr<plat::Node> weak = marker;
    leg(marker, {Prop::X, rest, rest - 30, 250}, [this, weak] { flashMarker(weak.lock()); });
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
    std::weak_ptr<plat::Node> weak = part;
    const auto id = leg(part, {Prop::Y, rest, rest + 10, 250}, [this, weak] { bounceBirdY(weak.lock()); });
    keepTrans(*part, id);
}

void Vfx::flapWing(const plat::NodePtr& wing) {
    if (birdPartStops(wing)) return;
    const float rest = base(*wing, "baseScale", wing->yScale);
    std::weak_ptr<plat::Node> weak = wing;
    const auto id = leg(wing, {Prop::YScale, rest, -rest, 500}, [this, weak] { flapWing(weak.lock()); });
    keepTrans(*wing, id);
}

void Vfx::dripCup(const plat::NodePtr& arm, double period) {
    // One turn chain per arm: a new call replaces a chain still pending.
    if (arm && arm->hasProp("dripTimer")) {
        g_.app.timers().cancel(static_cast<plat::TimerId>(arm->prop("dripTimer")));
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
        move.to.x = drop->x - 14.f * static_cast<float>(40 + k);
        move.to.y = drop->y + 3.f * static_cast<float>(60 + m);
        move.onComplete = giveBackWhenDone(drop.get());
        tw.to(drop, std::move(move));
        plat::TweenParams fade;
        fade.delay = 500;
        fade.time = 200;
        fade.to.alpha = 0;
        tw.to(drop, std::move(fade));
    }
    std::weak_ptr<plat::Node> weakArm = arm;
    const auto timer = g_.app.timers().performWithDelay(
        std::max(1.0, period), [this, weakArm, period](const plat::TimerEvent&) { dripCup(weakArm.lock(), period); });
    arm->setProp("dripTimer", static_cast<double>(timer));
}
