#include <set>

#include "tests/vfx/vfx_fixture.h"

using vfxtest::World;

namespace {

struct VehicleCase {
    const char* skater;
    const char* mode;
    const char* title;
    std::vector<std::string> parts;  // back to front
    bool trail;
};

const VehicleCase kVehicles[] = {
    {"skater01", "drone", "DRONE FLYER", {"drone", "torso"}, false},
    {"skater02", "bomb", "MONSTER MISSILE", {"img", "head"}, true},
    {"skater03", "jetpack", "JETPACK JAMMER", {"flameB", "flameA", "img", "head"}, true},
    {"skater04", "ufo", "SPECIAL SAUCER", {"flameA", "img", "head"}, true},
    {"skater05", "jet", "STEALTH STRIKER", {"flameA", "flameB", "img", "head"}, true},
    {"skater06", "rocket", "ROCKET RIDER", {"img", "head"}, true},
    {"skater07", "bugatti", "BUGATTI BLASTER", {"flameA", "flameB", "img", "medal", "head", "arm"}, true},
};

// Starts super mode the way the run does: vehicle shown, then its animations.
void showVehicle(World& w) {
    w.rider().vehicle->alpha = 1;
    w.supers().animateVehicle();
}

void hideVehicle(World& w) { w.rider().vehicle->alpha = 0; }

} // namespace

TEST(SupersVehicle, EachSkaterGetsHisVehicleHiddenInTheWorld) {
    for (const auto& c : kVehicles) {
        SCOPED_TRACE(c.skater);
        World w;
        w.game().userdata["skater"] = c.skater;
        auto world = w.engine().world();
        auto old = world->field("vehicle");
        auto v = w.supers().buildVehicle(world);
        ASSERT_TRUE(v);
        EXPECT_EQ(w.supers().mode(), c.mode);
        EXPECT_EQ(supers::vehicleInfo(c.skater)->title, c.title);
        EXPECT_FLOAT_EQ(v->alpha, 0);
        EXPECT_EQ(world->field("vehicle"), v);
        EXPECT_EQ(w.rider().vehicle, v);
        EXPECT_TRUE(old->removed());
        // It keeps the old one's place: under the rider and his sprites.
        const auto& kids = world->children();
        const auto at = std::find(kids.begin(), kids.end(), v) - kids.begin();
        const auto player = std::find(kids.begin(), kids.end(), world->field("player")) - kids.begin();
        EXPECT_EQ(at, player + 1);
        auto body = v->fieldAs<plat::Group>("body");
        ASSERT_TRUE(body);
        EXPECT_FLOAT_EQ(body->x, 0);
        EXPECT_FLOAT_EQ(body->y, 0);
        std::vector<std::string> names;
        for (const auto& k : body->children()) names.push_back(k->name);
        EXPECT_EQ(names, c.parts);
        for (const char* f : {"flameA", "flameB"})
            if (auto flame = body->field(f)) {
                EXPECT_FLOAT_EQ(flame->anchorY, 0) << "flames hang from their top edge";
                EXPECT_FLOAT_EQ(static_cast<float>(flame->prop("baseScale")), flame->yScale);
            }
    }
}

