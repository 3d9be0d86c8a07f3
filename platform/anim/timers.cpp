#include "platform/anim/timers.h"

#include <algorithm>
#include <cmath>

namespace plat {

TimerId Timers::performWithDelay(double delayMs, TimerFn fn, int iterations) {
    if (!std::isfinite(delayMs) || delayMs < 0) delayMs = 0;
    const TimerId id = next_++;
    Entry fresh{id, delayMs, now_ + delayMs, iterations <= 0 ? 0 : iterations, 0, false, 0, false, std::move(fn)};
    if (spare_.empty()) {
        entries_.push_back(std::make_unique<Entry>(std::move(fresh)));
    } else {
        *spare_.back() = std::move(fresh);
        entries_.push_back(std::move(spare_.back()));
        spare_.pop_back();
    }
    return id;
}

void Timers::reserve(size_t n) {
    entries_.reserve(n);
    spare_.reserve(n);
    due_.reserve(n);
    while (entries_.size() + spare_.size() < n) spare_.push_back(std::make_unique<Entry>());
}

void Timers::reclaimDead() {
    // Order is kept; finished entries let go of their callback now and wait for reuse.
    const size_t first = spare_.size();
    size_t kept = 0;
    for (auto& e : entries_) {
        if (e->dead) spare_.push_back(std::move(e));
        else entries_[kept++] = std::move(e);
    }
    entries_.resize(kept);
    // Only with the list whole again: a callback's captures may cancel timers as they go.
    for (size_t i = first; i < spare_.size(); ++i) spare_[i]->fn = nullptr;
}

Timers::Entry* Timers::find(TimerId id) {
    for (auto& e : entries_)
        if (e->id == id && !e->dead) return e.get();
    return nullptr;
}

const Timers::Entry* Timers::find(TimerId id) const {
    for (const auto& e : entries_)
        if (e->id == id && !e->dead) return e.get();
    return nullptr;
}

bool Timers::cancel(TimerId id) {
    Entry* e = find(id);
    if (!e) return false;
    e->dead = true;
    if (!updating_) reclaimDead();
    return true;
}

bool Timers::pause(TimerId id) {
    Entry* e = find(id);
    if (!e || e->paused) return false;
    e->paused = true;
    e->pausedLeft = std::max(0.0, e->due - now_);
    return true;
}

bool Timers::resume(TimerId id) {
    Entry* e = find(id);
    if (!e || !e->paused) return false;
    e->paused = false;
    e->due = now_ + e->pausedLeft;
    return true;
}

bool Timers::isActive(TimerId id) const { return find(id) != nullptr; }

size_t Timers::count() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const std::unique_ptr<Entry>& e) { return !e->dead; }));
}

void Timers::cancelAll() {
    for (auto& e : entries_) e->dead = true;
    if (!updating_) reclaimDead();
}

void Timers::update(double nowMs) {
    now_ = nowMs;
    // Collect the due ids first: callbacks may grow the list.
    due_.clear();
    for (const auto& e : entries_)
        if (!e->dead && !e->paused && e->due <= nowMs) due_.emplace_back(e->due, e->id);
    if (due_.empty()) return;
    std::sort(due_.begin(), due_.end());  // ids are unique: the order is total, and no buffer is taken
    const auto& due = due_;  // update() is not re-entered from callbacks
    updating_ = true;
    for (const auto& [when, id] : due) {
        Entry* e = find(id);
        if (!e || e->paused || e->due > nowMs) continue;
        e->fired++;
        const TimerEvent ev{id, e->fired};
        const bool last = e->remaining > 0 && e->fired >= e->remaining;
        if (last) {
            e->dead = true;
        } else {
            // Repeat on schedule; if far behind, restart from now rather than bursting.
            e->due += std::max(e->delay, 1.0);
            if (e->due <= nowMs) e->due = nowMs + std::max(e->delay, 1.0);
        }
        if (e->fn) e->fn(ev);  // entries are not freed while updating
    }
    updating_ = false;
    reclaimDead();
}

} // namespace plat
