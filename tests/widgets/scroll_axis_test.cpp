#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/widgets/scroll_axis.h"

using plat::ScrollAxis;

namespace {

constexpr double kFrame = 1000.0 / 60.0;

// Steps frames until the axis rests; returns how many it took (or limit + 1),
// and the furthest it went either way meanwhile.
struct Motion {
    int frames = 0;
    float lowest = 0, highest = 0;
};

Motion runToRest(ScrollAxis& a, int limit = 1200) {
    Motion r{0, a.pos(), a.pos()};
    while (a.moving() && r.frames <= limit) {
        a.step(kFrame);
        ++r.frames;
        r.lowest = std::min(r.lowest, a.pos());
        r.highest = std::max(r.highest, a.pos());
    }
    return r;
}

ScrollAxis axis(float view, float content, float at = 0) {
    ScrollAxis a;
    a.setLengths(view, content);
    a.dragTo(at);
    return a;
}

} // namespace

// Far from the ends a throw glides on and stops by itself, about speed x the
// decay time further, in the direction thrown.
TEST(ScrollAxis, MomentumStopsByItself) {
    for (const float speed : {0.005f, 0.3f, 1.f, 3.f, -2.f}) {
        ScrollAxis a = axis(400, 100000, 50000);
        a.release(speed);
        const Motion r = runToRest(a);
        ASSERT_FALSE(a.moving()) << speed;
        const float travelled = a.pos() - 50000;
        if (std::fabs(speed) < ScrollAxis::kStopSpeed) {
            EXPECT_EQ(travelled, 0) << "too slow to glide";
            continue;
        }
        const float expected = (speed - std::copysign(ScrollAxis::kStopSpeed, speed)) * ScrollAxis::kMomentumMs;
        EXPECT_NEAR(travelled, expected, std::fabs(expected) * 0.03f + 1) << speed;
        // It stops when the speed falls below the floor: after tau * ln(v / floor).
        const double stopMs = ScrollAxis::kMomentumMs * std::log(std::fabs(speed) / ScrollAxis::kStopSpeed);
        EXPECT_NEAR(r.frames * kFrame, stopMs, 2 * kFrame) << speed;
    }
}

// A throw at an end passes it by a short way only, however fast, and comes
// back to rest exactly on it.
TEST(ScrollAxis, AThrowPastAnEndOvershootsALittleAndReturns) {
    struct Case {
        const char* what;
        float from, speed;
        float end;
    } cases[] = {
        {"gently towards the start", 100, -0.5f, 0},
        {"hard towards the start", 100, -10, 0},
        {"wildly towards the start", 10, -1e6f, 0},
        {"gently towards the end", 500, 0.5f, 600},
        {"hard towards the end", 500, 10, 600},
    };
    for (const auto& c : cases) {
        ScrollAxis a = axis(400, 1000, c.from);  // scrolls 0..600
        ASSERT_EQ(a.limit(), 600);
        a.release(c.speed);
        const Motion r = runToRest(a);
        EXPECT_FALSE(a.moving()) << c.what;
        EXPECT_EQ(a.pos(), c.end) << c.what;
        const float overshoot = c.end == 0 ? -r.lowest : r.highest - 600;
        EXPECT_GT(overshoot, 0) << c.what;
        EXPECT_LE(overshoot, a.maxOvershoot() + 0.5f) << c.what;
        EXPECT_LT(r.frames * kFrame, 3000) << c.what;
    }
}

// Dragged past an end, the content follows less and less and never by a whole
// view; let go, it returns to the end.
TEST(ScrollAxis, DraggingPastAnEndStretchesAndSpringsBack) {
    struct Case {
        float wanted;
        float end;
    } cases[] = {{-50, 0}, {-5000, 0}, {650, 600}, {1e9f, 600}};
    for (const auto& c : cases) {
        ScrollAxis a = axis(400, 1000, 300);
        a.dragTo(c.wanted);
        const float over = std::fabs(a.pos() - c.end);
        EXPECT_GT(over, 0) << c.wanted;
        EXPECT_LT(over, std::fabs(c.wanted - c.end) * 0.6f) << c.wanted;
        EXPECT_LT(over, 400) << c.wanted;
        a.release(0);
        runToRest(a);
        EXPECT_EQ(a.pos(), c.end) << c.wanted;
    }
}

// With pages a release lands on the nearest page, or on the next one in the
// direction of a flick, never outside the content.
TEST(ScrollAxis, ReleaseSnapsToTheNearestPageOrTheFlickedOne) {
    struct Case {
        float at, speed;
        float page;
    } cases[] = {
        {100, 0, 0},      {149, 0, 0},      {151, 0, 300},   {449, 0, 300},  {460, 0.1f, 600},
        {100, 0.5f, 300}, {500, -0.5f, 300}, {600, 0.5f, 600}, {600, -0.5f, 600},
        {1150, 2, 1200},  {-50, -1, 0},     {1300, 0, 1200}, {1300, 5, 1200},
    };
    for (const auto& c : cases) {
        ScrollAxis a = axis(300, 1500, c.at);  // pages at 0, 300 .. 1200
        a.setPage(300);
        a.release(c.speed);
        runToRest(a);
        EXPECT_EQ(a.pos(), c.page) << "from " << c.at << " at " << c.speed;
    }
}

TEST(ScrollAxis, AGlideTakesItsTimeAndStaysInBounds) {
    ScrollAxis a = axis(400, 1000, 0);
    a.glideTo(500, 300);
    EXPECT_EQ(a.heading(), 500);
    for (int i = 0; i < 9; ++i) a.step(kFrame);  // 150 ms
    EXPECT_GT(a.pos(), 250);  // eased out: past half way at half time
    EXPECT_LT(a.pos(), 500);
    for (int i = 0; i < 9; ++i) a.step(kFrame);
    EXPECT_EQ(a.pos(), 500);
    EXPECT_FALSE(a.moving());

    struct Case {
        float target;
        double ms;
        float end;
    } cases[] = {{5000, 200, 600}, {-10, 200, 0}, {250, 0, 250}, {250, -5, 250},
                 {std::numeric_limits<float>::quiet_NaN(), 200, 100},
                 {300, std::numeric_limits<double>::infinity(), 300}};
    for (const auto& c : cases) {
        a.glideTo(100, 0);
        a.glideTo(c.target, c.ms);
        runToRest(a);
        EXPECT_EQ(a.pos(), c.end) << c.target << " in " << c.ms;
    }
}

TEST(ScrollAxis, ContentShorterThanTheViewDoesNotScroll) {
    for (const float content : {0.f, 200.f, 400.f, std::numeric_limits<float>::quiet_NaN(), -5.f}) {
        ScrollAxis a = axis(400, content, 0);
        EXPECT_EQ(a.limit(), 0) << content;
        a.release(3);
        runToRest(a);
        EXPECT_EQ(a.pos(), 0) << content;
    }
}
