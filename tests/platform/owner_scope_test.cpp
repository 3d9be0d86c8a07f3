#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/owner_scope.h"
#include "platform/display/shapes.h"

using namespace plat;

namespace {

TweenParams moveX(float to, double time, std::string group = "") {
    TweenParams p;
    p.time = time;
    p.to.x = to;
    p.group = std::move(group);
    return p;
}

struct Clocked {
    Timers timers;
    Tweens tweens;
    double now = 0;
    void advance(double ms) {
        for (double end = now + ms; now < end;) {
            now += 10;
            timers.update(now);
            tweens.update(now);
        }
    }
};

} // namespace

TEST(TweenGroups, EachGroupPausesAndResumesOnItsOwn) {
    Clocked c;
    auto world = std::make_shared<Group>(), menu = std::make_shared<Group>();
    c.tweens.to(world, moveX(100, 100));
    c.tweens.to(menu, moveX(100, 100, "menus"));
    c.advance(50);
    c.tweens.pauseAll();  // the run's pause: the world stands, the menu goes on
    c.advance(100);
    EXPECT_FLOAT_EQ(world->x, 50);
    EXPECT_FLOAT_EQ(menu->x, 100);
    EXPECT_TRUE(c.tweens.paused());
    EXPECT_FALSE(c.tweens.groupPaused("menus"));

    // A tween started into a standing group waits for it, then runs its whole time.
    auto late = std::make_shared<Group>();
    c.tweens.to(late, moveX(100, 100));
    c.advance(30);
    EXPECT_FLOAT_EQ(late->x, 0);
    c.tweens.resumeAll();
    c.advance(50);
    EXPECT_FLOAT_EQ(world->x, 100);
    EXPECT_FLOAT_EQ(late->x, 50);

    // A named group's pause holds that group only.
    auto again = std::make_shared<Group>();
    c.tweens.to(again, moveX(100, 100, "menus"));
    c.tweens.pauseGroup("menus");
    c.advance(100);
    EXPECT_FLOAT_EQ(again->x, 0);
    EXPECT_FLOAT_EQ(late->x, 100);
    c.tweens.resumeGroup("menus");
    c.advance(100);
    EXPECT_FLOAT_EQ(again->x, 100);
}

TEST(OwnerScope, CancelStopsWhatTheOwnerStartedAndNothingElse) {
    Clocked c;
    ListenerList<int> frames;
    auto node = std::make_shared<Group>(), other = std::make_shared<Group>();
    std::vector<std::string> fired;
    auto scope = std::make_unique<OwnerScope>(c.timers, c.tweens, "menus");
    scope->later(100, [&] { fired.push_back("scoped"); });
    scope->timer(20, [&](const TimerEvent&) { fired.push_back("tick"); }, 0);
    scope->to(node, moveX(100, 200));
    EXPECT_TRUE(scope->listen(frames, "screen.frame", [&](int) { fired.push_back("frame"); }));
    c.timers.performWithDelay(100, [&](const TimerEvent&) { fired.push_back("unscoped"); });
    c.tweens.to(other, moveX(100, 200));
    EXPECT_EQ(scope->liveTimers(), 2u);
    EXPECT_EQ(scope->liveTweens(), 1u);
    EXPECT_EQ(scope->liveListeners(), 1u);

    c.advance(10);
    scope->cancel();
    EXPECT_EQ(scope->live(), 0u);
    frames.dispatch(1);
    c.advance(300);
    EXPECT_EQ(fired, std::vector<std::string>{"unscoped"});
    EXPECT_FLOAT_EQ(node->x, 5);
    EXPECT_FLOAT_EQ(other->x, 100);
    EXPECT_EQ(frames.count(), 0u);

    // The scope's end cancels too; a tween keeps a group of its own choosing.
    scope->later(10, [&] { fired.push_back("late"); });
    TweenParams p = moveX(0, 100, "world");
    scope->to(node, p);
    c.tweens.pauseGroup("menus");
    c.advance(100);
    EXPECT_FLOAT_EQ(node->x, 0);  // "world" was not paused
    auto token = scope->token();
    scope.reset();
    EXPECT_TRUE(token.expired());
    c.advance(100);
    EXPECT_EQ(fired.back(), "late");  // it fired before the end
    EXPECT_EQ(c.timers.count(), 0u);
}

TEST(OwnerScope, ForgetsWhatFinishedAndSurvivesCancelFromItsOwnCallback) {
    Clocked c;
    OwnerScope scope(c.timers, c.tweens);
    int runs = 0;
    for (int i = 0; i < 100; ++i) {
        scope.later(10, [&] { ++runs; });
        c.advance(10);
    }
    EXPECT_EQ(runs, 100);
    EXPECT_EQ(scope.live(), 0u);

    // A token from before a cancel stays expired; the next work gets a fresh one.
    auto before = scope.token();
    EXPECT_FALSE(before.expired());
    scope.cancel();
    EXPECT_TRUE(before.expired());
    auto after = scope.token();
    EXPECT_FALSE(after.expired());
    EXPECT_TRUE(before.expired());

    // A callback that cancels its own scope (a screen closing itself) stops its siblings.
    bool sibling = false;
    scope.later(10, [&] { scope.cancel(); });
    scope.later(20, [&] { sibling = true; });
    c.advance(50);
    EXPECT_FALSE(sibling);
}
