/*
 * Gives a screen its root group and runs its timers and tweens through one owner scope, so that a
 * single cancel stops them together. createRoot() starts a build by cancelling the previous one,
 * the timer and tween helpers add work to it, and endBuild() takes the root down and cancels what
 * still runs. The scope is made on first use and then kept for later builds. enter() and leave()
 * work as a pair: the first stores on each part where it rests, and the second aims from those
 * stored values. The picture helpers do nothing without a renderer.
 */
#include "src/menus/screen_module.h"

#include <algorithm>

#include "src/common/stage.h"
#include "src/common/utilities.h"
#include "src/main/game.h"

namespace {

// Screens move in their own tween group: the run's pause holds the world, not them.
constexpr const char* kTweenGroup = "menus";

} // namespace

ScreenModule::ScreenModule(Game& g) : game(g) {}

// Members are destroyed in reverse order, which would take pingPongs_ before build_. Dropping the
// scope first ends the callbacks that hold `this` while everything they use still exists.
ScreenModule::~ScreenModule() { build_.reset(); }

plat::OwnerScope& ScreenModule::build() {
    if (!build_) build_ = std::make_unique<plat::OwnerScope>(game.app.timers(), game.app.tweens(), kTweenGroup);
    return *build_;
}

// The old build is cancelled before its root goes, so none of its timers or tweens can act on the
// new root. Work for the new build must start after this call, since anything started earlier is
// cancelled here.
plat::GroupPtr ScreenModule::createRoot(const plat::GroupPtr& layer, float alpha, const std::string& name) {
    if (build_) build_->cancel();
    pingPongs_.clear();
    if (grp_main) {
        grp_main->removeSelf();
        letGoOfPictures(grp_main);
    }
    grp_main = game.util->addGroup(layer, name, 0, 0, alpha);
    return grp_main;
}

// grp_main is not reset here: it still points at the removed group, which is why isBuilt() also
// asks for a parent.
void ScreenModule::endBuild() {
    if (grp_main) {
        // Read before removeSelf(), because a removed group no longer leads to its layer.
        auto layer = grp_main->parent();
        grp_main->removeSelf();
        // Most screens open again minutes later, if at all: their backgrounds
        // should not wait out the idle drop.
        letGoOfPictures(grp_main);
        // A popup hands the layer's `grp_main` name back to the screen it covered,
        // so parts are found by name again once it is gone.
        if (layer && layer->field("grp_main") == grp_main) {
            // The field is cleared first, so it never keeps naming the removed group when no other
            // is left. The search runs from the end of the child list: with two covered groups of
            // that name, the later one gets it.
            layer->clearField("grp_main");
            const auto& kids = layer->children();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it)
                if ((*it)->name == "grp_main") {
                    layer->setField("grp_main", *it);
                    break;
                }
        }
    }
    if (build_) build_->cancel();
    pingPongs_.clear();
}

// The timer belongs to the build it will end. If the screen is built again or closed before ms has
// passed, the timer is cancelled with the old build and cannot take down the new root.
void ScreenModule::removeRootAfter(double ms) {
    later(ms, [this] { endBuild(); });
}

void ScreenModule::hideMenu(const std::string&) {
    // Screens with an exit of their own override this; the rest go at once.
    endBuild();
}

plat::NodePtr ScreenModule::part(const std::string& path) const {
    return grp_main ? grp_main->findPath(path) : nullptr;
}

void ScreenModule::preloadPictures(const plat::NodePtr& node) {
    if (auto* renderer = game.platform.renderer(); renderer && node) renderer->preload(*node);
}

void ScreenModule::letGoOfPictures(const plat::NodePtr& node) {
    if (auto* renderer = game.platform.renderer(); renderer && node) renderer->letGoSoon(*node);
}

void ScreenModule::letGoOfHiddenPictures(const plat::NodePtr& node) {
    if (auto* renderer = game.platform.renderer(); renderer && node) renderer->letGoHidden(*node);
}