// Every part at its own scale and turn; only the car is shrunk as a whole, and every flame
// hangs straight down from the middle of its top edge.
TEST(SupersVehicle, PartsAreBuiltAtTheirOwnScalesAndOnlyTheCarIsShrunk) {
    struct Part {
        const char* path;  // under the vehicle's body
        float scale, rotation;
    };
    struct Case {
        const char* skater;
        float whole;
        std::vector<Part> parts;
    };
    const Case cases[] = {
        {"skater01", 1, {{"drone", 0.4f, 0}, {"torso", 1, 10}, {"torso.img", 1, 0}, {"torso.arm.board", 0.15f, 15},
                         {"torso.arm.img", 1, 0}, {"torso.head.img", 1, -20}}},
        {"skater02", 1, {{"img", 1, 0}, {"head.img", 0.75f, -10}}},
        {"skater03", 1, {{"flameB", 0.45f, 0}, {"flameA", 0.5f, 0}, {"img", 1, 0}, {"head.img", 0.95f, -10}}},
        {"skater04", 1, {{"flameA", 0.5f, 0}, {"img", 1, 0}, {"head.img", 0.95f, -20}}},
        {"skater05", 1, {{"flameA", 0.5f, 0}, {"flameB", 0.35f, 0}, {"img", 1, 0}, {"head.img", 0.95f, -10}}},
        {"skater06", 1, {{"img", 1, 0}, {"head.img", 1, -10}}},
        {"skater07", 0.75f, {{"flameA", 1, 0}, {"flameB", 1, 0}, {"img", 1, 0}, {"medal", 1, 30}, {"head.img", 1, -15},
                             {"arm", 1, 15}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skater);
        World w;
        w.game().userdata["skater"] = c.skater;
        w.game().userdata["board"] = "board06";
        auto v = w.supers().buildVehicle(w.engine().world());
        ASSERT_TRUE(v);
        EXPECT_FLOAT_EQ(v->xScale, c.whole);
        EXPECT_FLOAT_EQ(v->yScale, c.whole);
        for (const auto& p : c.parts) {
            auto n = v->findPath(std::string("body.") + p.path);
            ASSERT_TRUE(n) << p.path;
            EXPECT_FLOAT_EQ(n->xScale, p.scale) << p.path;
            EXPECT_FLOAT_EQ(n->yScale, p.scale) << p.path;
            EXPECT_FLOAT_EQ(n->rotation, p.rotation) << p.path;
            if (std::string_view(p.path).starts_with("flame")) {
                EXPECT_FLOAT_EQ(n->anchorX, 0.5f) << p.path;
                EXPECT_FLOAT_EQ(n->anchorY, 0) << p.path;
            }
        }
    }
}

TEST(SupersVehicle, TheCarIsDrawnAtThreeQuartersAndItsPartsSwingFromTheirBases) {
    World w;
    w.game().userdata["skater"] = "skater07";
    auto v = w.supers().buildVehicle(w.engine().world());
    EXPECT_FLOAT_EQ(v->xScale, 0.75f);
    auto body = v->fieldAs<plat::Group>("body");
    EXPECT_FLOAT_EQ(body->field("medal")->rotation, 30);
    EXPECT_FLOAT_EQ(body->field("arm")->rotation, 15);
    EXPECT_GT(body->field("medal")->anchorX, 0.8f);
    EXPECT_GT(body->field("arm")->anchorX, 0.8f);
    EXPECT_GT(body->field("arm")->anchorY, 0.8f);
    EXPECT_FLOAT_EQ(body->field("flameA")->yScale, 1);
}

TEST(SupersVehicle, TheDroneHoldsTheBoardEquippedAtBuildTime) {
    World w;
    w.game().userdata["skater"] = "skater01";
    w.game().userdata["board"] = "board06";
    auto v = w.supers().buildVehicle(w.engine().world());
    auto board = std::dynamic_pointer_cast<plat::Image>(v->findPath("body.torso.arm.board"));
    ASSERT_TRUE(board);
    EXPECT_EQ(board->path, "images/purchase/board06.png");
    EXPECT_FLOAT_EQ(board->xScale, 0.15f);
    EXPECT_FLOAT_EQ(board->rotation, 15);
    auto drone = std::dynamic_pointer_cast<plat::Sprite>(v->findPath("body.drone"));
    ASSERT_TRUE(drone);
    EXPECT_FALSE(drone->playing);
    EXPECT_FLOAT_EQ(drone->xScale, 0.4f);

    w.game().userdata["board"] = "board02";
    v = w.supers().buildVehicle(w.engine().world());
    board = std::dynamic_pointer_cast<plat::Image>(v->findPath("body.torso.arm.board"));
    EXPECT_EQ(board->path, "images/purchase/board02.png");
}

TEST(SupersVehicle, TrailPuffsByVehicleAndNoneForTheDrone) {
    struct Trail {
        const char* skater;
        float dy, dx;
    };
    const Trail trails[] = {{"skater02", 90, 100}, {"skater03", 64, 110}, {"skater04", 100, 90},
                            {"skater05", 120, 90}, {"skater06", 100, 110}, {"skater07", 0, 0}};
    for (const auto& t : trails) {
        SCOPED_TRACE(t.skater);
        World w;
        w.game().userdata["skater"] = t.skater;
        w.supers().buildVehicle(w.engine().world());
        w.supers().addVehicleTrail(w.engine().world());
        ASSERT_EQ(w.backFX()->numChildren(), 1u);
        ASSERT_EQ(w.backFXB()->numChildren(), 1u);
        auto puff = w.backFX()->children()[0];
        EXPECT_FLOAT_EQ(puff->x, w.rider().node->x - 160 + t.dx);
        EXPECT_FLOAT_EQ(puff->y, w.rider().node->y - 90 + t.dy);
        EXPECT_FLOAT_EQ(puff->fill.g, 0);
    }
    World w;
    w.game().userdata["skater"] = "skater01";
    w.supers().buildVehicle(w.engine().world());
    showVehicle(w);
    for (int i = 0; i < 30; ++i) {
        w.supers().addVehicleTrail(w.engine().world());
        w.h.step();
    }
    EXPECT_EQ(w.backFX()->numChildren() + w.backFXB()->numChildren(), 0u);
}

TEST(SupersVehicle, TwoSuperModesWithTheCarRunOneFreshSetEach) {
    World w;
    w.game().userdata["skater"] = "skater07";
    auto v = w.supers().buildVehicle(w.engine().world());
    auto body = v->fieldAs<plat::Group>("body");
    auto flameA = body->field("flameA");
    const size_t stars = w.pool("stars");
    const size_t tweensIdle = w.game().app.tweens().count();
    const size_t timersIdle = w.game().app.timers().count();

    showVehicle(w);
    w.ms(400);
    EXPECT_NE(flameA->yScale, 1);
    EXPECT_LT(w.pool("stars"), stars) << "the cup drips";
    hideVehicle(w);
    w.ms(1500);
    EXPECT_EQ(w.game().app.tweens().count(), tweensIdle) << "nothing runs between two super modes";
    EXPECT_EQ(w.game().app.timers().count(), timersIdle);
    EXPECT_EQ(w.pool("stars"), stars);

    flameA->yScale = 1.07f;  // stopped mid-leg
    showVehicle(w);
    EXPECT_FLOAT_EQ(flameA->yScale, 1) << "the flames begin at height 1";
    // Flames, medallion, sway, arm: one tween each, and one pending drip turn.
    EXPECT_EQ(w.game().app.tweens().count(), tweensIdle + 5 + 6);
    EXPECT_EQ(w.game().app.timers().count(), timersIdle + 1);
    w.ms(30);
    EXPECT_GE(body->x, 0) << "the sway starts from the body's base";
    EXPECT_LE(body->x, 6) << "the car sways to the right";
}

TEST(SupersVehicle, DroneStartsItsRotorsAndLeansItsTorso) {
    World w;
    w.game().userdata["skater"] = "skater01";
    auto v = w.supers().buildVehicle(w.engine().world());
    auto torso = v->findPath("body.torso");
    auto drone = std::dynamic_pointer_cast<plat::Sprite>(v->findPath("body.drone"));
    torso->rotation = 22;
    showVehicle(w);
    EXPECT_FLOAT_EQ(torso->rotation, 10);
    EXPECT_TRUE(drone->playing);
    w.ms(600);
    EXPECT_NEAR(torso->rotation, 30, 0.5f);
    hideVehicle(w);
    w.ms(700);
    const float r = torso->rotation;
    w.ms(700);
    EXPECT_FLOAT_EQ(torso->rotation, r);
}

TEST(SupersVehicle, AnUnknownSkaterFliesNoVehicle) {
    World w;
    w.game().userdata["skater"] = "skater99";
    std::string out = vfxtest::consoleOf([&] { w.supers().buildVehicle(w.engine().world()); });
    EXPECT_NE(out.find("skater99"), std::string::npos);
    auto v = w.rider().vehicle;
    ASSERT_TRUE(v);
    EXPECT_EQ(v->fieldAs<plat::Group>("body")->numChildren(), 0u);
    showVehicle(w);
    w.supers().addVehicleTrail(w.engine().world());
    EXPECT_EQ(w.backFX()->numChildren(), 0u);
    w.game().userdata["skater"] = 12;  // wrongly typed
    EXPECT_TRUE(w.supers().buildVehicle(w.engine().world()));
}

namespace {

struct PoseCase {
    const char* skater;
    std::vector<float> widths;    // each flame's built width scale
    std::vector<float> rotations;
};

const PoseCase kPoses[] = {
    {"skater01", {}, {}},
    {"skater02", {1}, {0}},
    {"skater03", {1, 0.8f, 1.2f, 1}, {0, 0, -90, -90}},
    {"skater04", {1.2f}, {-90}},
    {"skater05", {1.1f, 0.9f, 0.8f, 0.6f}, {-90, -90, -90, -90}},
    {"skater06", {1.2f}, {-5}},
    {"skater07", {1.5f, 0.8f, 1, 1.4f, 1.4f}, {0, -76, -76, -76, -76}},
};

} // namespace

TEST(SupersPose, EachSkaterPoseHasItsFlamesBehindThePicture) {
    for (const auto& c : kPoses) {
        SCOPED_TRACE(c.skater);
        World w;
        auto pose = w.supers().getBadgePose(c.skater);
        ASSERT_TRUE(pose);
        EXPECT_FALSE(pose->parent());
        auto img = std::dynamic_pointer_cast<plat::Image>(pose->field("img"));
        ASSERT_TRUE(img);
        EXPECT_EQ(img->path, std::string("images/skaters/super/new/") + c.skater + ".png");
        const auto& kids = pose->children();
        ASSERT_EQ(kids.size(), c.widths.size() + 1 + (c.skater == std::string("skater01") ? 1 : 0));
        EXPECT_EQ(kids[c.widths.size()], img) << "flames first, then the pose";
        for (size_t i = 0; i < c.widths.size(); ++i) {
            EXPECT_FLOAT_EQ(kids[i]->xScale, c.widths[i]);
            EXPECT_FLOAT_EQ(kids[i]->rotation, c.rotations[i]);
            EXPECT_FLOAT_EQ(kids[i]->anchorX, 1) << "anchored at the right edge";
        }
    }
}

TEST(SupersPose, FlamesPulseUntilThePoseIsHiddenOrRemoved) {
    World w;
    auto pose = w.supers().getBadgePose("skater07");
    auto flame = pose->children()[3];
    EXPECT_FLOAT_EQ(flame->yScale, 1.3f);
    w.ms(75);
    EXPECT_GT(flame->xScale, 1.4f);
    EXPECT_LT(flame->xScale, 1.5f + 1e-4f);
    EXPECT_FLOAT_EQ(flame->yScale, 1.3f) << "only the width pulses";
    w.game().layer_menus->insert(pose);
    w.game().layer_menus->visible = true;
    w.vfx().bounceY(pose, 20, 1000);
    w.ms(500);
    EXPECT_LT(pose->y, 0);
    const size_t running = w.game().app.tweens().count();
    pose->alpha = 0;
    w.ms(1200);
    EXPECT_LE(w.game().app.tweens().count() + 5, running) << "the five flames end";
    pose->alpha = 1;
    auto again = w.supers().getBadgePose("skater03");
    w.game().layer_menus->insert(again);
    const size_t withPose = w.game().app.tweens().count();
    again->removeSelf();
    w.ms(200);
    EXPECT_EQ(w.game().app.tweens().count() + 4, withPose);
}

TEST(SupersPose, TheDroneRiderShowsTheEquippedBoardAndNoFlames) {
    World w;
    w.game().userdata["board"] = "board06";
    auto pose = w.supers().getBadgePose("skater01");
    auto board = std::dynamic_pointer_cast<plat::Image>(pose->findPath("board.board"));
    ASSERT_TRUE(board);
    EXPECT_EQ(board->path, "images/purchase/board06.png");
    EXPECT_FLOAT_EQ(board->xScale, 0.5f);
    EXPECT_FLOAT_EQ(board->rotation, 20);
    auto hold = pose->fieldAs<plat::Group>("board");
    EXPECT_EQ(hold->children().back()->name, "arm") << "the arm over the board";
    EXPECT_EQ(pose->children().back(), hold) << "in front of the pose";
}

TEST(SupersPose, AnUnknownSkaterGivesAnEmptyPose) {
    World w;
    auto pose = w.supers().getBadgePose("../skater01");
    ASSERT_TRUE(pose);
    EXPECT_EQ(pose->numChildren(), 0u);
}
