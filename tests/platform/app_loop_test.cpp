/*
 * Drives the app one virtual frame at a time and checks the order of work within a frame and the
 * way touches find their objects. Tests queue input, advance the clock by one frame and step the
 * app, then read counters or a log filled by the listeners. Hit testing goes from the front object
 * to its groups and on to what lies behind, and a listener that returns true ends that walk.
 * Focus, removal of objects and transforms of groups are tested as changes to this path.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/app.h"

using namespace plat;

namespace {

// Inserts the rectangle in front of its earlier siblings. With the default anchors x and y are its
// centre, so 20 x 20 at (50, 50) covers 40..60 both ways.
std::shared_ptr<Rect> rect(const GroupPtr& parent, const std::string& name, float x, float y, float w, float h) {
    auto r = std::make_shared<Rect>(w, h);
    r->name = r->id = name;
    r->x = x;
    r->y = y;
    parent->insert(r);
    return r;
}

// The app is constructed from the clock, so the clock must stay declared first. frame advances the
// time before stepping, which makes the first step run at one frame's length, not at 0.
struct Loop {
    VirtualClock clock;
    App app{clock};
    void frame() {
        clock.advanceMs(App::kFrameMs);
        app.step();
    }
};

} // namespace

TEST(AppLoop, AFrameRunsInputTimersTweensSpritesEnterFrameThenHooks) {
    Loop l;
    std::vector<std::string> log;
    l.app.keyEvents().add("k", [&](const KeyEvent& k) { log.push_back("input:" + k.keyName); });
    l.app.timers().performWithDelay(0, [&](const TimerEvent&) { log.push_back("timer"); });
    auto r = rect(l.app.root(), "r", 0, 0, 1, 1);
    TweenParams p;
    // A tween of no length completes in the first frame, like the timer with no delay, so every
    // stage leaves its entry in a single step.
    p.time = 0;
    p.onComplete = [&] { log.push_back("tween"); };
    l.app.tweens().to(r, p);
    auto sheet = makeStripSheet("strip.png", 30, 10, 10, 10, 3);
    // At 8 ms a picture, 16.7 ms make two whole steps, from the first picture to the third. Seeing
    // frame3 in the enterFrame listener shows that sprites advance before it runs.
    auto sprite = std::make_shared<Sprite>(sheet, std::vector<int>{1, 2, 3}, 8.0, 0);
    sprite->play(0);
    l.app.trackSprite(sprite);
    l.app.enterFrame().add("f", [&](const FrameEvent& e) {
        log.push_back("enterFrame:" + std::to_string(e.frame) + ":frame" + std::to_string(sprite->frameNumber()));
        EXPECT_DOUBLE_EQ(e.timeMs, l.clock.nowMs());
    });
    l.app.addFrameHook([&](double) { log.push_back("hook"); });
    l.app.queueKey({"s", true});
    l.frame();  // 16.7 ms: the sprite is on its third frame
    EXPECT_EQ(log, (std::vector<std::string>{"input:s", "timer", "tween", "enterFrame:1:frame3", "hook"}));
    EXPECT_EQ(l.app.frameCount(), 1);
}

TEST(AppLoop, InputQueuedDuringAFrameWaitsForTheNext) {
    Loop l;
    int keys = 0;
    l.app.keyEvents().add("k", [&](const KeyEvent&) { ++keys; });
    l.app.enterFrame().add("f", [&](const FrameEvent& e) {
        // The check on the frame number keeps it to one key; without it each frame would queue
        // another.
        if (e.frame == 1) l.app.queueKey({"x", true});
    });
    l.frame();
    EXPECT_EQ(keys, 0);
    l.frame();
    EXPECT_EQ(keys, 1);
}

TEST(AppLoop, SpritesStopFollowingOnceDestroyed) {
    Loop l;
    auto sheet = makeStripSheet("strip.png", 30, 10, 10, 10, 3);
    auto sprite = std::make_shared<Sprite>(sheet, std::vector<int>{1, 2, 3}, 10.0, 0);
    sprite->play(0);
    l.app.trackSprite(sprite);
    sprite.reset();
    l.frame();  // no dangling sprite is advanced
    SUCCEED();
}

// Positions are in window pixels; events carry content coordinates (the root's space).
TEST(AppLoop, FocusKeepsLaterPhasesOnTheObject) {
    Loop l;
    l.app.root()->xScale = l.app.root()->yScale = 2;
    l.app.root()->x = 10;
    // Windows map to content as (x - 10) / 2 and y / 2: (110, 100) becomes (50, 50), and (410,
    // 300) becomes (200, 150).
    auto btn = rect(l.app.root(), "btn", 50, 50, 20, 20);  // window 90..130
    std::vector<std::string> log;
    btn->addTouchListener([&](const TouchEvent& e) {
        // The names are picked by the numeric value of the phase, so their order must match that
        // of TouchPhase.
        static const char* names[] = {"began", "moved", "ended", "cancelled"};
        log.push_back(std::string(names[static_cast<int>(e.phase)]) + "@" + std::to_string(static_cast<int>(e.x)) +
                      "," + std::to_string(static_cast<int>(e.y)) + " from " +
                      std::to_string(static_cast<int>(e.xStart)));
        // The move goes to (200, 150), far outside the button's 40..60, so without focus neither
        // it nor the end would arrive here.
        if (e.phase == TouchPhase::Began) l.app.setFocus(e.target.lock());
        return true;
    });
    int taps = 0;
    btn->addTapListener([&](const TouchEvent&) { ++taps; return true; });
    l.app.queueTouch(TouchPhase::Began, 110, 100);
    l.app.queueTouch(TouchPhase::Moved, 410, 300);
    l.app.queueTouch(TouchPhase::Ended, 410, 300);
    l.app.queueTouch(TouchPhase::Moved, 410, 300);  // focus is gone: nothing under it
    l.frame();
    EXPECT_EQ(log, (std::vector<std::string>{"began@50,50 from 50", "moved@200,150 from 50", "ended@200,150 from 50"}));
    EXPECT_EQ(taps, 0);  // it moved far: no tap
}

TEST(AppLoop, FocusOnARemovedObjectFallsBackToHitTesting) {
    Loop l;
    auto screen = std::make_shared<Group>();
    l.app.root()->insert(screen);
    auto btn = rect(screen, "btn", 50, 50, 20, 20);
    auto under = rect(l.app.root(), "under", 300, 300, 40, 40);
    l.app.root()->toBack(under);
    int btnEvents = 0, underEvents = 0;
    btn->addTouchListener([&](const TouchEvent& e) {
        ++btnEvents;
        l.app.setFocus(e.target.lock());
        // The local pointer keeps the screen alive, so it is leaving the tree, not being
        // destroyed, that ends the focus. The end at (300, 300) then goes to the object found
        // there.
        screen->removeSelf();  // the screen closes on the touch
        return true;
    });
    under->addTouchListener([&](const TouchEvent&) { ++underEvents; return true; });
    l.app.queueTouch(TouchPhase::Began, 50, 50);
    l.app.queueTouch(TouchPhase::Ended, 300, 300);
    l.frame();
    EXPECT_EQ(btnEvents, 1);
    EXPECT_EQ(underEvents, 1);
}

TEST(AppLoop, TapNeedsABeganAndAnEndNearIt) {
    struct Case {
        const char* what;
        bool began;
        float endX;
        TouchPhase end;
        bool tap;
    } cases[] = {
        {"same place", true, 100, TouchPhase::Ended, true},
        {"20 px off", true, 120, TouchPhase::Ended, true},
        {"30 px off", true, 130, TouchPhase::Ended, false},
        {"cancelled", true, 100, TouchPhase::Cancelled, false},
        {"an end without a start", false, 100, TouchPhase::Ended, false},
    };
    for (const auto& c : cases) {
        Loop l;
        // Covers x 0..200, so all the end points lie on it: a tap refused at 130 is refused for
        // its distance from the start, not for missing the object. The limit lies between 20 and
        // 30 px.
        auto wide = rect(l.app.root(), "wide", 100, 100, 200, 50);
        int taps = 0;
        wide->addTapListener([&](const TouchEvent& e) {
            ++taps;
            EXPECT_EQ(e.target.lock(), wide);
            return true;
        });
        if (c.began) l.app.queueTouch(TouchPhase::Began, 100, 100);
        l.app.queueTouch(c.end, c.endX, 100);
        l.frame();
        EXPECT_EQ(taps, c.tap ? 1 : 0) << c.what;
    }
}

// A group rotated by 90 degrees and scaled by 2 at window (100, 100) holds a
// 20 x 10 rectangle at (10, 0): on screen it covers x 90..110, y 100..140.
TEST(AppLoop, HitTestingFollowsRotatedAndScaledGroups) {
    // A local point lands at window x = 100 - 2 * y and window y = 100 + 2 * x, so the centre (10,
    // 0) shows at (100, 120). Anchored at its top left, the rectangle spans local x 10..30 and y
    // 0..10, which gives the other ranges.
    struct Case {
        const char* what;
        float anchorX, anchorY;
        float px, py;
        bool hit;
    } cases[] = {
        {"centre", 0.5f, 0.5f, 100, 120, true},
        {"near a corner", 0.5f, 0.5f, 91, 139, true},
        {"right of it", 0.5f, 0.5f, 115, 120, false},
        {"above it", 0.5f, 0.5f, 100, 95, false},
        {"where it would be unrotated", 0.5f, 0.5f, 135, 100, false},
        // Anchored at its top left, it covers x 80..100, y 120..160.
        {"anchored, inside", 0.f, 0.f, 85, 155, true},
        {"anchored, old centre", 0.f, 0.f, 105, 110, false},
    };
    for (const auto& c : cases) {
        Loop l;
        auto g = std::make_shared<Group>();
        g->x = 100;
        g->y = 100;
        g->rotation = 90;
        g->xScale = g->yScale = 2;
        l.app.root()->insert(g);
        auto r = rect(g, "r", 10, 0, 20, 10);
        r->anchorX = c.anchorX;
        r->anchorY = c.anchorY;
        const auto hits = l.app.hitTest(c.px, c.py);
        EXPECT_EQ(!hits.empty() && hits.front() == r, c.hit) << c.what;
        if (c.hit) {
            EXPECT_EQ(hits.back(), l.app.root()) << c.what << ": groups follow their children";
        }
    }
}

TEST(AppLoop, FlattenedObjectsTakeNoTouches) {
    Loop l;
    auto g = std::make_shared<Group>();
    // A scale of 0 cannot be inverted, so no window point maps back into the group. The touch at
    // (0, 0) falls exactly on the flattened rectangle and must still find nothing.
    g->xScale = 0;
    l.app.root()->insert(g);
    rect(g, "r", 0, 0, 50, 50);
    EXPECT_TRUE(l.app.hitTest(0, 0).empty());
}

TEST(AppLoop, ChildrenHearATouchBeforeTheirGroup) {
    Loop l;
    auto btn = std::make_shared<Group>();
    btn->x = btn->y = 50;
    l.app.root()->insert(btn);
    auto face = rect(btn, "bg", 0, 0, 40, 40);
    std::string log;
    // Captured by reference, so the second touch meets the same listener with another answer:
    // declined, the touch goes on to the group; consumed, it stops at the face.
    bool faceConsumes = false;
    face->addTouchListener([&](const TouchEvent&) { log += "face "; return faceConsumes; });
    btn->addTouchListener([&](const TouchEvent& e) {
        log += "group ";
        EXPECT_EQ(e.target.lock(), btn);
        return true;
    });
    l.app.queueTouch(TouchPhase::Began, 55, 45);
    l.frame();
    faceConsumes = true;
    l.app.queueTouch(TouchPhase::Began, 55, 45);
    l.frame();
    EXPECT_EQ(log, "face group face ");
}

// A button that closes its screen on touch: what was in the screen hears no more of it.
TEST(AppLoop, ObjectsRemovedByAListenerHearNoMoreOfTheTouch) {
    Loop l;
    // All the rectangles overlap at (0, 0), and the later ones lie in front: close, then panel,
    // then their screen, then below.
    auto below = rect(l.app.root(), "below", 0, 0, 100, 100);
    auto screen = std::make_shared<Group>();
    l.app.root()->insert(screen);
    auto panel = rect(screen, "panel", 0, 0, 100, 100);
    auto close = rect(screen, "close", 0, 0, 20, 20);
    std::string log;
    close->addTouchListener([&](const TouchEvent&) {
        log += "close ";
        screen->removeSelf();
        // Returning false lets the touch go on, so panel and screen stay silent because they were
        // removed, not because the touch was consumed.
        return false;
    });
    panel->addTouchListener([&](const TouchEvent&) { log += "panel "; return false; });
    screen->addTouchListener([&](const TouchEvent&) { log += "screen "; return false; });
    below->addTouchListener([&](const TouchEvent&) { log += "below "; return true; });
    l.app.queueTouch(TouchPhase::Began, 0, 0);
    l.frame();
    EXPECT_EQ(log, "close below ");
}
