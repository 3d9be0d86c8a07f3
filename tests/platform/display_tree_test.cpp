/*
 * Builds small trees of groups and shapes by hand and checks what the display layer reports about
 * them: ownership and removal, lookup by path, transforms, bounds, sheet frames and sprite timing.
 * The touch tests go through an App instead: objects are put under its root, touches are queued,
 * and one step delivers them to the listeners. A helper puts a rect into a group both as a child
 * and as a named field, so two references exist besides the one it returns. Expected numbers rest
 * on centre anchors unless a test sets others.
 */
#include <gtest/gtest.h>

#include "platform/display/node.h"
#include "platform/display/shapes.h"
#include "platform/runtime/app.h"

using namespace plat;

namespace {

// A second call with the same name adds another child but overwrites the field, so the earlier
// rect can then be reached only through the child list or the returned pointer.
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
    // Watches the object without keeping it alive, so expiry at the end shows that the child list,
    // the field and the local pointer have all let go.
    std::weak_ptr<Node> weak = r;
    r->removeSelf();
    EXPECT_TRUE(r->removed());
    EXPECT_EQ(r->parent(), nullptr);
    r->removeSelf();  // twice is fine
    g->clearField("bg");
    r.reset();
    EXPECT_TRUE(weak.expired());
}

// A path is walked field by field from the root. A missing last name gives null, and so does a
// path that goes on past a rect, which has no fields to search.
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
    // The rect's origin is (5, 0) in inner. Turning by 90 gives (0, 5), inner's offset makes it
    // (10, 5), outer's scale (20, 10) and outer's offset (120, 10). Applying the offset before the
    // scale, or turning the other way, would give other numbers.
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
    // The insert has to be refused with both sides unchanged. If it went through, a and b would be
    // each other's parent and a walk up the tree would never end.
    b->insert(a);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->numChildren(), 0u);
}

// Touch rules: hidden or fully transparent objects take no touches unless they
// are touch areas; the topmost listener that consumes stops the event.
TEST(DisplayTree, HitTestingFollowsTheTouchRules) {
    // The clock is declared before the app that is built on it, so it is also destroyed after it.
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
        // Clears the rect of the case before, which would otherwise lie at the same spot and could
        // answer for this one.
        app.root()->removeAll();
        auto r = rect(app.root(), "hit", 50, 50, 20, 20);
        r->visible = c.visible;
        r->alpha = c.alpha;
        r->isHitTestable = c.hitTestable;
        // The rect is centred on (50, 50) and 20 wide, so it spans 40 to 60 and the point lies
        // inside it, 5 off the centre both ways.
        const auto hits = app.hitTest(55, 55);
        // The topmost object comes first in the list. The check for an empty list must stay in
        // front, because front() on an empty vector is undefined.
        EXPECT_EQ(!hits.empty() && hits.front() == r, c.expectHit) << c.what;
    }
}

TEST(DisplayTree, ConsumingListenerStopsTheTouch) {
    VirtualClock clock;
    App app(clock);
    // Both rects cover the touch point. The one inserted later lies on top and hears the touch
    // first.
    auto below = rect(app.root(), "below", 0, 0, 100, 100);
    auto above = rect(app.root(), "above", 0, 0, 100, 100);
    int belowCount = 0, aboveCount = 0, taps = 0;
    below->addTouchListener([&](const TouchEvent&) { ++belowCount; return false; });
    // Consumes the began phase and lets the ended phase through, so above counts 2 and below
    // counts 1. The tap still reaches above although its touch listener returned false for the
    // ended phase.
    above->addTouchListener([&](const TouchEvent& e) { ++aboveCount; return e.phase == TouchPhase::Began; });
    above->addTapListener([&](const TouchEvent&) { ++taps; return true; });
    app.queueTouch(TouchPhase::Began, 10, 10);
    app.queueTouch(TouchPhase::Ended, 10, 10);
    // Both phases were queued beforehand, so this single step has to deliver them in order and
    // work out the tap as well.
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
        // The event refers to its target weakly, so the pointer has to be locked and may come back
        // null once the object is gone.
        if (auto t = e.target.lock()) t->removeSelf();
        app.root()->clearField("btn");
        return true;
    });
    // From here on the tree and the field are the owners. The listener drops both while it is
    // still running, so the dispatch has to cope with losing the object, and the ended phase then
    // arrives with its first target already removed.
    r.reset();
    app.queueTouch(TouchPhase::Began, 0, 0);
    app.queueTouch(TouchPhase::Ended, 0, 0);
    app.step();
    EXPECT_EQ(app.root()->numChildren(), 0u);
}

