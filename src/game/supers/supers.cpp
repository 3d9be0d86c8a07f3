/*
 * Builds, animates and trails the vehicle a skater rides in super mode. Building looks up the
 * equipped skater, stores the vehicle's mode, lays out the named parts for it and keeps a weak
 * reference to the result. Animation and trail later choose their branch by that stored mode, and
 * animation finds the parts by name, so part names must agree between building and animating. An
 * unknown skater leaves the mode empty, which matches no branch anywhere.
 */
#include "src/game/supers/supers.h"

#include <array>

#include "src/common/gear_ids.h"
#include "src/common/record.h"
#include "src/common/utilities.h"
#include "src/game/engine/engine.h"
#include "src/game/vfx/vfx.h"
#include "src/main/game.h"

namespace supers {

namespace {

// Links a skater to the mode string that selects parts, animation and trail; a mode spelled
// differently here would silently match none of them.
constexpr std::array<VehicleInfo, 7> kVehicles{{
    {"skater01", "drone", "DRONE FLYER"},
    {"skater02", "bomb", "MONSTER MISSILE"},
    {"skater03", "jetpack", "JETPACK JAMMER"},
    {"skater04", "ufo", "SPECIAL SAUCER"},
    {"skater05", "jet", "STEALTH STRIKER"},
    {"skater06", "rocket", "ROCKET RIDER"},
    {"skater07", "bugatti", "BUGATTI BLASTER"},
}};

// Trail offsets by mode (vertical, horizontal); the drone leaves none.
struct TrailOffset {
    std::string_view mode;
    // The vertical offset comes first, so {"bomb", 90, 100} means 90 down and 100 right.
    float dy, dx;
};
constexpr std::array<TrailOffset, 6> kTrails{{
    {"bugatti", 0, 0},
    {"bomb", 90, 100},
    {"jetpack", 64, 110},
    {"ufo", 100, 90},
    {"jet", 120, 90},
    {"rocket", 100, 110},
}};

} // namespace

// The pointer leads into a constant table and stays valid for the whole run of the program.
const VehicleInfo* vehicleInfo(std::string_view skater) {
    for (const auto& v : kVehicles)
        if (v.skater == skater) return &v;
    return nullptr;
}

} // namespace supers

namespace {

constexpr const char* kDir = "images/supermode/";

// Vehicles are drawn at the scales of their parts; only the car is shrunk as a whole.
// The run places the vehicle group 30 right of and 56 above the rider's body; parts are
// laid out so each exhaust meets its trail.
float vehicleScale(std::string_view mode) { return mode == "bugatti" ? 0.75f : 1.0f; }

} // namespace

Supers::Supers(Game& game) : g_(game) {}

// Finds a part of the current vehicle by the name it was built under. Gives null when the vehicle
// is gone or its mode has no such part, for example "flameB" on the ufo.
plat::NodePtr Supers::part(std::string_view name) const {
    auto v = vehicle_.lock();
    if (!v) return nullptr;
    auto body = v->fieldAs<plat::Group>("body");
    return body ? body->field(name) : nullptr;
}

// Must run again whenever the equipped skater changes, since the mode and the parts are fixed
// here. The mode has to be set before the scale and the parts, which both depend on it.
plat::GroupPtr Supers::buildVehicle(const plat::GroupPtr& world) {
    if (!world) return nullptr;
    auto& util = *g_.util;
    // The new vehicle takes the old one's place in the world's drawing order.
    size_t index = world->numChildren();
    // The old position is looked up before the removal. If the old vehicle was child 2 of 5, the
    // new one is first added at the end and then moved to 2. Without an old vehicle the index is
    // the former child count, so the new one stays last.
    if (auto old = world->field("vehicle")) {
        const auto& kids = world->children();
        for (size_t i = 0; i < kids.size(); ++i)
            if (kids[i] == old) index = i;
        g_.app.tweens().cancelAll(old.get());
        old->removeSelf();
        world->clearField("vehicle");
    }
    auto vehicle = util.addGroup(world, "vehicle");
    world->insertAt(index, vehicle);
    // Hidden until the caller raises the alpha at the start of super mode.
    vehicle->alpha = 0;
    auto body = util.addGroup(vehicle, "body");
    body->setProp("baseX", 0);
    body->setProp("baseY", 0);

    const std::string skater = rec::getString(g_.userdata, "skater", "");
    const auto* info = supers::vehicleInfo(skater);
    mode_ = info ? std::string(info->mode) : std::string();
    if (!info) g_.log("supers: no vehicle for the skater \"" + skater + "\"; super mode shows none");
    vehicle->xScale = vehicle->yScale = vehicleScale(mode_);
    buildParts(body, skater);

    // Held weakly, so the world's display tree decides how long the vehicle lives.
    vehicle_ = vehicle;
    if (g_.engine) g_.engine->rideVehicle(vehicle);
    return vehicle;
}