void ScreenModule::coverStays(const plat::NodePtr& backdrop) {
    if (auto* renderer = game.platform.renderer(); renderer && backdrop) renderer->coverStays(*backdrop);
}

void ScreenModule::bringBackUnder() {
    if (auto* renderer = game.platform.renderer(); renderer && game.app.root()) renderer->bringBackShown(*game.app.root());
}

plat::TimerId ScreenModule::later(double ms, std::function<void()> fn) { return build().later(ms, std::move(fn)); }

// With the app's clock at 1016 and the timers still at 1000, later(100) would fire at 1100, only
// 84 ms after the touch. The lag of 16 moves it to 1116. The floor of 0 keeps the wait from ever
// getting shorter than ms.
plat::TimerId ScreenModule::laterFromNow(double ms, std::function<void()> fn) {
    const double lag = std::max(0.0, game.app.now() - game.app.timers().now());
    return later(ms + lag, std::move(fn));
}

plat::TimerId ScreenModule::repeat(double ms, int iterations, std::function<void(const plat::TimerEvent&)> fn) {
    return build().timer(ms, std::move(fn), iterations);
}

plat::TweenId ScreenModule::tween(const plat::NodePtr& node, plat::TweenParams p) {
    return build().to(node, std::move(p));
}

plat::TweenId ScreenModule::tweenFromNow(const plat::NodePtr& node, plat::TweenParams p) {
    // A touch or timer arrives before the frame's tweens have caught up with the clock.
    p.delay = std::max(p.delay, game.app.now() + p.delay - game.app.tweens().now());
    return tween(node, std::move(p));
}

plat::TweenId ScreenModule::tweenFrom(const plat::NodePtr& node, plat::TweenParams p) {
    return build().from(node, std::move(p));
}

// Cancels every tween on the node, whoever started it, because an older one would go on writing y
// or alpha against this one. Returns 0 when there is no node.
plat::TweenId ScreenModule::slide(const plat::NodePtr& node, float y, float alpha, double ms, plat::Easing easing,
                                  double delay) {
    if (!node) return 0;
    game.app.tweens().cancelAll(node.get());
    auto p = plat::timed(ms, delay, easing);
    p.to.y = y;
    p.to.alpha = alpha;
    return tween(node, std::move(p));
}

// Legs refer to their entry by index, since push_back may move the vector's storage. Indexes hold
// for the whole build: the list only grows, and it is cleared right after the build's work is
// cancelled.
void ScreenModule::pingPong(const std::weak_ptr<plat::Node>& node, const plat::TweenProps& there,
                            const plat::TweenProps& back, double ms) {
    pingPongs_.push_back({node, there, back, ms, true});
    pingPongLeg(static_cast<uint32_t>(pingPongs_.size() - 1));
}

void ScreenModule::pingPongLeg(uint32_t slot) {
    if (slot >= pingPongs_.size()) return;
    PingPong& pp = pingPongs_[slot];
    auto n = pp.node.lock();
    // A node that is gone or off the tree ends its chain here, as no further leg is started; the
    // entry stays, so the other slots keep their numbers.
    if (!n || n->removedFromTree()) return;
    auto p = plat::timed(pp.ms, 0, plat::ease::inOutQuad);
    p.to = pp.toThere ? pp.there : pp.back;
    // Flipped before the tween starts, so the leg run by onComplete heads the other way.
    pp.toThere = !pp.toThere;
    // Only [this, slot]: it fits within std::function, so an idle screen's glow allocates nothing.
    p.onComplete = [this, slot] { pingPongLeg(slot); };
    tween(n, std::move(p));
}

std::shared_ptr<plat::Rect> ScreenModule::addBackdrop(const plat::GroupPtr& parent, const std::string& name,
                                                      float alpha) {
    auto black = game.util->addFill(parent, name, 0, 0, 0, 1, 0, 0, stage::kWidth, stage::kHeight);
    black->alpha = alpha;
    black->isHitTestable = true;  // takes touches while still transparent
    swallowTouches(black);
    return black;
}

