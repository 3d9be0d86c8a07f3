/*
 * Recolours and fades single objects with one-off tweens and short runs of timer ticks. The timed
 * effects hold weak references, so an object destroyed midway just makes the remaining ticks do
 * nothing. flashPaparazzi drives flashCamera for each flash.
 */
#include <array>

#include "src/common/utilities.h"
#include "src/game/vfx/vfx.h"
#include "src/main/game.h"

namespace {

constexpr plat::Color kDarkBlue{17.f / 255, 36.f / 255, 133.f / 255, 1};
constexpr plat::Color kWhite{1, 1, 1, 1};

} // namespace

void Vfx::tintObject(const plat::NodePtr& obj, plat::Color from, plat::Color to, double delay, double time) {
    if (!obj) return;
    auto& tw = g_.app.tweens();
    // The filter is the object's fill; only its own fade is cancelled, not the object's moves.
    if (obj->hasProp("tintTrans")) tw.cancel(static_cast<plat::TweenId>(obj->prop("tintTrans")));
    obj->fill = from;
    plat::TweenParams p;
    p.time = time;
    p.delay = delay;
    p.easing = plat::ease::outQuad;
    p.to.fill = to;
    // The id is kept so that the next tint can cancel this fade, even one still waiting out its
    // delay.
    obj->setProp("tintTrans", static_cast<double>(tw.to(obj, std::move(p))));
}

void Vfx::setTint(const plat::NodePtr& obj, plat::Color c) {
    if (!obj || !inTree(obj.get())) return;
    obj->fill = c;
}

void Vfx::flashDistance(const plat::NodePtr& text) {
    if (!text) return;
    // Blue at 0, 200, ... 1400 ms; white again 100 ms after each.
    setTint(text, kDarkBlue);
    std::weak_ptr<plat::Node> weak = text;
    // Odd ticks turn the text white and even ones blue; the run has 15 ticks, so it ends on white
    // at 1500 ms.
    g_.app.timers().performWithDelay(
        100, [this, weak](const plat::TimerEvent& e) { setTint(weak.lock(), e.count % 2 == 1 ? kWhite : kDarkBlue); },
        15);
}

void Vfx::flashCamera(const plat::NodePtr& flash) {
    if (!flash) return;
    auto& tw = g_.app.tweens();
    // A fade left from an earlier flash would otherwise pull alpha down again while this one is
    // held at full.
    tw.cancelAll(flash.get());
    flash->alpha = 1;
    plat::TweenParams p;
    p.time = 400;
    p.delay = 150;
    p.easing = plat::ease::inQuad;
    p.to.alpha = 0;
    tw.to(flash, std::move(p));
}

void Vfx::flashPaparazzi(const plat::NodePtr& pedestrian) {
    if (!pedestrian || pedestrian->kind() != plat::NodeKind::Group) return;
    std::array<int, 3> order{1, 2, 3};
    g_.util->shuffle(order);
    auto group = std::static_pointer_cast<plat::Group>(pedestrian);
    std::weak_ptr<plat::Group> weak = group;
    auto fire = [this, weak, order](int n) {
        auto g = weak.lock();
        if (!g) return;
        flashCamera(g->field("flash" + std::to_string(order[static_cast<size_t>(n % 3)])));
    };
    fire(0);
    // With the immediate one this makes 18 flashes, six for each child, the last at 3400 ms. A
    // child's turn comes every 600 ms, after its 550 ms of hold and fade.
    g_.app.timers().performWithDelay(200, [fire](const plat::TimerEvent& e) { fire(e.count); }, 17);
}
