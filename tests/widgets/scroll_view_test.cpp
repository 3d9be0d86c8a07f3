#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/display/tree_dump.h"
#include "platform/widgets/scroll_view.h"
#include "tests/widgets/widget_loop.h"

using namespace plat;
using test::Button;
using test::WidgetLoop;

namespace {

// A view whose top-left corner is the window's: at scroll (0, 0) window and
// content coordinates agree.
struct Fixture {
    WidgetLoop l;
    ScrollViewPtr view;
    std::vector<std::string> events;

    explicit Fixture(ScrollViewOptions o) {
        view = ScrollView::create(l.app, o);
        view->name = "list";
        view->x = o.width / 2;
        view->y = o.height / 2;
        l.app.root()->insert(view);
        view->addScrollListener([this](const ScrollEvent& e) {
            const char* n = e.phase == ScrollPhase::Began ? "began" : e.phase == ScrollPhase::Moved ? "moved" : "ended";
            if (events.empty() || events.back() != n) events.push_back(n);  // runs of moves as one
        });
    }
    // A 200 x 100 view over content 1000 wide and 400 high.
    static ScrollViewOptions wide(bool h = true, bool v = true) {
        ScrollViewOptions o;
        o.width = 200;
        o.height = 100;
        o.horizontal = h;
        o.vertical = v;
        o.scrollWidth = 1000;
        o.scrollHeight = 400;
        return o;
    }
};

} // namespace

// A touch that moves no more than the threshold is a tap on the content under
// it, handed on whole; one that moves further scrolls and the content hears
// nothing of it, even when it comes back to where it started.
TEST(ScrollView, TapOrDragIsDecidedAtTheThreshold) {
    struct Case {
        const char* what;
        std::vector<float> moves;  // finger x, relative to where it went down
        bool tap;
    } cases[] = {
        {"still", {}, true},
        {"a little", {4, 9}, true},
        {"exactly the threshold", {10}, true},
        {"just past it", {10.5f}, false},
        {"far", {-20, -60}, false},
        {"out and back", {-30, 0}, false},
    };
    for (const auto& c : cases) {
        Fixture f(Fixture::wide());
        Button b(f.view->content(), "b", 40, 20, 60, 60);
        f.l.touch(TouchPhase::Began, 70, 50);
        for (float dx : c.moves) f.l.touch(TouchPhase::Moved, 70 + dx, 50);
        EXPECT_EQ(b.began, 0) << c.what << ": nothing reaches the content before it lifts";
        f.l.touch(TouchPhase::Ended, 70 + (c.moves.empty() ? 0 : c.moves.back()), 50);
        EXPECT_EQ(b.began, c.tap ? 1 : 0) << c.what;
        EXPECT_EQ(b.ended, c.tap ? 1 : 0) << c.what;
        EXPECT_EQ(b.taps, c.tap ? 1 : 0) << c.what;
        EXPECT_EQ(f.events.empty(), c.tap) << c.what << ": a tap does not scroll";
    }
}

// The content follows the finger along the view's directions only, and past
// an end it stretches and comes back.
TEST(ScrollView, DraggingFollowsTheFingerWithinBounds) {
    struct Case {
        const char* what;
        bool h, v;
        float dx, dy;          // finger movement
        float heldX, heldY;    // expected scroll while held (NAN: past an end, checked below)
        float restX, restY;
    } cases[] = {
        {"both ways", true, true, -150, -80, 150, 80, 150, 80},
        {"sideways only", true, false, -150, -80, 150, 0, 150, 0},
        {"up and down only", false, true, -150, -80, 0, 80, 0, 80},
        {"past the start", true, true, 60, 0, NAN, 0, 0, 0},
    };
    for (const auto& c : cases) {
        Fixture f(Fixture::wide(c.h, c.v));
        f.l.touch(TouchPhase::Began, 100, 50);
        for (int i = 1; i <= 6; ++i) f.l.touch(TouchPhase::Moved, 100 + c.dx * i / 6, 50 + c.dy * i / 6);
        if (std::isnan(c.heldX)) {
            EXPECT_LT(f.view->scrollX(), 0) << c.what;
            EXPECT_GT(f.view->scrollX(), -c.dx * 0.6f) << c.what << ": it stretches, less than the finger";
        } else {
            EXPECT_FLOAT_EQ(f.view->scrollX(), c.heldX) << c.what;
            EXPECT_FLOAT_EQ(f.view->scrollY(), c.heldY) << c.what;
            EXPECT_FLOAT_EQ(f.view->content()->x, -100 - c.heldX) << c.what << ": the content moves with it";
        }
        f.l.frame(8);  // held still: nothing to throw
        f.l.touch(TouchPhase::Ended, 100 + c.dx, 50 + c.dy);
        f.l.settle();
        EXPECT_FLOAT_EQ(f.view->scrollX(), c.restX) << c.what;
        EXPECT_FLOAT_EQ(f.view->scrollY(), c.restY) << c.what;
        EXPECT_EQ(f.events, (std::vector<std::string>{"began", "moved", "ended"})) << c.what;
    }
}

