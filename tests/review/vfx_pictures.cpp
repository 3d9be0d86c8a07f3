// Pictures of the effects for review, in <build>/screenshots/.
#include "tests/vfx/vfx_fixture.h"

using vfxtest::World;

namespace {

// The run's super mode, the rider held cruising mid-air.
void flySuper(World& w, const std::string& skater) {
    // The rebuild comes first, so super mode and the changes to the body below apply to the new
    // rider.
    w.rebuildAs(skater);
    w.engine().setToSpecial();
    auto& r = w.rider();
    // Without gravity the rider stays at the height set next instead of falling out of the
    // picture.
    r.body->setGravityScale(0);
    r.body->placeAt(r.body->x(), 120);
}

} // namespace

TEST(VfxScreens, EachVehicleInSuperMode) {
    // The number is appended to "skater0", which fits single digits: 7 gives skater07.
    for (int i = 1; i <= 7; ++i) {
        const std::string skater = "skater0" + std::to_string(i);
        World w;
        w.game().userdata["board"] = "board06";
        flySuper(w, skater);
        w.ms(700);
        EXPECT_TRUE(w.h.screenshot("vfx_super_" + skater)) << skater;
    }
}

TEST(VfxScreens, ExplosionAndBurstMidFlight) {
    World w;
    flySuper(w, "skater07");
    w.ms(500);
    const float x = w.rider().body->x() + 380, y = 60;
    w.vfx().showExplosion(x, y, 1.7f);
    // The burst sits at x - 250, which is 130 ahead of the rider, while the explosion is 380
    // ahead, so the two stay apart.
    w.vfx().explodeStarsNew(x - 250, 240, "yellow", 10, w.backFX());
    w.ms(180);
    EXPECT_TRUE(w.h.screenshot("vfx_explosion"));
    w.vfx().flashGameScreen(0, 500, "purple");
    w.ms(120);
    EXPECT_TRUE(w.h.screenshot("vfx_flash_purple"));
}

TEST(VfxScreens, SuperPoses) {
    World w;
    w.game().userdata["board"] = "board03";
    auto& util = *w.game().util;
    w.game().layer_menus->visible = true;
    auto sheet = util.addGroup(w.game().layer_menus, "poses");
    util.addFill(sheet, "bg", 0.3f, 0.2f, 0.45f, 1, 0, 0, 1366, 768);
    for (int i = 1; i <= 7; ++i) {
        auto pose = w.supers().getBadgePose("skater0" + std::to_string(i));
        // Four columns 340 apart, centred on zero: -510, -170, 170 and 510. Pose 6 has (6 - 1) % 4
        // = 1, so it stands at -170 in the lower row.
        pose->x = -510 + static_cast<float>((i - 1) % 4) * 340;
        pose->y = i <= 4 ? -190 : 190;
        pose->xScale = pose->yScale = 0.75f;
        sheet->insert(pose);
        w.vfx().bounceY(pose, 20, 1000);
    }
    w.ms(400);
    EXPECT_TRUE(w.h.screenshot("vfx_poses"));
}
