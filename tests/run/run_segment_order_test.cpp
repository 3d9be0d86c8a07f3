// Placement walks the run's order slot by slot and starts over after 51.
#include "tests/run/run_fixture.h"

TEST(RunSegmentOrder, PlacementsFollowTheOrderAndRepeatEvery51) {
    runtest::RunWorld w;
    auto& e = w.engine();
    w.start();
    const auto order = e.sequenceOrder();
    ASSERT_EQ(order.size(), 51u);
    w.rider().body->placeAt(0, 280);  // 0 feet: the shoe chance never takes a slot
    std::vector<int> placed;
    for (int i = 0; i < 2 * 51 + 3; ++i) {
        e.placeSequence();
        placed.push_back(e.lastPlacedSegment());
    }
    for (size_t i = 0; i < placed.size(); ++i)
        EXPECT_EQ(placed[i], std::stoi(order[i % 51])) << "placement " << i + 1;
    EXPECT_EQ(placed[0], 4);
    EXPECT_EQ(placed[51], 4);           // the 52nd
    EXPECT_EQ(placed[53], placed[2]);   // the 54th shows the 3rd's banner
    EXPECT_GE(placed[2], 22);
    EXPECT_LE(placed[2], 27);
}