// A throw carries on after the finger lifts and stops by itself inside the
// bounds; a finger put on the moving content stops it, and that touch is no
// tap on what lies under it.
TEST(ScrollView, AThrowGlidesOnUntilCaughtOrAtRest) {
    Fixture f(Fixture::wide(true, false));
    Button b(f.view->content(), "b", 0, 0, 1000, 100);
    f.l.drag(180, 50, 60, 50, 3);  // 120 units in 50 ms
    const float lifted = f.view->scrollX();
    f.l.frame(3);
    EXPECT_GT(f.view->scrollX(), lifted + 20);
    EXPECT_TRUE(f.view->moving());
    EXPECT_EQ(f.events.back(), "moved");

    f.l.touch(TouchPhase::Began, 100, 50);
    const float caught = f.view->scrollX();
    f.l.frame(5);
    EXPECT_FLOAT_EQ(f.view->scrollX(), caught);
    f.l.touch(TouchPhase::Ended, 100, 50);
    EXPECT_EQ(b.taps + b.began, 0);
    f.l.settle();
    EXPECT_EQ(f.events, (std::vector<std::string>{"began", "moved", "ended"}));

    // Thrown hard at the end: it rests on the end, and the next tap is a tap again.
    f.l.drag(190, 50, 10, 50, 2);
    f.l.settle();
    EXPECT_FLOAT_EQ(f.view->scrollX(), 800);
    EXPECT_EQ(f.l.app.enterFrame().count(), 0u);
    f.l.tap(100, 50);
    EXPECT_EQ(b.taps, 1);
}

TEST(ScrollView, PagesSnapToTheNearestOrTheFlickedOne) {
    struct Case {
        const char* what;
        float dx;
        bool slow;
        float page;
    } cases[] = {
        {"most of a page, slowly", -120, true, 200},
        {"under half a page, slowly", -80, true, 0},
        {"a short flick", -40, false, 200},
        {"a flick back at the start", 40, false, 0},
    };
    for (const auto& c : cases) {
        ScrollViewOptions o = Fixture::wide(true, false);
        o.pageWidth = 200;
        Fixture f(o);
        if (c.slow) f.l.slowDrag(100, 50, 100 + c.dx, 50);
        else f.l.drag(100, 50, 100 + c.dx, 50, 2);
        f.l.settle();
        EXPECT_FLOAT_EQ(f.view->scrollX(), c.page) << c.what;
    }
}

TEST(ScrollView, ScrollToTakesItsTime) {
    Fixture f(Fixture::wide());
    f.view->scrollTo(300, 100, 300);
    EXPECT_EQ(f.events, (std::vector<std::string>{"began"}));
    f.l.frame(9);
    EXPECT_GT(f.view->scrollX(), 150);
    EXPECT_LT(f.view->scrollX(), 300);
    f.l.frame(10);
    EXPECT_FLOAT_EQ(f.view->scrollX(), 300);
    EXPECT_FLOAT_EQ(f.view->scrollY(), 100);
    EXPECT_EQ(f.events, (std::vector<std::string>{"began", "moved", "ended"}));
    f.view->scrollTo(5000, -40);  // at once, clamped to the bounds
    EXPECT_FLOAT_EQ(f.view->scrollX(), 800);
    EXPECT_FLOAT_EQ(f.view->scrollY(), 0);
    EXPECT_EQ(f.events.size(), 6u);
    EXPECT_EQ(f.l.app.enterFrame().count(), 0u);
}

