/*
 * Moves node properties toward given values as time passes. A tween waits in entries_ until update
 * reaches its start time; it then takes its start values from the node, and apply writes the blend
 * at each step. Finishing or cancelling marks an entry dead, and the end of update hands it to
 * spare_, from which to takes its next entry. Pausing a group records a time; resuming shifts the
 * start times of its tweens by the gap.
 */
#include "platform/anim/tweens.h"

#include <algorithm>
#include <cmath>

#include "platform/display/shapes.h"

namespace plat {
namespace {

// NaN, infinite and negative times all become 0, so an infinite time ends at once rather than
// never.
double sane(double ms) { return std::isfinite(ms) && ms > 0 ? ms : 0; }

float lerp(float a, float b, float k) { return a + (b - a) * k; }

} // namespace

TweenId Tweens::to(const NodePtr& target, TweenParams p) {
    if (!target) return 0;
    const TweenId id = next_++;
    p.time = sane(p.time);
    p.delay = sane(p.delay);
    if (!p.easing) p.easing = ease::linear;
    std::unique_ptr<Entry> e;
    if (spare_.empty()) {
        e = std::make_unique<Entry>();
    } else {
        e = std::move(spare_.back());
        spare_.pop_back();
        *e = Entry{};
    }
    e->id = id;
    e->target = target;
    e->raw = target.get();
    const Pause* held = p.ignoresPause ? nullptr : pauseOf(p.group);
    // In a paused group the delay counts from the moment of the pause, as resumeGroup later adds
    // the whole gap: paused at 1000, added at 1500 with a delay of 200, it starts at 1200, and a
    // resume at 3000 makes that 3200.
    e->startAt = (held ? held->at : now_) + p.delay;
    e->p = std::move(p);
    entries_.push_back(std::move(e));
    return id;
}

TweenId Tweens::from(const NodePtr& target, TweenParams p) {
    if (!target) return 0;
    // Swap: jump to the given values now and tween back to the current ones.
    TweenProps back;
    auto swapF = [](std::optional<float>& given, float& field, std::optional<float>& out) {
        if (given) {
            out = field;
            field = *given;
        }
    };
    // The jump happens here and not at the start time, so the given values show during the delay
    // too.
    swapF(p.to.x, target->x, back.x);
    swapF(p.to.y, target->y, back.y);
    swapF(p.to.xScale, target->xScale, back.xScale);
    swapF(p.to.yScale, target->yScale, back.yScale);
    swapF(p.to.rotation, target->rotation, back.rotation);
    swapF(p.to.alpha, target->alpha, back.alpha);
    if (p.to.fill) {
        back.fill = target->fill;
        target->fill = *p.to.fill;
    }
    p.to = back;
    // back holds absolute values read from the node, which must not be taken as offsets.
    p.delta = false;
    return to(target, std::move(p));
}

void Tweens::reserve(size_t n) {
    entries_.reserve(n);
    // Both lists get full room because all n entries can move from one to the other in a single
    // update.
    spare_.reserve(n);
    while (entries_.size() + spare_.size() < n) spare_.push_back(std::make_unique<Entry>());
}

bool Tweens::cancel(TweenId id) {
    for (auto& e : entries_)
        if (e->id == id && !e->dead) {
            // Only marked, as a completion may call this while update is walking entries_ by
            // index. The node keeps its current values.
            e->dead = true;
            return true;
        }
    return false;
}

void Tweens::cancelAll(const Node* target) {
    for (auto& e : entries_)
        if (e->raw == target) e->dead = true;
}

void Tweens::cancelEverything() {
    for (auto& e : entries_) e->dead = true;
}

const Tweens::Pause* Tweens::pauseOf(const std::string& group) const {
    for (const auto& p : paused_)
        if (p.group == group) return &p;
    return nullptr;
}

void Tweens::pauseGroup(const std::string& group) {
    // A second pause must keep the first time, or the stretch between the two would count as run.
    if (pauseOf(group)) return;
    paused_.push_back({group, now_});
}

void Tweens::resumeGroup(const std::string& group) {
    const Pause* held = pauseOf(group);
    if (!held) return;
    // Read before the erase, since held points into paused_.
    const double shift = now_ - held->at;
    std::erase_if(paused_, [&](const Pause& p) { return p.group == group; });
    for (auto& e : entries_)
        if (e->p.group == group && !e->p.ignoresPause) e->startAt += shift;
}

bool Tweens::groupPaused(const std::string& group) const { return pauseOf(group) != nullptr; }

bool Tweens::isActive(TweenId id) const {
    return std::any_of(entries_.begin(), entries_.end(), [id](const auto& e) { return e->id == id && !e->dead; });
}

size_t Tweens::count() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->dead; }));
}

