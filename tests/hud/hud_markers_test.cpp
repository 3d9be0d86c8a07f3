#include "tests/hud/hud_fixture.h"

using hudtest::HudTest;

namespace {

// Starts the run during set-up, because the frame handler that looks after the markers is not
// registered before showGUI.
class MarkerTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        obstacles = std::make_shared<plat::Group>();
        gui->run.getObstacles = [this] { return obstacles; };
        gui->run.getPlayerX = [] { return 0.f; };
        gui->showGUI();
    }
    // A 100-unit-wide obstacle group with a body picture and two wings.
    plat::GroupPtr add(const std::string& id, float x, float y = 0) {
        auto g = std::make_shared<plat::Group>();
        g->id = g->name = id;
        for (const char* part : {"wing01", "img", "wing02"}) {
            auto r = std::make_shared<plat::Rect>(100, 60);
            r->setProp("baseY", 5);
            r->setProp("baseScale", 1);
            g->insert(r);
            g->setField(part, r);
        }
        g->x = x;
        g->y = y;
        obstacles->insert(g);
        return g;
    }
    // Gives -1 when the object has no marker, which keeps that case apart from a marker that is
    // hidden at alpha 0.
    float markerAlpha(const plat::NodePtr& obj) {
        auto m = gui->markerOf(*obj);
        return m ? m->alpha : -1;
    }
    plat::GroupPtr obstacles;
};

} // namespace

TEST_F(MarkerTest, MarkersShowOnlyForObjectsOffScreenAhead) {
    world->x = -1000;  // the camera has moved on
    auto ahead = add("bird", 1900);      // left edge 850 on screen
    // 520 + 150 = 670 is still below 683, the x where markers stand, so this one is treated as
    // visible.
    auto justIn = add("cop", 1570);      // left edge 520: 150 to the edge counts as in view
    auto onScreen = add("truck", 1000);  // 0
    auto behind = add("birdRed", 100);   // -950
    h->step();
    EXPECT_EQ(markerAlpha(ahead), 1);
    EXPECT_EQ(markerAlpha(justIn), 0);
    EXPECT_EQ(markerAlpha(onScreen), 0);
    EXPECT_EQ(markerAlpha(behind), 0);
    auto m = gui->markerOf(*ahead);
    EXPECT_FLOAT_EQ(m->x, 683);
    EXPECT_FLOAT_EQ(m->anchorX, 1);
    EXPECT_EQ(m->id, "marker");
    EXPECT_EQ(gui->markerOf(*onScreen)->id, "marker-truck");
    EXPECT_EQ(gui->markerOf(*justIn)->id, "marker-person");
    // The bird and the red bird share this pool, and the one behind keeps a marker although it is
    // hidden: 30 - 2 = 28.
    EXPECT_EQ(gui->poolCount("marker"), 28u);

    // It follows the object's height, and the object comes into view.
    ahead->y = -120;
    ahead->x = 1500;
    const int flapsBefore = flaps;
    h->step();
    EXPECT_FLOAT_EQ(m->y, -120);
    EXPECT_EQ(m->alpha, 0);
    EXPECT_EQ(flaps, flapsBefore + 2) << "both wings start flapping once";
    // A further frame in view must not start the wings again.
    h->step();
    EXPECT_EQ(flaps, flapsBefore + 2);
}

TEST_F(MarkerTest, AMarkerStaysWithItsObjectAndHidesWhenItLeavesPlay) {
    auto bird = add("bird", 1500);
    h->step();
    auto m = gui->markerOf(*bird);
    EXPECT_EQ(m->alpha, 1);
    bird->removeSelf();  // back to its pool
    h->step();
    EXPECT_EQ(m->alpha, 0);
    obstacles->insert(bird);  // placed again off screen
    h->step();
    // Leaving play hides the marker without returning it, so the reused bird finds the same one
    // and the pool stays at 29.
    EXPECT_EQ(gui->markerOf(*bird), m);
    EXPECT_EQ(m->alpha, 1);
    EXPECT_EQ(gui->poolCount("marker"), 29u);
}

TEST_F(MarkerTest, AnEmptyMarkerPoolSkipsTheObjectUntilOneIsFree) {
    std::vector<plat::GroupPtr> birds;
    // One bird more than the pool's 30 markers, so the last one goes without.
    for (int i = 0; i < 31; ++i) birds.push_back(add("bird", 1500));
    h->step();
    EXPECT_EQ(gui->markerOf(*birds[30]), nullptr);
    // The test's own reference has to go first; otherwise removing the bird from the group would
    // not destroy it.
    birds[0].reset();
    obstacles->remove(obstacles->children().front());  // destroyed: its marker goes back
    h->step();
    // Two frames leave room for the marker to return in one and be lent out in the next.
    h->step();
    EXPECT_TRUE(gui->markerOf(*birds[30]));
}

TEST_F(MarkerTest, RedBirdsHomeOnTheRiderOnlyWhileOffScreen) {
    player->y = 100;
    auto red = add("birdRed", 1500, 0);
    red->setProp("homing", 1);
    h->step();  // the marker is made and shown in this frame
    const float y1 = red->y;
    h->step();
    // Homing moves the bird 2 units per frame towards the rider's height: down to y1 + 2 here, and
    // back to y1 once the rider is above.
    EXPECT_FLOAT_EQ(red->y, y1 + 2);
    player->y = -300;
    h->step();
    EXPECT_FLOAT_EQ(red->y, y1);
    red->x = 300;  // in view: no more homing
    h->step();
    const float y2 = red->y;
    h->step();
    EXPECT_FLOAT_EQ(red->y, y2);
}

TEST_F(MarkerTest, ABlueBirdStopsAndBombsOnceAndFlashesAreOneShot) {
    auto blue = add("birdBlue", 1500);
    blue->setProp("markerFlash", 1);
    h->step();
    EXPECT_EQ(markerFlashes, 1);
    EXPECT_EQ(blue->prop("markerFlash"), 0);
    EXPECT_EQ(holds, 0);
    blue->x = 380;  // left edge 330 + 150 < 483
    // Several frames in range show that the hold happens once and not per frame.
    for (int i = 0; i < 5; ++i) h->step();
    EXPECT_EQ(holds, 1);
    EXPECT_EQ(markerFlashes, 1);
}

TEST_F(MarkerTest, TheRunsOwnFlagsAreUsedWhenItLendsThem) {
    bool homing = true, flash = false, dropped = false;
    // The HUD gets pointers to the test's locals and writes through them. At x 300 the left edge
    // is 250, and 250 + 150 is under 483, so the bomb drops in the first frame and sets dropped.
    gui->run.obstacleFlags = [&](const plat::Node&) { return gui::ObstacleFlags{&homing, &flash, &dropped}; };
    add("birdBlue", 300);
    h->step();
    EXPECT_TRUE(dropped);
    EXPECT_EQ(holds, 1);
}