// The scroll length comes from the content itself unless it is given.
TEST(ScrollView, TheContentsOwnBoundsSetHowFarItScrolls) {
    ScrollViewOptions o = Fixture::wide();
    o.scrollWidth = o.scrollHeight = 0;
    Fixture f(o);
    Button b(f.view->content(), "b", 0, 0, 700, 50);
    EXPECT_FLOAT_EQ(f.view->maxScrollX(), 500);
    EXPECT_FLOAT_EQ(f.view->maxScrollY(), 0);
    f.view->setScrollSize(0, 260);
    EXPECT_FLOAT_EQ(f.view->maxScrollY(), 160);
    // Content that shrinks under a resting view brings it back within the new end.
    f.view->scrollTo(500, 160);
    f.view->setScrollSize(300, 0);
    EXPECT_FLOAT_EQ(f.view->scrollX(), 100);
    EXPECT_FLOAT_EQ(f.view->scrollY(), 0);
    EXPECT_FLOAT_EQ(f.view->content()->x, -100 - 100);
}

TEST(ScrollView, TheWheelScrollsWhatCanScroll) {
    struct Case {
        const char* what;
        bool h, v;
        float pageWidth;
        float dx, dy;  // notches
        float x, y;    // scroll once it rests
    } cases[] = {
        {"down, in a list", false, true, 0, 0, -2, 0, 120},
        {"up at the top", false, true, 0, 0, 3, 0, 0},
        {"down, in a sideways strip", true, false, 0, 0, -1, 60, 0},
        {"sideways, in both", true, true, 0, 2, 0, 120, 0},
        {"a page per notch", true, false, 200, 0, -1, 200, 0},
        {"far down", false, true, 0, 0, -50, 0, 300},
    };
    for (const auto& c : cases) {
        ScrollViewOptions o = Fixture::wide(c.h, c.v);
        o.pageWidth = c.pageWidth;
        Fixture f(o);
        f.l.wheel(100, 50, c.dx, c.dy);
        f.l.settle();
        EXPECT_FLOAT_EQ(f.view->scrollX(), c.x) << c.what;
        EXPECT_FLOAT_EQ(f.view->scrollY(), c.y) << c.what;
    }
    // Notches in a row add up.
    Fixture f(Fixture::wide(false, true));
    f.l.wheel(100, 50, 0, -1);
    f.l.wheel(100, 50, 0, -1);
    f.l.settle();
    EXPECT_FLOAT_EQ(f.view->scrollY(), 120);
}

// A view with nothing to scroll leaves the wheel to what lies under it.
TEST(ScrollView, AViewWithNothingToScrollLetsTheWheelThrough) {
    WidgetLoop l;
    auto below = std::make_shared<Rect>(400, 400);
    l.app.root()->insert(below);
    int belowWheel = 0;
    below->addWheelListener([&](const WheelEvent&) { return ++belowWheel > 0; });
    ScrollViewOptions o;
    o.width = o.height = 100;
    auto view = ScrollView::create(l.app, o);
    l.app.root()->insert(view);
    l.wheel(0, 0, 0, -1);
    EXPECT_EQ(belowWheel, 1);
}

// Paused, the content holds still where it is, frame listeners and all, and
// touches pass straight to it; resumed, it carries on.
TEST(ScrollView, PausedItHoldsStillAndLetsTouchesThrough) {
    Fixture f(Fixture::wide(true, false));
    Button b(f.view->content(), "b", 0, 0, 1000, 100);
    f.l.drag(180, 50, 60, 50, 3);
    f.l.frame();
    ASSERT_TRUE(f.view->moving());
    f.view->pause();
    const float held = f.view->scrollX();
    EXPECT_EQ(f.l.app.enterFrame().count(), 0u);
    f.l.frame(30);
    EXPECT_FLOAT_EQ(f.view->scrollX(), held);
    f.l.touch(TouchPhase::Began, 100, 50);
    EXPECT_EQ(b.began, 1) << "the touch is not held back";
    f.l.touch(TouchPhase::Ended, 100, 50);
    f.l.wheel(100, 50, 0, -1);
    EXPECT_FLOAT_EQ(f.view->scrollX(), held);
    f.view->resume();
    f.l.frame();
    EXPECT_GT(f.view->scrollX(), held);
    f.l.settle();
    EXPECT_FALSE(f.view->moving());
    EXPECT_EQ(f.events.back(), "ended");
}

