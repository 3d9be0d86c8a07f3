#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/timers.h"
#include "platform/anim/tweens.h"
#include "platform/runtime/listeners.h"

namespace plat {

// Timers, tweens and listeners started on behalf of one owner (a screen's build,
// say). cancel() or the scope's end stops every one of them that still runs, so
// nothing an owner left behind fires after it is gone. The timers, tweens and
// listener lists must outlive the scope.
class OwnerScope {
public:
    OwnerScope(Timers& timers, Tweens& tweens, std::string tweenGroup = "")
        : timers_(timers), tweens_(tweens), group_(std::move(tweenGroup)) {}
    ~OwnerScope() { cancel(); }
    OwnerScope(const OwnerScope&) = delete;
    OwnerScope& operator=(const OwnerScope&) = delete;

    TimerId timer(double delayMs, TimerFn fn, int iterations = 1);
    // A one-shot callback after the delay.
    TimerId later(double delayMs, Callback fn);
    // Tweens in the scope's group unless the parameters name one.
    TweenId to(const NodePtr& target, TweenParams p);
    TweenId from(const NodePtr& target, TweenParams p);
    // Adds a listener under the tag; the scope removes it again.
    template <class... Args>
    bool listen(ListenerList<Args...>& list, const std::string& tag, typename ListenerList<Args...>::Fn fn) {
        if (!list.add(tag, std::move(fn))) return false;
        listeners_.push_back({[&list, tag] { list.remove(tag); }, [&list, tag] { return list.has(tag); }});
        return true;
    }

    // Expires when the scope cancels or ends: a callback handed to something that
    // may outlive the owner (a plugin's report, say) checks it before it acts.
    std::weak_ptr<const void> token();

    // Stops everything the scope started that still runs.
    void cancel();
    // What the scope started and still runs.
    size_t liveTimers() const;
    size_t liveTweens() const;
    size_t liveListeners() const;
    size_t live() const { return liveTimers() + liveTweens() + liveListeners(); }

private:
    struct Listener {
        std::function<void()> remove;
        std::function<bool()> registered;
    };
    void prune();
    Timers& timers_;
    Tweens& tweens_;
    std::string group_;
    std::vector<TimerId> timerIds_;
    std::vector<TweenId> tweenIds_;
    std::vector<Listener> listeners_;
    std::shared_ptr<const void> token_;
};

} // namespace plat
