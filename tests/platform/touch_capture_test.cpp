#include <gtest/gtest.h>

#include <SDL.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/runtime/platform.h"
#include "tests/support/harness.h"
#include "tests/widgets/widget_loop.h"

using namespace plat;
using test::Button;
using test::WidgetLoop;

namespace {

const char* phaseName(TouchPhase p) {
    switch (p) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Cancelled: return "cancelled";
    }
    return "?";
}

GroupPtr group(const GroupPtr& parent) {
    auto g = std::make_shared<Group>();
    parent->insert(g);
    return g;
}

} // namespace

// A group that claims a touch hears all of it; what lies under it hears nothing, not even a tap.
TEST(TouchCapture, AClaimedTouchGoesToTheClaimerAlone) {
    for (const bool claim : {true, false}) {
        WidgetLoop l;
        auto g = group(l.app.root());
        Button b(g, "b", 0, 0, 50, 50);
        std::vector<std::string> heard;
        g->addCaptureListener([&](const TouchEvent& e) {
            heard.push_back(phaseName(e.phase));
            EXPECT_EQ(e.target.lock(), g);
            return claim;
        });
        l.touch(TouchPhase::Began, 10, 10);
        l.touch(TouchPhase::Moved, 12, 10);
        l.touch(TouchPhase::Ended, 12, 10);
        if (claim) {
            EXPECT_EQ(heard, (std::vector<std::string>{"began", "moved", "ended"}));
            EXPECT_EQ(b.began + b.ended + b.taps, 0);
        } else {
            EXPECT_EQ(heard, (std::vector<std::string>{"began"}));
            EXPECT_EQ(b.began, 1);
            EXPECT_EQ(b.ended, 1);
            EXPECT_EQ(b.taps, 1);
        }
    }
}

// Only a group above what the touch reaches may claim it: a dimmer that takes
// the touch over a list keeps the list from hearing it; a picture that lets it
// through does not.
TEST(TouchCapture, OnlyGroupsAboveWhatTheTouchReachesMayClaimIt) {
    struct Case {
        const char* what;
        bool coverConsumes;
        bool coverHidden;
        bool listHidden;
        bool claimed;
    } cases[] = {
        {"a dimmer over the list", true, false, false, false},
        {"a picture that lets touches through", false, false, false, true},
        {"a hidden dimmer", true, true, false, true},
        {"a hidden list", false, false, true, false},
    };
    for (const auto& c : cases) {
        WidgetLoop l;
        auto list = group(l.app.root());
        list->visible = !c.listHidden;
        Button item(list, "item", 0, 0, 50, 50);
        Button cover(l.app.root(), "cover", 0, 0, 100, 100);
        cover.rect->visible = !c.coverHidden;
        if (!c.coverConsumes) cover.rect->touchListeners.clear();
        bool asked = false;
        list->addCaptureListener([&](const TouchEvent&) {
            asked = true;
            return true;
        });
        l.tap(10, 10);
        EXPECT_EQ(asked, c.claimed) << c.what;
    }
}

// A touch area stays touchable while unseen, and so does the group it is in.
TEST(TouchCapture, AnUnseenTouchAreaLetsItsGroupClaim) {
    WidgetLoop l;
    auto g = group(l.app.root());
    auto area = std::make_shared<Rect>(40, 40);
    area->alpha = 0;
    g->insert(area);
    int claims = 0;
    g->addCaptureListener([&](const TouchEvent& e) {
        if (e.phase == TouchPhase::Began) ++claims;
        return true;
    });
    l.tap(5, 5);
    EXPECT_EQ(claims, 0);
    area->isHitTestable = true;
    l.tap(5, 5);
    EXPECT_EQ(claims, 1);
}

// A claimer removed mid-touch hears no more of it, and the rest of the touch
// goes nowhere else either.
TEST(TouchCapture, AClaimerRemovedMidTouchTakesTheRestWithIt) {
    WidgetLoop l;
    Button under(l.app.root(), "under", 0, 0, 100, 100);
    auto g = group(l.app.root());
    Button b(g, "b", 0, 0, 50, 50);
    int heard = 0;
    g->addCaptureListener([&](const TouchEvent&) { return ++heard > 0; });
    l.touch(TouchPhase::Began, 10, 10);
    g->removeSelf();
    l.touch(TouchPhase::Ended, 10, 10);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(under.began + under.ended + under.taps + b.began + b.ended + b.taps, 0);
    l.tap(10, 10);  // the next touch is an ordinary one again
    EXPECT_EQ(under.taps, 1);
}

