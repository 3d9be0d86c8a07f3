/*
 * Drives a timer set by hand: each update(t) passes an absolute time, so every firing can be
 * pinned to an exact number without a real clock. A fresh set stands at 0, so a delay of 100 falls
 * due at update(100). The table-driven test covers plain schedules through two small helpers; the
 * later tests cover firing order, pausing and cancelling. The scenarios with callbacks check that
 * the set survives being changed from inside its own update.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/anim/timers.h"

using namespace plat;

namespace {

// Runs the timers over the given update times and records when each firing happened.
std::vector<double> fireTimes(Timers& timers, TimerId& id, double delay, int iterations,
                              const std::vector<double>& updates, std::vector<int>* counts = nullptr) {
    // The callback keeps references to this local vector and to counts, so a timer that is still
    // active must not be updated after this function returns. The caller then asks only for
    // isActive and count.
    std::vector<double> fired;
    // The id goes out through the reference parameter because the return value is already taken by
    // the firing times.
    id = timers.performWithDelay(delay, [&](const TimerEvent& e) {
        fired.push_back(timers.now());
        if (counts) counts->push_back(e.count);
    }, iterations);
    for (double t : updates) timers.update(t);
    return fired;
}

std::vector<double> every(double step, double until) {
    std::vector<double> v;
    // Repeated addition can drift slightly above the limit, and the small tolerance keeps the last
    // step in. The list starts at one step, not at 0: every(50, 500) gives 50, 100 and so on up to
    // 500.
    for (double t = step; t <= until + 1e-9; t += step) v.push_back(t);
    return v;
}

} // namespace

TEST(Timers, SchedulesFireAtTheirDueTimes) {
    struct Case {
        const char* what;
        double delay;
        int iterations;
        std::vector<double> updates;
        // In the long-gap row the timer is due at 100 but first updated at 1050. It fires once,
        // not ten times, and its next due time is 1050 + 100 = 1150, so the update at 1100 stays
        // silent.
        std::vector<double> expected;
        bool activeAfter;
    } cases[] = {
        {"one-shot fires once, when due", 100, 1, {50, 99, 100, 200, 300}, {100}, false},
        {"three times", 100, 3, every(50, 500), {100, 200, 300}, false},
        {"forever", 100, 0, every(50, 500), {100, 200, 300, 400, 500}, true},
        {"negative count is forever", 250, -3, every(50, 1000), {250, 500, 750, 1000}, true},
        {"negative delay fires at once", -50, 1, {0, 10}, {0}, false},
        {"NaN delay fires at once", std::nan(""), 1, {0, 10}, {0}, false},
        {"long gap: one firing, then on from the late time", 100, 0, {1050, 1100, 1150, 1250}, {1050, 1150, 1250},
         true},
        {"zero delay repeats once per update", 0, 3, {1, 2, 3, 4}, {1, 2, 3}, false},
    };
    for (const auto& c : cases) {
        Timers timers;
        TimerId id = 0;
        std::vector<int> counts;
        EXPECT_EQ(fireTimes(timers, id, c.delay, c.iterations, c.updates, &counts), c.expected) << c.what;
        // The count in the event starts at 1 and grows by one per firing, for endless timers too.
        for (size_t i = 0; i < counts.size(); ++i) EXPECT_EQ(counts[i], static_cast<int>(i) + 1) << c.what;
        EXPECT_EQ(timers.isActive(id), c.activeAfter) << c.what;
        // A timer that has used up its iterations must leave the set, not merely stop firing.
        EXPECT_EQ(timers.count(), c.activeAfter ? 1u : 0u) << c.what;
    }
}

TEST(Timers, DueTimersFireInDueOrderThenInCreationOrder) {
    Timers timers;
    std::string order;
    // The latest timer is created first, so creation order alone would give the wrong string. Only
    // b1 and b2 share a due time, and there the earlier created one goes first.
    timers.performWithDelay(300, [&](const TimerEvent&) { order += "c"; });
    timers.performWithDelay(100, [&](const TimerEvent&) { order += "a"; });
    timers.performWithDelay(200, [&](const TimerEvent&) { order += "b1"; });
    timers.performWithDelay(200, [&](const TimerEvent&) { order += "b2"; });
    timers.update(1000);
    EXPECT_EQ(order, "ab1b2c");
}

TEST(Timers, PauseKeepsTheTimeLeftAndResumeRunsIt) {
    Timers timers;
    std::vector<double> fired;
    const TimerId id = timers.performWithDelay(100, [&](const TimerEvent&) { fired.push_back(timers.now()); });
    timers.update(40);
    EXPECT_TRUE(timers.pause(id));
    EXPECT_FALSE(timers.pause(id));  // already paused
    timers.update(500);
    EXPECT_TRUE(fired.empty());
    // A paused timer still counts as active; it is merely not running.
    EXPECT_TRUE(timers.isActive(id));
    // Resuming counts from the last update, at 500. The pause at 40 left 100 - 40 = 60, so the new
    // due time is 560 and the update at 559 must not fire.
    EXPECT_TRUE(timers.resume(id));
    EXPECT_FALSE(timers.resume(id));
    timers.update(559);
    EXPECT_TRUE(fired.empty());
    timers.update(560);  // 60 ms were left at the pause
    EXPECT_EQ(fired, std::vector<double>{560});
    EXPECT_FALSE(timers.pause(id));  // done
    EXPECT_FALSE(timers.cancel(id));
    EXPECT_FALSE(timers.resume(12345));
}

TEST(Timers, PausedTimerCanBeCancelled) {
    Timers timers;
    int fired = 0;
    const TimerId id = timers.performWithDelay(10, [&](const TimerEvent&) { ++fired; });
    timers.pause(id);
    EXPECT_TRUE(timers.cancel(id));
    // Cancelling also drops the paused state, so there is nothing left to resume.
    EXPECT_FALSE(timers.resume(id));
    timers.update(100);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(timers.count(), 0u);
}

// Callbacks change the timer set while it is being run.
TEST(Timers, CallbacksMayChangeTimersWhileTheyRun) {
    // Each scenario builds its own timers; "a", "b" and "n" name the firings.
    {
        Timers t;
        std::string log;
        // Declared ahead of the call because the callback captures it by reference, while the id
        // is known only once performWithDelay returns. No update runs in between, so the callback
        // sees the real id.
        TimerId self = 0;
        self = t.performWithDelay(100, [&](const TimerEvent&) { log += "a"; t.cancel(self); }, 0);
        for (double now : {100, 200, 300}) t.update(now);
        EXPECT_EQ(log, "a") << "a repeating timer cancels itself";
        EXPECT_EQ(t.count(), 0u);
    }
    {
        Timers t;
        std::string log;
        TimerId b = 0;
        // Both timers are due by the first update at 100, and this one goes first because 50 is
        // before 60. The cancel must therefore reach a timer whose turn in the same update is
        // still to come.
        t.performWithDelay(50, [&](const TimerEvent&) { log += "a"; t.cancel(b); });
        b = t.performWithDelay(60, [&](const TimerEvent&) { log += "b"; });
        for (double now : {100, 200, 300}) t.update(now);
        EXPECT_EQ(log, "a") << "a timer cancels one due later in the same update";
    }
    {
        Timers t;
        std::string log;
        t.performWithDelay(100, [&](const TimerEvent&) {
            log += "a";
            t.performWithDelay(0, [&](const TimerEvent&) { log += "n"; });
        });
        t.update(100);
        EXPECT_EQ(log, "a") << "a timer added by a callback waits for the next update";
        t.update(101);
        EXPECT_EQ(log, "an");
    }
    {
        Timers t;
        std::string log;
        t.performWithDelay(100, [&](const TimerEvent&) { log += "a"; t.cancelAll(); });
        // Due at the same time but created second, so it has not yet run when cancelAll is called.
        // As it repeats forever, the updates at 200 and 300 would show it if it had survived.
        t.performWithDelay(100, [&](const TimerEvent&) { log += "b"; }, 0);
        for (double now : {100, 200, 300}) t.update(now);
        EXPECT_EQ(log, "a") << "cancelAll from a callback";
        EXPECT_EQ(t.count(), 0u);
        t.performWithDelay(0, [&](const TimerEvent&) { log += "n"; });
        t.update(400);
        EXPECT_EQ(log, "an") << "timers work again after cancelAll";
    }
    {
        Timers t;
        std::string log;
        TimerId self = 0;
        self = t.performWithDelay(100, [&](const TimerEvent& e) {
            log += std::to_string(e.count);
            // The pause is set during the firing at 200, so rescheduling the repeating timer
            // afterwards must not undo it. Once resumed, the count goes on to 3 instead of
            // starting again.
            if (e.count == 2) t.pause(self);
        }, 0);
        for (double now : {100, 200, 300, 400}) t.update(now);
        EXPECT_EQ(log, "12") << "a repeating timer pauses itself";
        t.resume(self);
        t.update(500);
        EXPECT_EQ(log, "123");
    }
}

TEST(Timers, ManyShortTimersLeaveNothingBehind) {
    Timers timers;
    int fired = 0;
    // Delays run from 0 to 6, so one update at 10 finds all of them due, with many sharing a due
    // time.
    for (int i = 0; i < 1000; ++i) timers.performWithDelay(i % 7, [&](const TimerEvent&) { ++fired; });
    timers.update(10);
    EXPECT_EQ(fired, 1000);
    EXPECT_EQ(timers.count(), 0u);
}
