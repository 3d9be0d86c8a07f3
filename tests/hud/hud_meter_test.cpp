/*
 * Checks the super mode meter and the rows of hearts and dodge icons by reading the nodes the HUD
 * built. increaseSpecial fills one of three segments per roll and the third starts super mode;
 * updateSpecial then drains them together from 1 to 0. The blink tests move the clock in steps, so
 * their waits depend on one another.
 */
#include "tests/hud/hud_fixture.h"

using hudtest::HudTest;

namespace {
// The -1 for a missing node matches no real fill, so a wrong path fails the check instead of
// crashing.
float fillOf(const plat::NodePtr& n) { return n ? n->xScale : -1; }
} // namespace

TEST_F(HudTest, RollsFillTheMeterAndTheThirdStartsSuperMode) {
    auto fill = [&](int i) { return fillOf(find("hud.special.bar" + std::to_string(i) + ".fill")); };
    // An empty segment has a scale of 0.0001, not 0, and the drained meter below returns to the
    // same value.
    EXPECT_FLOAT_EQ(fill(1), 0.0001f);
    gui->increaseSpecial();
    EXPECT_FLOAT_EQ(fill(1), 1);
    EXPECT_FLOAT_EQ(fill(2), 0.0001f);
    EXPECT_EQ(flashes, 1);
    gui->increaseSpecial();
    EXPECT_FLOAT_EQ(fill(2), 1);
    EXPECT_EQ(superStarts, 0);
    gui->increaseSpecial();
    EXPECT_FLOAT_EQ(fill(3), 1);
    EXPECT_EQ(superStarts, 1);
    EXPECT_EQ(flashes, 2) << "the filling roll starts super mode instead of flashing";
    gui->increaseSpecial();  // full: nothing
    EXPECT_EQ(superStarts, 1);
    EXPECT_EQ(flashes, 2);

    // The meter drains together; 0 empties it so the next roll starts a new fill.
    gui->updateSpecial(0.5);
    for (int i = 1; i <= 3; ++i) EXPECT_FLOAT_EQ(fill(i), 0.5f);
    gui->updateSpecial(0);
    for (int i = 1; i <= 3; ++i) EXPECT_FLOAT_EQ(fill(i), 0.0001f);
    EXPECT_EQ(find("hud.special")->prop("total"), 0);
    gui->increaseSpecial();
    EXPECT_FLOAT_EQ(fill(1), 1);
    EXPECT_FLOAT_EQ(fill(2), 0.0001f);
}

TEST_F(HudTest, TheMeterWarnsOncePerSuperModeWhenAQuarterIsLeft) {
    auto bg = find("hud.special.bar1.bg");
    auto isRed = [&] { return bg->fill.r == 1.f && bg->fill.g == 0.f; };
    gui->updateSpecial(1.0);
    gui->updateSpecial(0.5);
    h->step();
    EXPECT_FALSE(isRed());
    // A quarter exactly already sets off the warning.
    gui->updateSpecial(0.25);
    h->step();
    EXPECT_TRUE(isRed());
    // The red is one flash of a blink, so it has to be gone again 120 ms later.
    runMs(120);
    EXPECT_FALSE(isRed());
    runMs(2600);
    EXPECT_FALSE(isRed());
    gui->updateSpecial(0.1);  // disarmed until the next super mode
    h->step();
    EXPECT_FALSE(isRed());
    // 0.99 is enough to arm the warning again, so a super mode need not be seen at exactly 1.0.
    gui->updateSpecial(0.99);  // the first frame of the next one
    gui->updateSpecial(0.2);
    h->step();
    EXPECT_TRUE(isRed());
}

TEST_F(HudTest, TheMeterIsMaskedIntoThreeSlantedSegments) {
    const char* masks[] = {"maskA", "maskB", "maskC"};
    const float maskX[] = {32, 78, 122};
    for (int i = 0; i < 3; ++i) {
        auto bar = std::dynamic_pointer_cast<plat::MaskedGroup>(find("hud.special.bar" + std::to_string(i + 1)));
        ASSERT_TRUE(bar && bar->mask);
        EXPECT_EQ(bar->mask->path, std::string("images/game/gui/new/") + masks[i] + ".png");
        // Each segment's mask has its own offset inside the bar, so masks and offsets have to stay
        // paired in this order.
        EXPECT_FLOAT_EQ(bar->mask->x, maskX[i]);
    }
}

TEST_F(HudTest, HeartsShowTheExtraLivesAndBlinkOutOnAHit) {
    // healthTotal 3: two extra lives lit; dodgeTotal 2: two dodge icons lit.
    EXPECT_EQ(find("health.h1.on")->alpha, 1.f);
    EXPECT_EQ(find("health.h2.on")->alpha, 1.f);
    EXPECT_EQ(find("health.h3.on")->alpha, 0.f);
    EXPECT_EQ(find("dodge.c2.on")->alpha, 1.f);
    EXPECT_EQ(find("dodge.c3.on")->alpha, 0.f);

    // The argument names the heart that goes out: 2 blinks h2 and leaves h1 lit.
    gui->updateHealth(2);
    // The samples add up to 250, 350, 1450 and 1950 ms after the hit: off, on, off, and still off.
    runMs(250);
    EXPECT_EQ(find("health.h2.on")->alpha, 0.f);
    runMs(100);
    EXPECT_EQ(find("health.h2.on")->alpha, 1.f) << "it blinks";
    runMs(1100);
    EXPECT_EQ(find("health.h2.on")->alpha, 0.f);
    runMs(500);
    EXPECT_EQ(find("health.h2.on")->alpha, 0.f) << "and stays out";
    EXPECT_EQ(find("health.h1.on")->alpha, 1.f);

    // There are no hearts with these numbers, so the calls must change nothing.
    for (int n : {0, 4, -1, 1000}) gui->updateHealth(n);
    runMs(1500);
    EXPECT_EQ(find("health.h1.on")->alpha, 1.f);
}
