#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/anim/inline_function.h"

namespace plat {

using TimerId = uint64_t;

struct TimerEvent {
    TimerId id = 0;
    int count = 0;  // how many times it has fired, this one included
};

// What a timer runs. Room enough in place for a module's own wrapper around a
// Callback (its this, a generation, the callback).
using TimerFn = InlineFunction<void(const TimerEvent&), 96>;

// One-shot and repeating timers on the app clock, fired between frames.
// Callbacks may add, cancel, pause or resume timers (their own included).
class Timers {
public:
    // iterations: 1 = once, n = n times, 0 or less = forever. Delay is clamped to >= 0.
    TimerId performWithDelay(double delayMs, TimerFn fn, int iterations = 1);
    bool cancel(TimerId id);     // false when unknown or already done
    bool pause(TimerId id);
    bool resume(TimerId id);
    bool isActive(TimerId id) const;
    // Fires every due timer (each at most once per call, in order of due time).
    void update(double nowMs);
    double now() const { return now_; }
    size_t count() const;        // live timers (leak checks)
    // Room for this many timers at once, made now: starting them later allocates nothing.
    void reserve(size_t n);
    void cancelAll();

private:
    struct Entry {
        TimerId id;
        double delay;
        double due;
        int remaining;  // <= 0 forever
        int fired = 0;
        bool paused = false;
        double pausedLeft = 0;
        bool dead = false;
        TimerFn fn;
    };
    Entry* find(TimerId id);
    const Entry* find(TimerId id) const;
    void reclaimDead();
    std::vector<std::unique_ptr<Entry>> entries_;  // stable while callbacks run
    std::vector<std::unique_ptr<Entry>> spare_;    // finished entries, reused by the next timers
    std::vector<std::pair<double, TimerId>> due_;
    TimerId next_ = 1;
    double now_ = 0;
    bool updating_ = false;
};

} // namespace plat