// The anchor is the share of the size that lies before the origin, so xMin is -anchorX * width and
// xMax is xMin + width. For a width of 100, an anchor of 0.5 gives -50 to 50 and an anchor of 1
// gives -100 to 0.
TEST(DisplayTree, AnchorsPlaceTheBounds) {
    struct Case {
        float anchorX, anchorY;
        Bounds expected;
    } cases[] = {
        {0.5f, 0.5f, {-50, -25, 50, 25}},
        {0, 0, {0, 0, 100, 50}},
        {1, 1, {-100, -50, 0, 0}},
        {0, 1, {0, -50, 100, 0}},
    };
    for (const auto& c : cases) {
        Rect r(100, 50);
        r.anchorX = c.anchorX;
        r.anchorY = c.anchorY;
        const Bounds b = r.localBounds();
        EXPECT_FLOAT_EQ(b.xMin, c.expected.xMin) << c.anchorX << "," << c.anchorY;
        EXPECT_FLOAT_EQ(b.yMin, c.expected.yMin) << c.anchorX << "," << c.anchorY;
        EXPECT_FLOAT_EQ(b.xMax, c.expected.xMax) << c.anchorX << "," << c.anchorY;
        EXPECT_FLOAT_EQ(b.yMax, c.expected.yMax) << c.anchorX << "," << c.anchorY;
    }
}

TEST(DisplayTree, GroupBoundsCoverTheirTransformedChildren) {
    auto g = std::make_shared<Group>();
    auto a = rect(g, "a", -100, 0, 20, 10);
    auto b = rect(g, "b", 100, 50, 20, 10);
    b->rotation = 90;  // 10 wide, 20 tall now
    b->xScale = 2;     // scales before it turns: 10 wide, 40 tall
    auto empty = std::make_shared<Group>();
    empty->x = 500;  // an empty group adds nothing
    g->insert(empty);
    // Rect a spans -110 to -90 by -5 to 5, and b spans 95 to 105 by 30 to 70. Their union is 215
    // wide and 75 high. Had the empty group counted as a point, xMax would be 500.
    const Bounds bb = g->localBounds();
    EXPECT_NEAR(bb.xMin, -110, 1e-3);
    EXPECT_NEAR(bb.xMax, 105, 1e-3);
    EXPECT_NEAR(bb.yMin, -5, 1e-3);
    EXPECT_NEAR(bb.yMax, 70, 1e-3);
    EXPECT_NEAR(g->width(), 215, 1e-3);
    EXPECT_NEAR(g->height(), 75, 1e-3);
    // Groups ignore their own anchors.
    g->anchorX = 0;
    EXPECT_NEAR(g->localBounds().xMin, -110, 1e-3);
}

TEST(DisplayTree, SheetPicturesTakeTheUntrimmedSize) {
    auto sheet = std::make_shared<ImageSheet>();
    sheet->path = "images/sheet.png";
    sheet->options.sheetContentWidth = 64;
    sheet->options.sheetContentHeight = 64;
    // The sheet stores a 10 x 12 cutout of a picture that was 40 x 30 before trimming. Layout uses
    // the larger size, so the left edge is at -20 and not at -5.
    SheetFrame trimmed;
    trimmed.x = 2;
    trimmed.y = 3;
    trimmed.width = 10;
    trimmed.height = 12;
    trimmed.sourceX = 5;
    trimmed.sourceY = 4;
    trimmed.sourceWidth = 40;
    trimmed.sourceHeight = 30;
    sheet->options.frames.push_back(trimmed);
    SheetImage pic(sheet, 1);
    EXPECT_FLOAT_EQ(pic.width(), 40);
    EXPECT_FLOAT_EQ(pic.height(), 30);
    EXPECT_FLOAT_EQ(pic.localBounds().xMin, -20);
    // Frames are numbered from 1 and the sheet has one, so 0, 2 and -1 all miss. A missed frame,
    // like a missing sheet, gives a picture of size zero and not an error.
    for (int bad : {0, 2, -1}) {
        SheetImage none(sheet, bad);
        EXPECT_FLOAT_EQ(none.width(), 0) << bad;
        EXPECT_TRUE(none.localBounds().empty()) << bad;
    }
    SheetImage noSheet(nullptr, 1);
    EXPECT_FLOAT_EQ(noSheet.width(), 0);
}

