#include <gtest/gtest.h>

#include "platform/display/node.h"
#include "platform/display/shapes.h"
#include "platform/runtime/app.h"

using namespace plat;

namespace {

std::shared_ptr<Rect> rect(const GroupPtr& parent, const std::string& name, float x, float y, float w, float h) {
    auto r = std::make_shared<Rect>(w, h);
    r->name = r->id = name;
    r->x = x;
    r->y = y;
    parent->insert(r);
    parent->setField(name, r);
    return r;
}

} // namespace

TEST(DisplayTree, NamedFieldsKeepTheSecondObjectButBothStayShown) {
    auto g = std::make_shared<Group>();
    auto first = rect(g, "icon", 0, 0, 10, 10);
    auto second = rect(g, "icon", 5, 0, 10, 10);
    EXPECT_EQ(g->numChildren(), 2u);
    EXPECT_EQ(g->field("icon"), second);
    EXPECT_EQ(first->parent(), g);
}

TEST(DisplayTree, RemoveLeavesHoldersSafe) {
    auto g = std::make_shared<Group>();
    auto r = rect(g, "bg", 0, 0, 10, 10);
    std::weak_ptr<Node> weak = r;
    r->removeSelf();
    EXPECT_TRUE(r->removed());
    EXPECT_EQ(r->parent(), nullptr);
    r->removeSelf();  // twice is fine
    g->clearField("bg");
    r.reset();
    EXPECT_TRUE(weak.expired());
}

TEST(DisplayTree, FindPathFollowsFields) {
    auto root = std::make_shared<Group>();
    auto main = std::make_shared<Group>();
    main->name = "main";
    root->insert(main);
    root->setField("main", main);
    auto label = rect(main, "txt_value", 0, 0, 1, 1);
    EXPECT_EQ(root->findPath("main.txt_value"), label);
    EXPECT_EQ(root->findPath("main.nothing"), nullptr);
    EXPECT_EQ(root->findPath("main.txt_value.deeper"), nullptr);
}

TEST(DisplayTree, WorldTransformComposesParentChain) {
    auto outer = std::make_shared<Group>();
    outer->x = 100;
    outer->xScale = outer->yScale = 2;
    auto inner = std::make_shared<Group>();
    inner->x = 10;
    inner->rotation = 90;
    outer->insert(inner);
    auto r = rect(inner, "r", 5, 0, 2, 2);
    float px, py;
    r->worldTransform().apply(0, 0, px, py);
    EXPECT_NEAR(px, 120, 1e-4);  // 100 + 2 * 10; the child's x turns into y
    EXPECT_NEAR(py, 10, 1e-4);
}

TEST(DisplayTree, GroupCannotContainItsAncestor) {
    auto a = std::make_shared<Group>();
    auto b = std::make_shared<Group>();
    a->insert(b);
    b->insert(a);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->numChildren(), 0u);
}

// Touch rules: hidden or fully transparent objects take no touches unless they
// are touch areas; the topmost listener that consumes stops the event.
TEST(DisplayTree, HitTestingFollowsTheTouchRules) {
    VirtualClock clock;
    App app(clock);
    struct Case {
        const char* what;
        bool visible;
        float alpha;
        bool hitTestable;
        bool expectHit;
    } cases[] = {
        {"shown", true, 1, false, true},
        {"hidden", false, 1, false, false},
        {"transparent", true, 0, false, false},
        {"transparent touch area", true, 0, true, true},
        {"hidden touch area", false, 1, true, true},
        {"one percent", true, 0.01f, false, true},
    };
    for (const auto& c : cases) {
        app.root()->removeAll();
        auto r = rect(app.root(), "hit", 50, 50, 20, 20);
        r->visible = c.visible;
        r->alpha = c.alpha;
        r->isHitTestable = c.hitTestable;
        const auto hits = app.hitTest(55, 55);
        EXPECT_EQ(!hits.empty() && hits.front() == r, c.expectHit) << c.what;
    }
}

TEST(DisplayTree, ConsumingListenerStopsTheTouch) {
    VirtualClock clock;
    App app(clock);
    auto below = rect(app.root(), "below", 0, 0, 100, 100);
    auto above = rect(app.root(), "above", 0, 0, 100, 100);
    int belowCount = 0, aboveCount = 0, taps = 0;
    below->addTouchListener([&](const TouchEvent&) { ++belowCount; return false; });
    above->addTouchListener([&](const TouchEvent& e) { ++aboveCount; return e.phase == TouchPhase::Began; });
    above->addTapListener([&](const TouchEvent&) { ++taps; return true; });
    app.queueTouch(TouchPhase::Began, 10, 10);
    app.queueTouch(TouchPhase::Ended, 10, 10);
    app.step();
    EXPECT_EQ(aboveCount, 2);
    EXPECT_EQ(belowCount, 1);  // only the ended phase passed through
    EXPECT_EQ(taps, 1);
}

TEST(DisplayTree, ListenerRemovingItsObjectDoesNotCrash) {
    VirtualClock clock;
    App app(clock);
    auto r = rect(app.root(), "btn", 0, 0, 100, 100);
    r->addTouchListener([&](const TouchEvent& e) {
        if (auto t = e.target.lock()) t->removeSelf();
        app.root()->clearField("btn");
        return true;
    });
    r.reset();
    app.queueTouch(TouchPhase::Began, 0, 0);
    app.queueTouch(TouchPhase::Ended, 0, 0);
    app.step();
    EXPECT_EQ(app.root()->numChildren(), 0u);
}
