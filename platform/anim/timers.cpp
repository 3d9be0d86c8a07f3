#include "platform/anim/timers.h"

#include <algorithm>
#include <cmath>

namespace plat {

TimerId Timers::performWithDelay(double delayMs, std::function<void(const TimerEvent&)> fn, int iterations) {
    if (!std::isfinite(delayMs) || delayMs < 0) delayMs = 0;
    const TimerId id = next_++;
    entries_.push_back(std::make_unique<Entry>(Entry{id, delayMs, now_ + delayMs, iterations <= 0 ? 0 : iterations, 0, false, 0, false, std::move(fn)}));
    return id;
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
    if (!updating_) entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const std::unique_ptr<Entry>& x) { return x->dead; }), entries_.end());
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
    if (!updating_) entries_.clear();
}

void Timers::update(double nowMs) {
    now_ = nowMs;
    // Collect the due ids first: callbacks may grow the list.
    due_.clear();
    for (const auto& e : entries_)
        if (!e->dead && !e->paused && e->due <= nowMs) due_.emplace_back(e->due, e->id);
    if (due_.empty()) return;
    std::stable_sort(due_.begin(), due_.end());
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
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const std::unique_ptr<Entry>& x) { return x->dead; }), entries_.end());
}

} // namespace plat