TEST(DisplayTree, StripSheetsWrapIntoRows) {
    // A sheet 30 wide holds three frames of 10 in a row, so frame 3 starts at x 20 and frame 4
    // opens the second row at (0, 10). Two rows fit into a height of 20, which caps the count at 6
    // however many are asked for.
    auto sheet = makeStripSheet("strip.png", 30, 20, 10, 10, 5);
    ASSERT_EQ(sheet->options.frames.size(), 5u);
    EXPECT_EQ(sheet->frame(3)->x, 20);
    EXPECT_EQ(sheet->frame(4)->x, 0);
    EXPECT_EQ(sheet->frame(4)->y, 10);
    EXPECT_EQ(makeStripSheet("strip.png", 30, 20, 10, 10, 50)->options.frames.size(), 6u);  // what fits
    // A frame width of zero, and a sheet narrower than one frame, both give an empty list.
    EXPECT_TRUE(makeStripSheet("strip.png", 30, 20, 0, 10, 5)->options.frames.empty());
    EXPECT_TRUE(makeStripSheet("strip.png", 5, 20, 10, 10, 5)->options.frames.empty());
}

TEST(DisplayTree, SpritesStepThroughTheirFramesAndStopAfterTheirLoops) {
    auto sheet = makeStripSheet("strip.png", 60, 10, 10, 10, 6);
    // The step is the whole number of 100 ms spans since play(1000), and the frame is the list
    // entry at step modulo 3. At 1250 the step is 2, so frame 6; at 1300 it is 3, so frame 2
    // again. Two loops end at step 6, which is 1600. At 1e12 the step is 9999999990, a multiple of
    // 3 that is too big for 32 bits.
    struct Case {
        int loops;
        double at;
        int frame;
        bool playing;
    } cases[] = {
        {2, 1000, 2, true},    {2, 1099, 2, true}, {2, 1100, 4, true}, {2, 1250, 6, true},
        {2, 1300, 2, true},    // the second loop
        {2, 1599, 6, true},    {2, 1600, 6, false}, {2, 9000, 6, false},  // rests on the last frame
        {0, 2000, 4, true},    // forever: 10 steps on
        {0, 1e12, 2, true},    // a very long run
        {0, 500, 2, true},     // a clock behind the start shows the first frame
    };
    for (const auto& c : cases) {
        Sprite s(sheet, {2, 4, 6}, 100, c.loops);
        s.play(1000);
        s.advance(c.at);
        EXPECT_EQ(s.frameNumber(), c.frame) << c.loops << " loops at " << c.at;
        EXPECT_EQ(s.playing, c.playing) << c.loops << " loops at " << c.at;
    }
    Sprite paused(sheet, {1, 2, 3}, 100, 0);
    paused.play(0);
    paused.advance(150);
    paused.pause();
    // Without the pause, 250 would be step 2 and show frame 3. The sprite has to stay on frame 2,
    // reached at 150.
    paused.advance(250);
    EXPECT_EQ(paused.frameNumber(), 2);
    paused.setFrame(7);  // out of range: unchanged
    EXPECT_EQ(paused.frameNumber(), 2);
    // With no frames there is no loop length to divide by. The sprite must still accept play and
    // advance, and reports frame 0 and no width.
    Sprite empty(sheet, {}, 100, 0);
    empty.play(0);
    empty.advance(1000);
    EXPECT_EQ(empty.frameNumber(), 0);
    EXPECT_FLOAT_EQ(empty.width(), 0);
}

// Removing a group takes what it holds out of the tree with it.
TEST(DisplayTree, ChildrenOfARemovedGroupCountAsRemoved) {
    // The direct check looks at an object's own parent, while the tree check also notices an
    // ancestor that was taken out. Layer itself has no parent, yet btn counts as in the tree,
    // because never having been inserted is not the same as having been removed.
    auto layer = std::make_shared<Group>();
    auto screen = std::make_shared<Group>();
    layer->insert(screen);
    auto btn = rect(screen, "btn", 0, 0, 10, 10);
    EXPECT_FALSE(btn->removedFromTree());
    screen->removeSelf();
    EXPECT_FALSE(btn->removed());  // still in its own group
    EXPECT_TRUE(btn->removedFromTree());
    // Inserting the group again undoes the removal for everything below it, without touching btn.
    layer->insert(screen);
    EXPECT_FALSE(btn->removedFromTree());
    auto loose = std::make_shared<Group>();  // never inserted anywhere
    EXPECT_FALSE(loose->removedFromTree());
}