void Tweens::apply(Entry& e, float k) {
    auto t = e.target.lock();
    if (!t) return;
    const TweenProps& to = e.p.to;
    const Start& s = e.s;
    auto val = [&](const std::optional<float>& target, float start) {
        // Start 100, target 50, k 0.5: 125 as an offset, 75 as an absolute value.
        return e.p.delta ? start + *target * k : lerp(start, *target, k);
    };
    if (to.x) t->x = val(to.x, s.x);
    if (to.y) t->y = val(to.y, s.y);
    if (to.xScale) t->xScale = val(to.xScale, s.xScale);
    if (to.yScale) t->yScale = val(to.yScale, s.yScale);
    if (to.rotation) t->rotation = val(to.rotation, s.rotation);
    if (to.alpha) t->alpha = std::clamp(val(to.alpha, s.alpha), 0.f, 1.f);
    if (to.fill) {
        const Color& c = *to.fill;
        t->fill = {lerp(s.fill.r, c.r, k), lerp(s.fill.g, c.g, k), lerp(s.fill.b, c.b, k), lerp(s.fill.a, c.a, k)};
    }
    // The kind check is what makes the cast to Rect valid; sizes given for other nodes are
    // ignored.
    if ((to.width || to.height) && t->kind() == NodeKind::Rect) {
        auto* r = static_cast<Rect*>(t.get());
        if (to.width) r->w = val(to.width, s.width);
        if (to.height) r->h = val(to.height, s.height);
    }
}

void Tweens::update(double nowMs) {
    now_ = nowMs;
    updating_ = true;
    // Index loop: completions may add tweens (the vector may grow).
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (e.dead) continue;
        if (!paused_.empty() && !e.p.ignoresPause && pauseOf(e.p.group)) continue;
        auto t = e.target.lock();
        if (!t || t->removedFromTree()) {
            e.dead = true;
            continue;
        }
        if (nowMs < e.startAt) continue;
        if (!e.started) {
            // Start values are read only now, after the delay, so a tween queued behind another
            // begins where that one left the node.
            e.started = true;
            float w = 0, h = 0;
            if (t->kind() == NodeKind::Rect) {
                w = static_cast<Rect*>(t.get())->w;
                h = static_cast<Rect*>(t.get())->h;
            }
            e.s = {t->x, t->y, t->xScale, t->yScale, t->rotation, t->alpha, w, h, t->fill};
        }
        const double el = nowMs - e.startAt;
        // A time of 0 is done at its first step and never reaches the division below. Otherwise
        // 125 ms into 500 gives 0.25.
        const bool done = e.p.time <= 0 || el >= e.p.time;
        const float prog = done ? 1.f : static_cast<float>(el / e.p.time);
        // The end is exact: the target, or the start for curves that return to rest.
        apply(e, done ? (std::fabs(e.p.easing(1.f)) < 0.5f ? 0.f : 1.f) : e.p.easing(prog));
        if (done) {
            e.dead = true;
            if (e.p.onComplete) {
                auto cb = std::move(e.p.onComplete);
                cb();
            }
        }
    }
    updating_ = false;
    // Finished entries let go of their target and completion now, and wait for reuse.
    const size_t first = spare_.size();
    // Closes the gaps and keeps the order. Before the first dead entry each pointer is moved onto
    // itself, which std::unique_ptr allows.
    size_t kept = 0;
    for (auto& e : entries_) {
        if (e->dead) spare_.push_back(std::move(e));
        else entries_[kept++] = std::move(e);
    }
    entries_.resize(kept);
    // Only with the list whole again: a completion's captures may touch tweens as they go.
    for (size_t i = first; i < spare_.size(); ++i) *spare_[i] = Entry{};
}

} // namespace plat