TEST(TouchCapture, DispatchWithinReachesOnlyWhatIsInside) {
    WidgetLoop l;
    Button outside(l.app.root(), "outside", 0, 0, 100, 100);
    auto g = group(l.app.root());
    Button inside(g, "inside", 0, 0, 50, 50);
    inside.rect->touchListeners.clear();  // lets the touch through to what is below
    inside.rect->addTouchListener([&](const TouchEvent&) { return false; });
    TouchEvent ev;
    ev.phase = TouchPhase::Began;
    ev.x = ev.y = 10;
    EXPECT_FALSE(l.app.dispatchTouch(*g, ev, false));
    EXPECT_EQ(outside.began, 0);
    EXPECT_TRUE(l.app.dispatchTouch(*g, ev, true));
    EXPECT_EQ(inside.taps, 1);
    EXPECT_EQ(outside.taps, 0);
}

// A clipped group's children take touches only inside its rectangle.
TEST(TouchCapture, ClippedChildrenTakeTouchesOnlyInsideTheClip) {
    struct Case {
        float x, y;
        bool hit;
    } cases[] = {{10, 10, true}, {39, 10, true}, {41, 10, false}, {10, -1, false}, {90, 90, false}};
    for (const auto& c : cases) {
        WidgetLoop l;
        auto g = group(l.app.root());
        g->x = 20;  // the clip follows the group
        g->clip = Bounds{-20, 0, 20, 40};
        Button b(g, "b", -20, 0, 100, 100);
        l.tap(c.x, c.y);
        EXPECT_EQ(b.taps, c.hit ? 1 : 0) << c.x << "," << c.y;
    }
}

TEST(TouchCapture, TheWheelGoesToTheTopmostObjectThatTakesIt) {
    WidgetLoop l;
    auto below = std::make_shared<Rect>(100, 100);
    auto above = std::make_shared<Rect>(100, 100);
    l.app.root()->insert(below);
    l.app.root()->insert(above);
    std::vector<std::string> log;
    bool aboveTakes = false;
    below->addWheelListener([&](const WheelEvent& e) {
        log.push_back("below " + std::to_string(static_cast<int>(e.dx)) + "," + std::to_string(static_cast<int>(e.dy)));
        return true;
    });
    above->addWheelListener([&](const WheelEvent&) {
        log.push_back("above");
        return aboveTakes;
    });
    l.wheel(10, 10, 0, 2);
    aboveTakes = true;
    l.wheel(10, 10, 0, 2);
    above->visible = false;  // hidden: not under the pointer any more
    l.wheel(10, 10, 1, -1);
    l.wheel(400, 400, 0, 1);  // over nothing
    l.app.queueWheel(10, 10, 0, std::numeric_limits<float>::quiet_NaN());
    l.frame();
    EXPECT_EQ(log, (std::vector<std::string>{"above", "below 0,2", "above", "below 1,-1"}));
}

// The desktop's wheel comes from SDL at the pointer's place, turned the usual
// way round when the system flips it.
TEST(TouchCapture, SdlWheelEventsReachTheApp) {
    test::TempDir dir;
    PlatformConfig cfg;
    cfg.resourceDir = dir.path();
    cfg.dataDir = dir.path().string();
    cfg.windowWidth = 1024;
    cfg.windowHeight = 768;
    auto p = Platform::create(cfg);
    ASSERT_NE(p, nullptr);
    auto r = std::make_shared<Rect>(100, 100);
    r->x = 150;
    r->y = 150;
    p->app().root()->insert(r);
    std::vector<std::string> log;
    r->addWheelListener([&](const WheelEvent& e) {
        log.push_back(std::to_string(static_cast<int>(e.dx)) + "," + std::to_string(static_cast<int>(e.dy)));
        return true;
    });
    auto push = [](int x, int y, float dy, Uint32 direction) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.mouseX = x;
        e.wheel.mouseY = y;
        e.wheel.y = static_cast<Sint32>(dy);
        e.wheel.preciseY = dy;
        e.wheel.direction = direction;
        SDL_PushEvent(&e);
    };
    push(150, 150, 2, SDL_MOUSEWHEEL_NORMAL);
    push(150, 150, 1, SDL_MOUSEWHEEL_FLIPPED);
    push(900, 700, 1, SDL_MOUSEWHEEL_NORMAL);  // not over the rectangle
    p->pollEvents();
    p->frame();
    EXPECT_EQ(log, (std::vector<std::string>{"0,2", "0,-1"}));
}