// Both rectangles are anchored at their left edge and placed at -width / 2: a bar 200 wide starts
// at -100, so raising xScale extends it to the right only. The parent's x origin is therefore the
// bar's middle.
std::shared_ptr<plat::Rect> ScreenModule::addProgressBar(const plat::GroupPtr& parent, float y, float width,
                                                         float height, float trackAlpha, plat::Color bar) {
    auto& util = *game.util;
    auto track = util.addFill(parent, "track", 0, 0, 0, trackAlpha, 0, y, width, height);
    track->anchorX = 0;
    track->x = -width / 2;
    auto fill = util.addFill(parent, "bar", bar.r, bar.g, bar.b, bar.a, 0, y, width, height);
    fill->anchorX = 0;
    fill->x = -width / 2;
    fill->xScale = 0.0001f;
    return fill;
}

void ScreenModule::swallowTouches(const plat::NodePtr& node) {
    if (!node) return;
    node->addTouchListener([](const plat::TouchEvent&) { return true; });
    node->addTapListener([](const plat::TouchEvent&) { return true; });
}

void ScreenModule::onBegan(const plat::NodePtr& button, std::function<void()> fn) {
    if (!button) return;
    button->addTouchListener([fn = std::move(fn)](const plat::TouchEvent& e) {
        if (e.phase == plat::TouchPhase::Began) fn();
        return true;
    });
}

// Parts must be at rest when this is called, because their current values are stored as the rest
// values. They are stored before tweenFrom() gets to move anything. A part resting at x 100 with
// dx -300 comes in from -200. Names the parent does not have are skipped.
void ScreenModule::enter(const plat::GroupPtr& parent, std::span<const Move> moves) {
    if (!parent) return;
    for (const Move& m : moves) {
        auto n = parent->field(m.part);
        if (!n) continue;
        n->setProp("restX", n->x);
        n->setProp("restY", n->y);
        n->setProp("restScale", n->xScale);
        n->setProp("restAlpha", n->alpha);
        auto p = plat::timed(m.ms, m.delay, m.easing);
        if (m.dx) p.to.x = n->x + *m.dx;
        if (m.dy) p.to.y = n->y + *m.dy;
        if (m.scale) p.to.xScale = p.to.yScale = *m.scale;
        if (m.alpha) p.to.alpha = *m.alpha;
        tweenFrom(n, p);
    }
}

// Targets count from the stored rest place and not from where the part is now, so an exit that
// interrupts the entrance still ends in the right spot: rest 100 and dx -300 give -200 even if the
// part has only reached -50. A part that never went through enter() uses its current place.
void ScreenModule::leave(const plat::GroupPtr& parent, std::span<const Move> moves) {
    if (!parent) return;
    auto& tweens = game.app.tweens();
    for (const Move& m : moves) {
        auto n = parent->field(m.part);
        if (!n) continue;
        tweens.cancelAll(n.get());
        auto p = plat::timed(m.ms, m.delay, m.easing);
        if (m.dx) p.to.x = static_cast<float>(n->prop("restX", n->x)) + *m.dx;
        if (m.dy) p.to.y = static_cast<float>(n->prop("restY", n->y)) + *m.dy;
        if (m.scale) p.to.xScale = p.to.yScale = *m.scale;
        if (m.alpha) p.to.alpha = *m.alpha;
        tween(n, p);
    }
}

// Only timing and easing change; offsets, scale and alpha stay. Without the staggered delays every
// part is done after ms, which gives the caller one length to wait before removing the root.
std::vector<ScreenModule::Move> ScreenModule::together(std::span<const Move> moves, double ms, plat::Easing easing) {
    std::vector<Move> out(moves.begin(), moves.end());
    for (auto& m : out) {
        m.delay = 0;
        m.ms = ms;
        m.easing = easing;
    }
    return out;
}
