/*
 * Starts timers and tweens in the shared managers and remembers their ids, so that cancel can stop
 * whatever still runs. Each start first prunes finished entries, then records the new id.
 */
#include "platform/anim/owner_scope.h"

#include <algorithm>

namespace plat {

void OwnerScope::prune() {
    // Finished ones are forgotten as new ones come, so a long-lived owner stays small.
    std::erase_if(timerIds_, [this](TimerId id) { return !timers_.isActive(id); });
    std::erase_if(tweenIds_, [this](TweenId id) { return !tweens_.isActive(id); });
    // Adding a listener does not prune, so stale ones stay until the next timer or tween starts.
    std::erase_if(listeners_, [](const Listener& l) { return !l.registered(); });
}

TimerId OwnerScope::timer(double delayMs, TimerFn fn, int iterations) {
    prune();
    const TimerId id = timers_.performWithDelay(delayMs, std::move(fn), iterations);
    timerIds_.push_back(id);
    return id;
}

TimerId OwnerScope::later(double delayMs, Callback fn) {
    return timer(delayMs, [fn = std::move(fn)](const TimerEvent&) { fn(); });
}

TweenId OwnerScope::to(const NodePtr& target, TweenParams p) {
    prune();
    if (p.group.empty()) p.group = group_;
    const TweenId id = tweens_.to(target, std::move(p));
    // A zero id is returned to the caller but not remembered, as there is nothing to cancel.
    if (id) tweenIds_.push_back(id);
    return id;
}

TweenId OwnerScope::from(const NodePtr& target, TweenParams p) {
    prune();
    if (p.group.empty()) p.group = group_;
    const TweenId id = tweens_.from(target, std::move(p));
    if (id) tweenIds_.push_back(id);
    return id;
}

std::weak_ptr<const void> OwnerScope::token() {
    // Made on first use. The scope keeps the only strong reference, so dropping it expires every
    // token handed out; a later call makes a fresh one.
    if (!token_) token_ = std::make_shared<char>(0);
    return token_;
}

void OwnerScope::cancel() {
    // Expires before anything is cancelled, so code run by the cancelling already sees the owner
    // as gone.
    token_.reset();
    // Moved out first: a cancelled callback's captures may reach this scope again.
    auto timers = std::move(timerIds_);
    auto tweens = std::move(tweenIds_);
    auto listeners = std::move(listeners_);
    // A moved-from vector is only promised to be valid, so clearing makes the lists surely empty
    // for reuse.
    timerIds_.clear();
    tweenIds_.clear();
    listeners_.clear();
    for (TimerId id : timers) timers_.cancel(id);
    for (TweenId id : tweens) tweens_.cancel(id);
    for (auto& l : listeners) l.remove();
}

size_t OwnerScope::liveTimers() const {
    // Finished ids can linger until the next prune, so the list's size alone would count too many.
    return static_cast<size_t>(std::count_if(timerIds_.begin(), timerIds_.end(),
                                             [this](TimerId id) { return timers_.isActive(id); }));
}

size_t OwnerScope::liveTweens() const {
    return static_cast<size_t>(std::count_if(tweenIds_.begin(), tweenIds_.end(),
                                             [this](TweenId id) { return tweens_.isActive(id); }));
}

size_t OwnerScope::liveListeners() const {
    return static_cast<size_t>(
        std::count_if(listeners_.begin(), listeners_.end(), [](const Listener& l) { return l.registered(); }));
}

} // namespace plat
