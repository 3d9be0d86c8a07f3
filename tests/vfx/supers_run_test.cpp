// The vehicles through the run's own super mode: built with the world, shown and
// animated by its start, trailing every frame, hidden and stilled by its end.
#include "tests/vfx/vfx_fixture.h"

using vfxtest::World;


TEST(SupersRun, SuperModeFliesTheCarWithItsTrailAndStillsItAtTheEnd) {
    World w;
    w.rebuildAs("skater07");
    ASSERT_EQ(w.supers().mode(), "bugatti");
    auto vehicle = w.rider().vehicle;
    ASSERT_EQ(vehicle, w.supers().vehicle());
    const auto pools = w.pools();
    w.engine().setToSpecial();
    EXPECT_FLOAT_EQ(vehicle->alpha, 1);
    w.h.step(60);
    // A fire puff lives 300 ms: one a frame keeps about 18 in the air.
    EXPECT_NEAR(static_cast<double>(w.backFXB()->numChildren()), 18, 2) << "a puff every frame of super mode";
    EXPECT_NEAR(vehicle->x, w.x() + 30, 40);  // follows the rider (it moved on since)
    const int left = w.rider().specialTick;
    ASSERT_GT(left, 0);
    w.h.step(left + 1);
    EXPECT_FALSE(w.rider().hasSpecial);
    EXPECT_FLOAT_EQ(vehicle->alpha, 0);
    auto flame = vehicle->findPath("body.flameA");
    w.ms(1500);
    const float s = flame->yScale;
    w.ms(500);
    EXPECT_FLOAT_EQ(flame->yScale, s) << "no flame runs between super modes";
    EXPECT_EQ(w.pools(), pools) << "every puff and drop is back";
}

TEST(SupersRun, TheDroneLeavesNoTrail) {
    World w;
    w.rebuildAs("skater01");
    w.engine().setToSpecial();
    for (int i = 0; i < 120; ++i) {
        w.h.step();
        ASSERT_EQ(w.backFX()->numChildren() + w.backFXB()->numChildren(), 0u);
    }
    auto drone = std::dynamic_pointer_cast<plat::Sprite>(w.rider().vehicle->findPath("body.drone"));
    ASSERT_TRUE(drone);
    EXPECT_TRUE(drone->playing);
}

TEST(SupersRun, EveryWorldBuildDressesTheVehicleOfTheEquippedSkater) {
    World w;
    for (const char* skater : {"skater03", "skater05", "skater02"}) {
        w.rebuildAs(skater);
        EXPECT_EQ(w.supers().mode(), supers::vehicleInfo(skater)->mode);
        EXPECT_EQ(w.engine().world()->field("vehicle"), w.rider().vehicle);
        EXPECT_FLOAT_EQ(w.rider().vehicle->alpha, 0);
    }
}