// Adds the parts for the current mode to the body. Parts added earlier are drawn underneath, so
// flames come before the vehicle picture and the head after it.
void Supers::buildParts(const plat::GroupPtr& body, const std::string& skater) {
    auto& util = *g_.util;
    auto pic = [&](const plat::GroupPtr& parent, const std::string& file, const std::string& name, float x, float y,
                   float scale = 1, float rotation = 0) {
        auto img = util.addImage(kDir + file, parent, name, x, y, scale, scale, rotation);
        return img;
    };
    // A flame hangs from the middle of its top edge; its build scale is its rest.
    auto flame = [&](const std::string& file, const std::string& name, float x, float y, float scale, float rotation) {
        auto img = pic(body, file, name, x, y, scale, rotation);
        if (!img) return img;
        // Anchored at the top, a flame grows only downwards when its height pulses, and its root
        // stays at the exhaust.
        img->anchorX = 0.5f;
        img->anchorY = 0;
        img->setProp("baseScale", scale);
        return img;
    };
    // The head group sits on the neck, the head's neck stub at its bottom centre.
    auto head = [&](const std::string& file, float x, float y, float scale, float rotation) {
        // The group holds the neck position while the picture inside carries scale and rotation,
        // so the whole head can be moved without touching the picture's own tilt.
        auto grp = util.addGroup(body, "head", x, y);
        if (auto img = pic(grp, file, "img", 0, 0, scale, rotation)) img->anchorY = 1;
        return grp;
    };

    if (mode_ == "drone") {
        // Two frames of 459 side by side make up the 918 width.
        auto sheet = plat::makeStripSheet("images/game/drones/normal.png", 918, 228, 459, 228, 2);
        // Each frame lasts 50 ms and 0 loops means endless.
        auto drone = std::make_shared<plat::Sprite>(sheet, std::vector<int>{1, 2}, 50, 0);
        drone->name = drone->id = "drone";
        drone->xScale = drone->yScale = 0.4f;
        drone->x = 0;
        drone->y = 70;
        // Stays paused while the vehicle is hidden; animateVehicle() starts it.
        drone->pause();
        body->insert(drone);
        // Recorded by hand because the sprite is not made through the utilities; part("drone")
        // needs this entry to find it.
        body->setField("drone", drone);
        g_.app.trackSprite(drone);

        // The rider stands on the drone; the torso leans from his feet.
        auto torso = util.addGroup(body, "torso", 0, 57);
        // animateVehicle() puts the torso back to the same 10 degrees before each start, so both
        // places must change together.
        torso->rotation = 10;
        torso->setProp("baseRotation", 10);
        pic(torso, "body-joe.png", "img", 0, -100);
        // The arm reaches up and forward from the shoulder, the board over the hand.
        auto arm = util.addGroup(torso, "arm", 12, -136);
        arm->rotation = 120;
        // Added before the arm picture, so the hand is drawn over the board.
        if (const auto board = gear::picturePath("images/purchase/", rec::getString(g_.userdata, "board", ""), gear::Kind::Board))
            util.addImage(*board, arm, "board", -66, -4, 0.15f, 0.15f, 15);
        if (auto a = pic(arm, "arm-joe.png", "img", 0, 0)) {
            // Moves the pivot close to the picture's right edge, so the arm turns about the
            // shoulder rather than its middle.
            a->anchorX = 0.95f;
            a->anchorY = 0.55f;
        }
        auto h = util.addGroup(torso, "head", -2.5f, -142);
        // The torso already leans 10 degrees, so -20 here leaves the head tilted about -10 on
        // screen.
        if (auto img = pic(h, "head-joe.png", "img", 0, 0, 1, -20)) img->anchorY = 1;
    } else if (mode_ == "bomb") {
        pic(body, "bomb.png", "img", 60, 30);
        head("head_ostro.png", 33.5f, -25, 0.75f, -10);
    } else if (mode_ == "jetpack") {
        flame("flame2.png", "flameB", -77.5f, 30, 0.45f, 0);
        flame("flame2.png", "flameA", -51.5f, 30, 0.5f, 0);
        pic(body, "jetpack.png", "img", -15, 21);
        head("head_pelko.png", -43, -33.5f, 0.95f, -10);
    } else if (mode_ == "ufo") {
        flame("flame2.png", "flameA", -20, 84, 0.5f, 0);
        pic(body, "ufo.png", "img", -20, 30);
        head("head_dolmer.png", -6.5f, -1, 0.95f, -20);
    } else if (mode_ == "jet") {
        flame("flame2.png", "flameA", -104, 105, 0.5f, 0);
        flame("flame2.png", "flameB", -70, 105, 0.35f, 0);
        pic(body, "jet.png", "img", 50, 70);
        head("head_zk.png", 59.5f, 21, 0.95f, -10);
    } else if (mode_ == "rocket") {
        pic(body, "rocket.png", "img", 84, 40);
        head("head_zazo.png", 51.5f, -11, 1, -10);
    } else if (mode_ == "bugatti") {
        // Positions are before the 0.75 scale of the car: -290 ends up 217.5 left of the vehicle's
        // origin.
        flame("flame.png", "flameA", -290, -21, 1, 0);
        flame("flame.png", "flameB", -280, -1, 1, 0);
        pic(body, "bugatti.png", "img", 10, 25);
        if (auto medal = pic(body, "medallion.png", "medal", 26, -46, 1, 30)) {
            // The pivot lies near the upper right corner, so the medallion swings from there
            // instead of spinning about its centre.
            medal->anchorX = 0.886f;
            medal->anchorY = 0.04f;
            medal->setProp("baseRotation", 30);
        }
        auto h = util.addGroup(body, "head", 20, -52.5f);
        if (auto img = pic(h, "head-zt.png", "img", 0, 0, 1, -15)) img->anchorY = 0.645f;  // dreads hang below the neck
        body->setField("head", h);
        if (auto arm = pic(body, "tovan-arm.png", "arm", 38, -42.5f, 1, 15)) {
            arm->anchorX = 0.94f;
            arm->anchorY = 0.86f;
            arm->setProp("baseRotation", 15);
        }
    }
    (void)skater;
}

