#include <algorithm>
#include <cmath>
#include <functional>

#include "tests/vfx/vfx_fixture.h"

using vfxtest::World;

namespace {

enum class P { X, Y, XScale, YScale, Rotation };

float read(const plat::Node& n, P p) {
    switch (p) {
    case P::X: return n.x;
    case P::Y: return n.y;
    case P::XScale: return n.xScale;
    case P::YScale: return n.yScale;
    case P::Rotation: return n.rotation;
    }
    return 0;
}

struct LoopCase {
    const char* name;
    std::function<void(Vfx&, const plat::NodePtr&)> start;
    P prop;
    float rest, far;
    double legMs;
    const char* baseKey;
};

} // namespace

TEST(VfxLoops, EachLoopSwingsBetweenRestAndItsFarEnd) {
    const LoopCase cases[] = {
        {"bobObject", [](Vfx& v, const plat::NodePtr& o) { v.bobObject(o, 400); }, P::Y, 250, -150, 1600, "baseY"},
        {"bounceFlame", [](Vfx& v, const plat::NodePtr& o) { v.bounceFlame(o, 1.1f, 100); }, P::YScale, 1, 1.1f, 100,
         nullptr},
        {"bounceFlame2", [](Vfx& v, const plat::NodePtr& o) { v.bounceFlame2(o, 0.2f, 100); }, P::YScale, 0.5f, 0.7f,
         100, "baseScale"},
        {"bounceFlame3", [](Vfx& v, const plat::NodePtr& o) { v.bounceFlame3(o, 0.1f, 160); }, P::XScale, 1.2f, 1.3f,
         160, "baseScale"},
        {"bounceX", [](Vfx& v, const plat::NodePtr& o) { v.bounceX(o, -6, 50); }, P::X, 0, 6, 50, "baseX"},
        {"bounceXdefaults", [](Vfx& v, const plat::NodePtr& o) { v.bounceX(o); }, P::X, 10, -20, 200, "baseX"},
        {"bounceY", [](Vfx& v, const plat::NodePtr& o) { v.bounceY(o, 20, 1000); }, P::Y, 5, -15, 1000, "baseY"},
        {"bounceRotation", [](Vfx& v, const plat::NodePtr& o) { v.bounceRotation(o, -20, 160); }, P::Rotation, 30, 10,
         160, "baseRotation"},
        {"flashMarker", [](Vfx& v, const plat::NodePtr& o) { v.flashMarker(o); }, P::X, 600, 570, 250, "baseX"},
        {"bounceBirdY", [](Vfx& v, const plat::NodePtr& o) { v.bounceBirdY(o); }, P::Y, 2, 12, 250, "baseY"},
        {"flapWing", [](Vfx& v, const plat::NodePtr& o) { v.flapWing(o); }, P::YScale, 1, -1, 500, "baseScale"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        auto holder = w.game().util->addGroup(w.game().layer_gui, "holder");
        auto obj = w.game().util->addFill(holder, "obj", 1, 1, 1, 1, 0, 0, 10, 10);
        if (c.baseKey) obj->setProp(c.baseKey, c.rest);
        switch (c.prop) {
        case P::X: obj->x = c.rest; break;
        case P::Y: obj->y = c.rest; break;
        case P::XScale: obj->xScale = c.rest; break;
        case P::YScale: obj->yScale = c.rest; break;
        case P::Rotation: obj->rotation = c.rest; break;
        }
        c.start(w.vfx(), obj);
        w.ms(c.legMs / 2);
        const float mid = read(*obj, c.prop);
        EXPECT_TRUE((mid - c.rest) * (c.far - c.rest) > 0) << "moving towards the far end, at " << mid;
        // Over six legs it reaches both ends, three times each, and never goes past them.
        const float lo = std::min(c.rest, c.far), hi = std::max(c.rest, c.far), tol = 1e-3f * (hi - lo);
        int atRest = 0, atFar = 0;
        bool wasRest = false, wasFar = false;
        for (double t = 0; t < 6.5 * c.legMs + 200; t += plat::App::kFrameMs) {
            w.h.step();
            const float v = read(*obj, c.prop);
            EXPECT_GE(v, lo - tol);
            EXPECT_LE(v, hi + tol);
            const bool r = v == c.rest, f = std::abs(v - c.far) <= tol;
            atRest += r && !wasRest;
            atFar += f && !wasFar;
            wasRest = r;
            wasFar = f;
        }
        EXPECT_GE(atFar, 3);
        EXPECT_GE(atRest, 3);
    }
}

TEST(VfxLoops, AnInterruptedLoopFirstGoesHome) {
    World w;
    auto obj = w.game().util->addFill(w.game().layer_gui, "obj", 1, 1, 1, 1, 0, 0, 10, 10);
    obj->setProp("baseY", 0);
    obj->y = -7;  // stopped part way
    w.vfx().bounceY(obj, 30, 200);
    w.ms(210);
    EXPECT_FLOAT_EQ(obj->y, 0);
    w.ms(200);
    EXPECT_FLOAT_EQ(obj->y, -30);
}

TEST(VfxLoops, PooledLoopsEndOnceTheObjectIsBackInItsPool) {
    World w;
    auto gem = w.engine().getImageCache("gem");
    w.engine().putInWorld(gem, w.group("powerups"), 0, 250);
    gem->setProp("baseY", 250);
    w.vfx().bobObject(gem, 400);
    ASSERT_TRUE(gem->hasProp("trans"));
    w.ms(800);
    w.engine().returnToCache(gem);
    w.ms(900);  // the leg ends in the pool
    const float y = gem->y;
    w.ms(2000);
    EXPECT_FLOAT_EQ(gem->y, y) << "no new leg starts in the pool";
    // Taken again it needs a new call to float again.
    w.engine().putInWorld(gem, w.group("powerups"), 0, 250);
    w.ms(500);
    EXPECT_FLOAT_EQ(gem->y, 250);

    auto bird = std::static_pointer_cast<plat::Group>(w.engine().getImageCache("bird"));
    w.engine().putInWorld(bird, w.group("obstacle"), 100, 0);
    auto wing = bird->field("wing01");
    const size_t before = w.game().app.tweens().count();
    w.vfx().flapWing(wing);
    w.vfx().bounceBirdY(wing);
    w.engine().returnToCache(bird);
    w.ms(600);
    EXPECT_EQ(w.game().app.tweens().count(), before) << "the bird's parts stop with their bird";
}

TEST(VfxLoops, TheRunCancelsALoopThroughTrans) {
    World w;
    auto cop = w.engine().getImageCache("cop");
    w.engine().putInWorld(cop, w.group("obstacle"), 100, 0);
    auto img = std::static_pointer_cast<plat::Group>(cop)->field("img");
    const float base = img->yScale;
    w.vfx().bounceYScale(cop, 0.03f, 400);
    w.ms(200);
    EXPECT_GT(img->yScale, base);
    w.vfx().cancelTrans(cop);
    const float s = img->yScale;
    w.ms(1000);
    EXPECT_FLOAT_EQ(img->yScale, s);
}

TEST(VfxLoops, HiddenParentsEndFlameAndSwayLoops) {
    World w;
    auto vehicle = w.game().util->addGroup(w.game().layer_gui, "vehicle");
    auto body = w.game().util->addGroup(vehicle, "body");
    auto flame = w.game().util->addFill(body, "flame", 1, 1, 1, 1, 0, 0, 10, 10);
    const size_t before = w.game().app.tweens().count();
    w.vfx().bounceFlame(flame, 1.1f, 100);
    w.vfx().bounceX(body, -4, 50);
    w.ms(150);
    vehicle->alpha = 0;  // hidden two levels up
    w.ms(250);
    EXPECT_EQ(w.game().app.tweens().count(), before);
    const float x = body->x, s = flame->yScale;
    w.ms(300);
    EXPECT_FLOAT_EQ(body->x, x);
    EXPECT_FLOAT_EQ(flame->yScale, s);
    vehicle->alpha = 1;
    vehicle->visible = false;
    w.vfx().bounceFlame(flame, 1.1f, 100);
    w.vfx().bounceX(body, -4, 50);
    EXPECT_EQ(w.game().app.tweens().count(), before);
}

TEST(VfxLoops, FlameLoopsReplaceWhatRanBefore) {
    World w;
    auto holder = w.game().util->addGroup(w.game().layer_gui, "holder");
    auto flame = w.game().util->addFill(holder, "flame", 1, 1, 1, 1, 0, 0, 10, 10);
    const size_t before = w.game().app.tweens().count();
    w.vfx().bounceFlame(flame, 1.1f, 100);
    w.vfx().bounceFlame(flame, 1.1f, 100);
    EXPECT_EQ(w.game().app.tweens().count(), before + 1);
}

TEST(VfxLoops, CupDripsPurpleDropsThatGoBackAndStopsWhenHidden) {
    World w;
    auto vehicle = w.game().util->addGroup(w.engine().world(), "vehicle");
    auto body = w.game().util->addGroup(vehicle, "body");
    auto arm = w.game().util->addFill(body, "arm", 1, 1, 1, 1, 100, 100, 10, 10);
    const size_t stars = w.pool("stars");
    const size_t timers = w.game().app.timers().count();
    w.vfx().dripCup(arm, 100);
    ASSERT_EQ(body->numChildren(), 4u);
    auto drop = body->children()[1];
    EXPECT_FLOAT_EQ(drop->x, 48);
    EXPECT_FLOAT_EQ(drop->y, 34);
    EXPECT_FLOAT_EQ(drop->fill.r, 0.5f);
    EXPECT_FLOAT_EQ(drop->fill.g, 0);
    EXPECT_GE(drop->xScale, 0.4f);
    EXPECT_LT(drop->xScale, 0.7f);
    w.ms(1000);
    EXPECT_NEAR(static_cast<double>(stars - w.pool("stars")), 30, 3) << "three drops a turn, each back after a second";
    EXPECT_LT(drop->x, 48 - 14 * 40);
    vehicle->alpha = 0;
    const auto out = vfxtest::consoleOf([&] { w.ms(1200); });
    EXPECT_NE(out.find("ob parent gone/hidden"), std::string::npos);
    EXPECT_EQ(w.pool("stars"), stars);
    EXPECT_EQ(w.game().app.timers().count(), timers);
}

TEST(VfxLoops, CupLeavesOutDropsThePoolCannotGive) {
    World w;
    auto body = w.game().util->addGroup(w.engine().world(), "body");
    auto arm = w.game().util->addFill(body, "arm", 1, 1, 1, 1, 0, 0, 10, 10);
    auto park = w.drain("stars", 1);
    w.vfx().dripCup(arm, 100);
    EXPECT_EQ(body->numChildren(), 2u);
    arm->removeSelf();
    w.ms(1500);
    EXPECT_EQ(w.pool("stars"), 1u);
}

TEST(VfxLoops, ZeroOrBrokenLegTimesStepOneLegPerFrame) {
    World w;
    auto holder = w.game().util->addGroup(w.game().layer_gui, "holder");
    auto obj = w.game().util->addFill(holder, "obj", 1, 1, 1, 1, 0, 0, 10, 10);
    obj->setProp("baseX", 0);
    w.vfx().bounceX(obj, 30, 0);  // would otherwise never leave the tween update
    w.vfx().bounceY(obj, 30, std::nan(""));
    w.h.step();
    EXPECT_FLOAT_EQ(obj->x, -30);
    w.h.step();
    EXPECT_FLOAT_EQ(obj->x, 0);
}

TEST(VfxLoops, MarkerSwingsUntilItHidesItself) {
    World w;
    auto holder = w.game().util->addGroup(w.game().layer_gui, "holder");
    auto marker = w.game().util->addFill(holder, "marker", 1, 1, 1, 1, 600, 0, 10, 10);
    w.vfx().flashMarker(marker);
    holder->alpha = 0;  // a hidden HUD does not end it
    w.ms(600);
    EXPECT_LT(marker->x, 600);
    holder->alpha = 1;
    marker->visible = false;
    w.ms(600);
    const float x = marker->x;
    w.ms(600);
    EXPECT_FLOAT_EQ(marker->x, x);
}

TEST(VfxLoops, CancelledAndEndedLoopsGiveTheirRoomBackAndManyRunAtOnce) {
    World w;
    auto obstacles = w.group("obstacle");
    // Many loops at once: each swings, however many there are.
    std::vector<plat::NodePtr> bobs;
    for (int i = 0; i < 300; ++i) {
        auto r = std::make_shared<plat::Rect>(10.f, 10.f);
        obstacles->insert(r);
        r->y = 100;
        w.vfx().bobObject(r, 20);
        bobs.push_back(r);
    }
    w.ms(800);
    EXPECT_EQ(std::count_if(bobs.begin(), bobs.end(), [](const auto& r) { return r->y < 100; }), 300);
    const size_t held = w.vfx().loopSlots();
    // Loops cancelled through the run, and loops whose object left, never complete:
    // their room must come back, or each recycled obstacle would keep some.
    for (int round = 0; round < 20; ++round) {
        for (size_t i = 0; i < bobs.size(); ++i) {
            if (i % 2) w.vfx().cancelTrans(bobs[i]);
            else bobs[i]->removeSelf();
        }
        w.ms(50);
        for (auto& r : bobs) {
            if (!r->parent()) obstacles->insert(r);
            r->props.erase("baseY");
            r->y = 100;
            w.vfx().bobObject(r, 20);
        }
        w.ms(50);
    }
    EXPECT_LE(w.vfx().loopSlots(), 2 * held);
    w.ms(800);
    EXPECT_EQ(std::count_if(bobs.begin(), bobs.end(), [](const auto& r) { return r->y < 100; }), 300);
}
