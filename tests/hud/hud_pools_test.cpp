#include "tests/hud/hud_fixture.h"

using hudtest::HudTest;

// Bills, gems and mugging bursts borrow the HUD's pools: after a thousand of them,
// paused now and then as a run pauses (tweens stop, timers run on), every picture is
// back and nothing the muggings wrote is left behind.
TEST_F(HudTest, PoolsAreWholeAfterAThousandCollectionsAndMuggings) {
    auto body = std::make_shared<plat::Circle>(64);
    const size_t rootParts = gui->root()->numChildren();
    auto& tweens = game().app.tweens();
    for (int i = 0; i < 1000; ++i) {
        switch (i % 4) {
        case 0:
        case 1: gui->giveCash(static_cast<float>(i % 300), 40); break;
        case 2: gui->giveDiamond(0, 0); break;
        case 3: gui->halfCash(body, i % 8 == 7); break;
        }
        if (i % 50 == 0) tweens.pauseAll();
        if (i % 50 == 20) tweens.resumeAll();
        h->step();
    }
    tweens.resumeAll();
    runMs(2000);
    EXPECT_EQ(gui->poolCount("cash"), 100u);
    EXPECT_EQ(gui->poolCount("p-gem"), 10u);
    for (const char* marker : {"marker", "marker-truck", "marker-person"}) EXPECT_EQ(gui->poolCount(marker), 30u);
    EXPECT_EQ(std::dynamic_pointer_cast<plat::Group>(find("cash"))->numChildren(), 0u);
    EXPECT_EQ(gui->root()->numChildren(), rootParts) << "every loss text is removed";
}
