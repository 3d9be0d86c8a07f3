/*
 * Checks the easing curves alone first, then the tweens that use them to move properties of
 * display objects. A test fills in the parameters, hands them over with a target, and steps time
 * with absolute update values, reading the properties after each step. The expected numbers follow
 * from start + (target - start) * curve(progress), with progress running from 0 to 1 once the
 * delay is over. Later tests cover chaining, cancelling, pausing, and targets that vanish while a
 * tween is under way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/anim/easing.h"
#include "platform/anim/tweens.h"
#include "platform/display/shapes.h"

using namespace plat;

namespace {

// Sets a target for x alone. Properties without a target are left untouched by the tween, which
// lets several tweens share one object.
TweenParams moveX(float to, double time, double delay = 0, Easing e = ease::linear) {
    TweenParams p;
    p.time = time;
    p.delay = delay;
    p.easing = e;
    p.to.x = to;
    return p;
}

// Holds the curves that run from 0 to 1. continuousLoop is left out because it returns to 0 at the
// end, and would fail the test that walks this list.
const char* const kEasings[] = {"linear",  "inQuad",  "outQuad",    "inOutQuad", "inCubic",   "outCubic",
                                "inOutCubic", "inSine", "outSine",  "inOutSine", "inExpo",    "outExpo",
                                "inOutExpo", "inBack",  "outBack",  "inOutBack", "outBounce", "inBounce",
                                "outElastic"};

} // namespace

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (const char* name : kEasings) {
        const Easing f = ease::byName(name);
        EXPECT_NEAR(f(0.f), 0.f, 1e-3f) << name;
        EXPECT_NEAR(f(1.f), 1.f, 1e-3f) << name;
    }
    // An unknown name falls back to linear instead of a null function, so the result can be called
    // without a check.
    EXPECT_EQ(ease::byName("noSuchCurve"), &ease::linear);
}

TEST(Easing, ShapesOfTheCurves) {
    // Points are picked where the value is easy to work out: inOutCubic at 0.25 is (2 * 0.25)^3 /
    // 2 = 0.0625, and outBounce at 1 / 2.75 is the moment it first touches 1.
    struct Case {
        const char* name;
        float at;
        float expected;
    } cases[] = {
        {"inQuad", 0.5f, 0.25f},  {"outQuad", 0.5f, 0.75f},    {"inOutQuad", 0.5f, 0.5f},
        {"inCubic", 0.5f, 0.125f}, {"outCubic", 0.5f, 0.875f}, {"inOutCubic", 0.25f, 0.0625f},
        {"outSine", 0.5f, 0.70711f}, {"inOutSine", 0.5f, 0.5f}, {"inOutExpo", 0.5f, 0.5f},
        {"outBounce", 1 / 2.75f, 1.f}, {"continuousLoop", 0.5f, 1.f}, {"continuousLoop", 1.f, 0.f},
        {"continuousLoop", 0.25f, 0.5f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ease::byName(c.name)(c.at), c.expected, 1e-4f) << c.name << " at " << c.at;

    // outBack overshoots past 1 (by about 10 %) before it settles; inBack dips below 0 first.
    float maxOut = 0, minIn = 0;
    // Steps of 0.01 come close enough to the peak and the dip for the tolerance of 0.01 used
    // below.
    for (int i = 0; i <= 100; ++i) {
        maxOut = std::max(maxOut, ease::outBack(static_cast<float>(i) / 100));
        minIn = std::min(minIn, ease::inBack(static_cast<float>(i) / 100));
    }
    EXPECT_NEAR(maxOut, 1.1f, 0.01f);
    EXPECT_NEAR(minIn, -0.1f, 0.01f);
}

TEST(Tweens, DelayThenTimeWithTheStartTakenWhenTheDelayEnds) {
    Tweens tw;
    auto r = std::make_shared<Rect>(10.f, 10.f);
    int done = 0;
    // Made at time 0, so the tween waits until 500 and ends at 1500.
    auto p = moveX(100, 1000, 500);
    p.onComplete = [&] { ++done; };
    const TweenId id = tw.to(r, p);
    tw.update(250);
    r->x = 20;  // moved during the delay: the tween starts from here
    tw.update(500);
    EXPECT_FLOAT_EQ(r->x, 20);
    // Half of the 1000 has passed since the delay ended: 20 + (100 - 20) * 0.5 = 60. A start taken
    // at creation, when x was 0, would give 50.
    tw.update(1000);
    EXPECT_FLOAT_EQ(r->x, 60);
    EXPECT_EQ(done, 0);
    tw.update(1600);  // past the end: snaps to the target
    EXPECT_FLOAT_EQ(r->x, 100);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(tw.isActive(id));
    // A finished tween must let go of its target: the value written here has to survive the next
    // update.
    r->x = 5;
    tw.update(2000);
    EXPECT_FLOAT_EQ(r->x, 5);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(tw.count(), 0u);
}

TEST(Tweens, EveryPropertyReachesItsTarget) {
    Tweens tw;
    auto r = std::make_shared<Rect>(10.f, 20.f);
    TweenParams p;
    p.time = 100;
    // The targets from x to height all differ, so a value written to the wrong property shows up.
    p.to.x = 1;
    p.to.y = 2;
    p.to.xScale = 3;
    p.to.yScale = 4;
    p.to.rotation = 90;
    p.to.alpha = 0.25f;
    p.to.width = 50;
    p.to.height = 60;
    p.to.fill = Color{0, 0.5f, 1, 0.5f};
    tw.to(r, p);
    tw.update(0);
    tw.update(100);
    EXPECT_FLOAT_EQ(r->x, 1);
    EXPECT_FLOAT_EQ(r->y, 2);
    EXPECT_FLOAT_EQ(r->xScale, 3);
    EXPECT_FLOAT_EQ(r->yScale, 4);
    EXPECT_FLOAT_EQ(r->rotation, 90);
    EXPECT_FLOAT_EQ(r->alpha, 0.25f);
    EXPECT_FLOAT_EQ(r->w, 50);
    EXPECT_FLOAT_EQ(r->h, 60);
    EXPECT_FLOAT_EQ(r->fill.g, 0.5f);
    EXPECT_FLOAT_EQ(r->fill.a, 0.5f);
}

TEST(Tweens, EasingShapesTheWayAndTheEndIsExact) {
    struct Case {
        const char* name;
        float atHalf;  // x at half time of a 0 -> 100 tween
        float atEnd;
    } cases[] = {
        {"linear", 50, 100},
        {"inQuad", 25, 100},
        {"outQuad", 75, 100},
        {"outBack", 100 * ease::outBack(0.5f), 100},
        {"outBounce", 100 * ease::outBounce(0.5f), 100},
        {"continuousLoop", 100, 0},  // a pulse ends where it began
    };
    for (const auto& c : cases) {
        Tweens tw;
        auto r = std::make_shared<Rect>(1.f, 1.f);
        tw.to(r, moveX(100, 1000, 0, ease::byName(c.name)));
        tw.update(0);
        tw.update(500);
        EXPECT_NEAR(r->x, c.atHalf, 1e-3) << c.name;
        // The end value also goes through the curve. Writing the plain target at the end would
        // leave continuousLoop at 100 instead of 0.
        tw.update(1000);
        EXPECT_NEAR(r->x, c.atEnd, 1e-4) << c.name;
    }
}

TEST(Tweens, DeltaTweensAddToTheStartAndAlphaStaysInRange) {
    Tweens tw;
    auto r = std::make_shared<Rect>(1.f, 1.f);
    r->x = 10;
    r->alpha = 0.5f;
    TweenParams p;
    p.time = 100;
    // With delta set, targets are offsets from the start: x goes to 10 + 5 = 15, while alpha would
    // reach 0.5 + 2 = 2.5 and is held at 1.
    p.delta = true;
    p.to.x = 5;
    p.to.alpha = 2;  // would pass 1
    tw.to(r, p);
    tw.update(0);
    tw.update(100);
    EXPECT_FLOAT_EQ(r->x, 15);
    EXPECT_FLOAT_EQ(r->alpha, 1);
}

TEST(Tweens, CompletionMayStartTheNextTween) {
    Tweens tw;
    auto r = std::make_shared<Rect>(1.f, 1.f);
    std::vector<std::string> log;
    auto first = moveX(100, 100);
    first.onComplete = [&] {
        // Logs x to show that the final value is written before the completion runs. The follow-up
        // tween depends on that, as it takes its start from the object.
        log.push_back("first@" + std::to_string(static_cast<int>(r->x)));
        auto second = moveX(0, 100);
        second.onComplete = [&] { log.push_back("second@" + std::to_string(static_cast<int>(r->x))); };
        // Adds a tween while update is still going through the set, so the set must tolerate
        // growing at this point.
        tw.to(r, second);
    };
    tw.to(r, first);
    tw.update(0);
    tw.update(100);
    // The second tween counts from 100, the time of the update that ran the callback, and not from
    // this update. Half its time is gone, so x is half way from 100 to 0.
    tw.update(150);
    EXPECT_FLOAT_EQ(r->x, 50);  // the second tween started from 100 at 100 ms
    tw.update(200);
    EXPECT_EQ(log, (std::vector<std::string>{"first@100", "second@0"}));
    EXPECT_EQ(tw.count(), 0u);
}

TEST(Tweens, CancelStopsWithoutCompletion) {
    Tweens tw;
    auto a = std::make_shared<Rect>(1.f, 1.f);
    auto b = std::make_shared<Rect>(1.f, 1.f);
    int done = 0;
    auto p = moveX(100, 100);
    p.onComplete = [&] { ++done; };
    const TweenId one = tw.to(a, p);
    // The copy carries the completion callback too, so all three tweens share the counter. The
    // final count of 1 means that only the one left uncancelled completed.
    TweenParams q = p;
    // Clears the copied x target; otherwise both tweens on this object would move x, and
    // cancelling the first would not stop it.
    q.to = {};
    q.to.y = 100;
    tw.to(a, q);
    tw.to(b, p);
    tw.update(0);
    tw.update(50);
    EXPECT_TRUE(tw.cancel(one));
    EXPECT_FALSE(tw.cancel(one));
    // Cancels by target, so the remaining tween on the other object goes on.
    tw.cancelAll(b.get());
    tw.update(200);
    EXPECT_FLOAT_EQ(a->x, 50);   // cancelled half way
    EXPECT_FLOAT_EQ(a->y, 100);  // its other tween ran on
    EXPECT_FLOAT_EQ(b->x, 50);
    EXPECT_EQ(done, 1);
}

TEST(Tweens, CancelAllFromACompletionStopsTheRest) {
    Tweens tw;
    auto r = std::make_shared<Rect>(1.f, 1.f);
    auto p = moveX(100, 100);
    p.onComplete = [&] { tw.cancelAll(r.get()); };
    tw.to(r, p);
    TweenParams slow;
    slow.time = 1000;
    slow.to.y = 100;
    tw.to(r, slow);
    tw.update(0);
    tw.update(100);
    tw.update(1000);
    // An upper bound rather than an exact value: it leaves open whether the slow tween still gets
    // its step in the update that cancels it. Had it run on, y would have reached 100 by 1000.
    EXPECT_LT(r->y, 100);
    EXPECT_EQ(tw.count(), 0u);
}

// A global pause stops time for every tween; nothing jumps on resume.
TEST(Tweens, PauseAllStopsTimeAndResumeShiftsIt) {
    Tweens tw;
    auto running = std::make_shared<Rect>(1.f, 1.f);
    auto delayed = std::make_shared<Rect>(1.f, 1.f);
    auto madeInPause = std::make_shared<Rect>(1.f, 1.f);
    tw.to(running, moveX(100, 1000));
    tw.to(delayed, moveX(100, 100, 600));
    tw.update(0);
    tw.update(500);
    tw.pauseAll();
    EXPECT_TRUE(tw.paused());
    // Made while time stands still, so its delay counts from the resume: it waits from 5000 to
    // 5100 and is half done at 5150.
    tw.to(madeInPause, moveX(100, 100, 100));
    tw.update(1500);
    tw.update(5000);
    EXPECT_FLOAT_EQ(running->x, 50);
    EXPECT_FLOAT_EQ(delayed->x, 0);
    // The pause lasted from 500 to the last update at 5000, so start times move by 4500. The
    // running tween now starts at 4500 and stands at 550 / 1000 = 55 at 5050; the delayed one
    // starts at 600 + 4500 = 5100.
    tw.resumeAll();
    tw.resumeAll();  // twice shifts once
    tw.update(5050);
    EXPECT_FLOAT_EQ(running->x, 55);
    EXPECT_FLOAT_EQ(delayed->x, 0);  // 100 ms of its delay were left
    EXPECT_FLOAT_EQ(madeInPause->x, 0);
    tw.update(5150);
    EXPECT_FLOAT_EQ(delayed->x, 50);
    EXPECT_FLOAT_EQ(madeInPause->x, 50);
    tw.update(6000);
    EXPECT_FLOAT_EQ(running->x, 100);
}

// What moves over a paused scene keeps its own time, started before or during the pause.
TEST(Tweens, ThoseThatIgnoreThePauseRunThroughItAndAreNotShiftedOnResume) {
    Tweens tw;
    auto held = std::make_shared<Rect>(1.f, 1.f);
    auto before = std::make_shared<Rect>(1.f, 1.f);
    auto during = std::make_shared<Rect>(1.f, 1.f);
    auto ignoring = [](TweenParams p) {
        p.ignoresPause = true;
        return p;
    };
    tw.to(held, moveX(100, 1000));
    tw.to(before, ignoring(moveX(100, 1000)));
    tw.update(0);
    tw.update(200);
    tw.pauseAll();
    // Unlike an ordinary tween made in a pause, this one counts from the current time, 200. It
    // starts at 300, is half done at 400 and ends at 500, before the resume.
    tw.to(during, ignoring(moveX(100, 200, 100)));
    tw.update(400);
    EXPECT_FLOAT_EQ(held->x, 20);
    EXPECT_FLOAT_EQ(before->x, 40);
    EXPECT_FLOAT_EQ(during->x, 50);
    tw.update(600);
    tw.resumeAll();
    tw.update(700);
    // Paused from 200 to 600, so its start moves by 400 and at 700 it has run for 300 of 1000. The
    // tween that ignored the pause keeps its start at 0 and stands at 70.
    EXPECT_FLOAT_EQ(held->x, 30);
    EXPECT_FLOAT_EQ(before->x, 70);
    EXPECT_FLOAT_EQ(during->x, 100);
}

TEST(Tweens, RemovedOrDestroyedTargetsEndSilently) {
    enum class How { RemoveSelf, RemoveParent, Destroy, RemoveDuringDelay };
    struct Case {
        const char* what;
        How how;
    } cases[] = {
        {"object removed", How::RemoveSelf},
        {"its group removed", How::RemoveParent},
        {"object destroyed", How::Destroy},
        {"removed before it started", How::RemoveDuringDelay},
    };
    for (const auto& c : cases) {
        Tweens tw;
        auto root = std::make_shared<Group>();
        auto screen = std::make_shared<Group>();
        root->insert(screen);
        auto r = std::make_shared<Rect>(1.f, 1.f);
        // A group would share ownership and keep the object alive after the reset below. An object
        // that was never in a group can still be tweened, as other tests do; it is the removal
        // that ends a tween, not the lack of a parent.
        if (c.how != How::Destroy) screen->insert(r);  // else only this test owns it
        int done = 0;
        auto p = moveX(100, 100, c.how == How::RemoveDuringDelay ? 50 : 0);
        p.onComplete = [&] { ++done; };
        tw.to(r, p);
        tw.update(0);
        tw.update(c.how == How::RemoveDuringDelay ? 10 : 50);
        // Read before the switch, because the reset there leaves r null.
        const float before = r->x;
        // Watches the object without owning it, so the test does not keep it alive. In the
        // destroyed case the lock below fails and the check on x is skipped.
        std::weak_ptr<Rect> weak = r;
        switch (c.how) {
        case How::RemoveSelf:
        case How::RemoveDuringDelay: r->removeSelf(); break;
        // The object stays in its group and only the group leaves the root, so the tween must
        // notice the removal of an ancestor as well.
        case How::RemoveParent: screen->removeSelf(); break;
        case How::Destroy: r.reset(); break;
        }
        tw.update(100);
        tw.update(500);
        EXPECT_EQ(done, 0) << c.what;
        EXPECT_EQ(tw.count(), 0u) << c.what;
        if (auto still = weak.lock()) {
            EXPECT_FLOAT_EQ(still->x, before) << c.what;
        }
    }
}

TEST(Tweens, FromJumpsToTheGivenValuesAndTweensBack) {
    Tweens tw;
    auto r = std::make_shared<Rect>(1.f, 1.f);
    r->x = 10;
    r->alpha = 1;
    r->y = 7;
    TweenParams p;
    p.time = 100;
    p.to.x = -90;
    p.to.alpha = 0;
    // The current values have to be read as targets before the given ones overwrite them. x then
    // runs from -90 back to 10 and is at -90 + 100 * 0.5 = -40 half way.
    tw.from(r, p);
    EXPECT_FLOAT_EQ(r->x, -90);  // at once, before any update
    EXPECT_FLOAT_EQ(r->alpha, 0);
    tw.update(0);
    tw.update(50);
    EXPECT_FLOAT_EQ(r->x, -40);
    EXPECT_FLOAT_EQ(r->alpha, 0.5f);
    tw.update(100);
    EXPECT_FLOAT_EQ(r->x, 10);
    EXPECT_FLOAT_EQ(r->alpha, 1);
    EXPECT_FLOAT_EQ(r->y, 7);  // not named: untouched
}

TEST(Tweens, HostileTimesAndNullTargetsAreHarmless) {
    Tweens tw;
    // A null target makes no tween, and the id 0 reports that.
    EXPECT_EQ(tw.to(nullptr, moveX(1, 100)), 0u);
    EXPECT_EQ(tw.from(nullptr, moveX(1, 100)), 0u);
    auto r = std::make_shared<Rect>(1.f, 1.f);
    int done = 0;
    for (double bad : {-5.0, std::nan(""), 0.0}) {
        // Each value serves as both time and delay, and negative, NaN and zero all act as zero.
        // The three tweens therefore start and finish within the single update(0), even without an
        // easing function.
        auto p = moveX(100, bad, bad);
        p.onComplete = [&] { ++done; };
        p.easing = nullptr;
        tw.to(r, p);
    }
    tw.update(0);
    EXPECT_FLOAT_EQ(r->x, 100);
    EXPECT_EQ(done, 3);
}
