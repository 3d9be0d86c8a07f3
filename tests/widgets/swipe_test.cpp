#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/widgets/swipe.h"
#include "tests/widgets/widget_loop.h"

using namespace plat;
using test::Button;
using test::WidgetLoop;

namespace {

// A 400 x 300 page at the window's top-left with a button in its middle, and
// the swipes it reports.
struct Fixture {
    WidgetLoop l;
    GroupPtr page = std::make_shared<Group>();
    std::unique_ptr<Button> button;
    SwipePtr swipe;
    std::vector<SwipeEvent> swipes;

    Fixture() {
        l.app.root()->insert(page);
        auto area = std::make_shared<Rect>(400, 300);
        area->anchorX = area->anchorY = 0;
        area->alpha = 0;
        area->isHitTestable = true;
        page->insert(area);
        button = std::make_unique<Button>(page, "btn", 150, 100, 100, 100);
        swipe = Swipe::attach(l.app, page, [this](const SwipeEvent& e) { swipes.push_back(e); });
    }
};

} // namespace

TEST(Swipe, ReportsItsMainDirectionAndDistance) {
    struct Case {
        float dx, dy;
        SwipeDirection dir;
        float distance;
    } cases[] = {
        {-60, 0, SwipeDirection::Left, 60},  {60, 5, SwipeDirection::Right, 60}, {3, -80, SwipeDirection::Up, 80},
        {0, 45, SwipeDirection::Down, 45},   {-40, 40, SwipeDirection::Left, 40},  // a tie counts as sideways
        {-20, -35, SwipeDirection::Up, 35},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.l.drag(200, 150, 200 + c.dx, 150 + c.dy);
        ASSERT_EQ(f.swipes.size(), 1u) << c.dx << "," << c.dy;
        EXPECT_EQ(f.swipes[0].direction, c.dir) << c.dx << "," << c.dy;
        EXPECT_FLOAT_EQ(f.swipes[0].distance, c.distance);
        EXPECT_FLOAT_EQ(f.swipes[0].dx, c.dx);
        EXPECT_FLOAT_EQ(f.swipes[0].dy, c.dy);
        EXPECT_EQ(f.button->began + f.button->taps, 0) << "a swipe over a button does not press it";
    }
}

// No further than the threshold it is a tap on what lies under it; further, a swipe.
TEST(Swipe, TapOrSwipeIsDecidedAtTheThreshold) {
    struct Case {
        float dx;
        bool swipe;
    } cases[] = {{0, false}, {7, false}, {10, false}, {10.5f, true}, {-25, true}};
    for (const auto& c : cases) {
        Fixture f;
        f.l.drag(200, 150, 200 + c.dx, 150, 3);
        EXPECT_EQ(f.swipes.size(), c.swipe ? 1u : 0u) << c.dx;
        EXPECT_EQ(f.button->began, c.swipe ? 0 : 1) << c.dx;
        EXPECT_EQ(f.button->taps, c.swipe ? 0 : 1) << c.dx;
    }
}

// Distances are in the units of the object's parent, however the layers above scale it.
TEST(Swipe, DistancesAreInTheParentsUnits) {
    Fixture f;
    auto layer = std::make_shared<Group>();
    layer->xScale = layer->yScale = 2;
    f.l.app.root()->insert(layer);
    layer->insert(f.page);
    f.l.drag(400, 300, 280, 300);  // 120 window pixels
    ASSERT_EQ(f.swipes.size(), 1u);
    EXPECT_FLOAT_EQ(f.swipes[0].distance, 60);
}

// Paused or detached, touches pass through as if it were not there.
TEST(Swipe, PausedOrDetachedItLetsTouchesThrough) {
    Fixture f;
    f.swipe->pause();
    f.l.touch(TouchPhase::Began, 200, 150);
    EXPECT_EQ(f.button->began, 1);
    f.l.touch(TouchPhase::Ended, 100, 150);
    EXPECT_TRUE(f.swipes.empty());
    f.swipe->resume();
    f.l.drag(200, 150, 100, 150);
    EXPECT_EQ(f.swipes.size(), 1u);
    f.swipe->detach();
    f.l.drag(200, 150, 100, 150);
    EXPECT_EQ(f.swipes.size(), 1u);
}

// The gesture lives on its object: it adds nothing to the loop and goes with it.
TEST(Swipe, ItGoesWithItsObject) {
    Fixture f;
    std::weak_ptr<Swipe> gesture = f.swipe;
    f.swipe.reset();
    f.l.drag(200, 150, 100, 150);
    EXPECT_EQ(f.swipes.size(), 1u) << "the handle only steers it";
    EXPECT_EQ(f.l.app.enterFrame().count(), 0u);
    f.page->removeSelf();
    f.page.reset();
    f.button.reset();
    EXPECT_TRUE(gesture.expired());
}

// A swipe handler may close the screen it is on.
TEST(Swipe, AHandlerMayRemoveTheObject) {
    Fixture f;
    auto* fp = &f;
    f.page->captureListeners.clear();
    f.swipe = Swipe::attach(f.l.app, f.page, [fp](const SwipeEvent&) {
        fp->page->removeSelf();
        fp->page->clearListeners();
    });
    f.l.drag(200, 150, 100, 150);
    EXPECT_FALSE(f.page->parent());
    f.l.tap(200, 150);
    EXPECT_EQ(f.button->taps, 0);
}