// Can be called for each start of super mode. Values that an earlier run may have left in
// mid-swing are put back to rest before new tweens begin.
void Supers::animateVehicle() {
    auto v = vehicle_.lock();
    if (!v || !g_.vfx) return;
    auto& vfx = *g_.vfx;
    auto body = v->fieldAs<plat::Group>("body");
    if (!body) return;
    // A fresh set each start: what an earlier super mode left running stops here.
    g_.app.tweens().cancelAll(body.get());
    // A cancelled sway leaves the body wherever it was, so it is centred again first.
    body->x = 0;
    auto sway = [&](float n) { vfx.bounceX(body, -n, 50); };
    auto resetHeight = [](const plat::NodePtr& f, float h) {
        if (f) f->yScale = h;
    };

    if (mode_ == "bugatti") {
        auto a = part("flameA"), b = part("flameB");
        resetHeight(a, 1);
        resetHeight(b, 1);
        vfx.bounceFlame(a, 1.1f, 100);
        vfx.bounceFlame(b, 1.12f, 100);
        vfx.bounceRotation(part("medal"), -20, 160);
        sway(6);
        vfx.bounceRotation(part("arm"), 30, 300);
        vfx.dripCup(part("arm"), 100);
    } else if (mode_ == "drone") {
        if (auto torso = part("torso")) {
            torso->rotation = 10;
            vfx.bounceRotation(torso, 20, 600);
        }
        // The part comes back as a plain node, and the cast gives null if it is not a sprite.
        if (auto drone = std::dynamic_pointer_cast<plat::Sprite>(part("drone"))) drone->play(g_.app.now());
        sway(4);
    } else if (mode_ == "bomb") {
        sway(4);
    } else if (mode_ == "jetpack" || mode_ == "jet") {
        auto a = part("flameA"), b = part("flameB");
        // Uses the scale stored by buildParts(), so the jet's flameB returns to 0.35 and not to
        // full height.
        if (a) resetHeight(a, static_cast<float>(a->prop("baseScale", 1)));
        if (b) resetHeight(b, static_cast<float>(b->prop("baseScale", 1)));
        vfx.bounceFlame2(a, 0.2f, 100);
        vfx.bounceFlame2(b, 0.25f, 100);
        sway(4);
    } else if (mode_ == "ufo") {
        auto a = part("flameA");
        if (a) resetHeight(a, static_cast<float>(a->prop("baseScale", 1)));
        vfx.bounceFlame2(a, 0.2f, 100);
        sway(4);
    } else if (mode_ == "rocket") {
        sway(6);
    }
}

// Meant for every frame of super mode. The puff is placed from the rider's node, not from the
// vehicle or the world passed in.
void Supers::addVehicleTrail(const plat::GroupPtr& world) {
    (void)world;
    if (!g_.vfx || !g_.engine || !g_.engine->hasWorld()) return;
    auto rider = g_.engine->player().node;
    if (!rider) return;
    for (const auto& t : supers::kTrails)
        if (t.mode == mode_) {
            // The offsets are added to a base point 160 left of and 90 above the rider. For the
            // bomb, 100 and 90 give a puff 60 to the left at the rider's own height.
            g_.vfx->addVehicleTrail(rider, t.dy, "purple", t.dx);
            return;
        }
}