// Hidden or fully transparent, a view takes no touches: they reach what is below.
TEST(ScrollView, AnUnseenViewTakesNoTouches) {
    struct Case {
        const char* what;
        bool visible;
        float alpha;
        bool belowTapped;
    } cases[] = {{"shown", true, 1, false}, {"hidden", false, 1, true}, {"transparent", true, 0, true}};
    for (const auto& c : cases) {
        WidgetLoop l;
        Button below(l.app.root(), "below", 0, 0, 400, 400);
        ScrollViewOptions o = Fixture::wide();
        auto view = ScrollView::create(l.app, o);
        view->x = 100;
        view->y = 50;
        view->visible = c.visible;
        view->alpha = c.alpha;
        l.app.root()->insert(view);
        l.slowDrag(100, 50, 20, 50);
        EXPECT_EQ(view->scrollX(), c.belowTapped ? 0 : 80) << c.what;
        l.tap(100, 50);
        EXPECT_EQ(below.taps, c.belowTapped ? 1 : 0) << c.what;
    }
}

// Content scrolled out of the view is neither seen nor touched.
TEST(ScrollView, ContentOutsideTheViewTakesNoTouches) {
    Fixture f(Fixture::wide());
    Button below(f.l.app.root(), "below", 0, 0, 600, 400);
    f.l.app.root()->toBack(below.rect);
    Button inside(f.view->content(), "in", 0, 0, 100, 100);
    Button outside(f.view->content(), "out", 250, 0, 100, 100);
    f.l.tap(260, 50);  // over `out`, but right of the view
    EXPECT_EQ(outside.taps, 0);
    EXPECT_EQ(below.taps, 1);
    f.view->scrollTo(200, 0);
    f.l.tap(60, 50);  // `out` has scrolled in under it
    EXPECT_EQ(outside.taps, 1);
    EXPECT_EQ(inside.taps, 0);
}

// Removed (closed with its screen, or dropped), it leaves nothing in the loop.
TEST(ScrollView, RemovalLeavesNoListenerBehind) {
    for (const bool destroy : {false, true}) {
        Fixture f(Fixture::wide(true, false));
        auto screen = std::make_shared<Group>();
        f.l.app.root()->insert(screen);
        screen->insert(f.view);
        f.l.drag(180, 50, 60, 50, 3);
        ASSERT_EQ(f.l.app.enterFrame().count(), 1u);
        screen->removeSelf();
        if (destroy) {
            screen.reset();
            f.view.reset();
        }
        f.l.frame();
        EXPECT_EQ(f.l.app.enterFrame().count(), 0u) << destroy;
    }
    // Removed in the middle of a drag: the rest of the touch is lost quietly.
    Fixture f(Fixture::wide(true, false));
    f.l.touch(TouchPhase::Began, 100, 50);
    f.l.touch(TouchPhase::Moved, 50, 50);
    f.view->removeSelf();
    f.l.touch(TouchPhase::Moved, 20, 50);
    f.l.touch(TouchPhase::Ended, 20, 50);
    f.l.frame();
    EXPECT_EQ(f.l.app.enterFrame().count(), 0u);
}

TEST(ScrollView, TheTreeDumpShowsTheScrollPosition) {
    Fixture f(Fixture::wide());
    f.view->scrollTo(120, 30);
    const auto dump = dumpTree(*f.l.app.root());
    bool found = false;
    for (const auto& e : dump)
        if (e["path"] == "root.list") {
            found = true;
            EXPECT_FLOAT_EQ(e["scrollX"].get<float>(), 120);
            EXPECT_FLOAT_EQ(e["scrollY"].get<float>(), 30);
        }
    EXPECT_TRUE(found);
}
