/*
 * Takes the billboard card through opening, waiting and closing on the harness's clock. Setup goes
 * to the title and removes its root if there is one; after that buildModule puts a card up and
 * hideMenu starts its closing. The card is taken down only about 500 ms later, so time has to run
 * before the next one is built. The screen object remembers whose turn it is between cards, which
 * the tests follow through the picture's "number" property.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/display/shapes.h"
#include "src/menus/billboard.h"
#include "src/menus/title.h"
#include "tests/menus/menus_fixture.h"

using menus_test::toTitle;
using test::Harness;

namespace {

class Billboard_ : public ::testing::Test {
protected:
    void SetUp() override {
        toTitle(h);
        if (auto r = g.screens.get<Title>()->root()) r->removeSelf();
    }
    // Shows a card, closes it, and says which picture it showed.
    int showOnce() {
        // The 550 ms at the end outlast the closing, so the next call starts without a card. A
        // result of -1 means no picture or no number on it, and cannot be mistaken for the
        // sweepstakes poster, which is 0.
        g.screens.get<Billboard>()->buildModule();
        auto pic = h.find("layer_menus.grp_main.main.billboard");
        const int n = pic ? static_cast<int>(pic->prop("number", -1)) : -1;
        g.screens.get<Billboard>()->hideMenu();
        h.runMs(550);
        return n;
    }
    Harness h;
    Game& g = h.game();
};

} // namespace

TEST_F(Billboard_, PicturesTakeTurnsFromOneWithoutTheSweepstakes) {
    std::vector<int> shown;
    // One full round of 21 pictures and two more: 1 to 21, then 1 and 2 again.
    for (int i = 0; i < 23; ++i) shown.push_back(showOnce());
    EXPECT_EQ(shown[0], 1);
    EXPECT_EQ(shown[20], 21);
    EXPECT_EQ(shown[21], 1);
    EXPECT_EQ(shown[22], 2);
    for (int n : shown) EXPECT_NE(n, 0);
}

TEST_F(Billboard_, SweepstakesPosterLeadsEachRoundWhileTheSwitchIsOn) {
    g.sweepsActive = true;
    std::vector<int> shown;
    // The poster makes the round 22 long: 0, then 1 to 21, and the 23rd card is 0 again.
    for (int i = 0; i < 23; ++i) shown.push_back(showOnce());
    EXPECT_EQ(shown[0], 0);
    EXPECT_EQ(shown[1], 1);
    EXPECT_EQ(shown[21], 21);
    EXPECT_EQ(shown[22], 0);
}

TEST_F(Billboard_, EveryPictureExistsAtBothDensities) {
    const auto res = h.platform().config().resourceDir;
    EXPECT_TRUE(std::filesystem::exists(res / "images/menus/adsBackGround.png"));
    for (int n = 0; n <= Billboard::kPictures; ++n) {
        const auto p = Billboard::picturePath(n);
        EXPECT_TRUE(std::filesystem::exists(res / p)) << p;
        EXPECT_TRUE(std::filesystem::exists(res / (p.substr(0, p.size() - 4) + "@2x.png"))) << p;
    }
    EXPECT_EQ(Billboard::picturePath(7), "images/billboards/billboard07.png");
}

TEST_F(Billboard_, SlidesUpAndItsBarStopsShortUntilTheIntroClosesIt) {
    g.screens.get<Billboard>()->buildModule();
    auto main = h.find("layer_menus.grp_main.main");
    auto bar = h.find("layer_menus.grp_main.main.bar");
    ASSERT_TRUE(main && bar);
    EXPECT_FLOAT_EQ(main->y, 800);
    h.runMs(220);
    EXPECT_FLOAT_EQ(main->y, 0);
    h.runMs(4500);
    EXPECT_GE(bar->xScale, 0.7f);
    EXPECT_LE(bar->xScale, 0.9f);
    const float stopped = bar->xScale;
    // A further second without change shows that the bar really rests there and was not just
    // passing through the range.
    h.runMs(1000);
    EXPECT_FLOAT_EQ(bar->xScale, stopped);
    // The bar is the visible width less 50 at each end, growing from its left end.
    auto r = std::static_pointer_cast<plat::Rect>(bar);
    EXPECT_NEAR(r->w, 1366 - 100, 2);
    EXPECT_FLOAT_EQ(r->anchorX, 0);
    EXPECT_FLOAT_EQ(r->h, 12);

    g.screens.get<Billboard>()->hideMenu();
    EXPECT_TRUE(g.screens.get<Billboard>()->closing());
    h.runMs(120);
    EXPECT_FLOAT_EQ(bar->xScale, 1);
    g.screens.get<Billboard>()->hideMenu();  // already closing: nothing more
    // Now 420 ms after the first hideMenu, so the card is on its way down but still built. The
    // next 100 ms make it 520; had the second call restarted the wait at 120, the card would last
    // until 620.
    h.runMs(300);
    EXPECT_GT(main->y, 0);
    EXPECT_TRUE(g.screens.get<Billboard>()->isBuilt());
    h.runMs(100);  // 500 ms after the close
    EXPECT_FALSE(g.screens.get<Billboard>()->isBuilt());
}

TEST_F(Billboard_, IntroWithoutACardChangesNothing) {
    const auto before = g.layer_menus->numChildren();
    g.screens.get<Billboard>()->hideMenu();
    h.runMs(600);
    EXPECT_EQ(g.layer_menus->numChildren(), before);
    EXPECT_FALSE(g.screens.get<Billboard>()->closing());
    EXPECT_EQ(g.screens.get<Billboard>()->pictureNumber(), 0);  // no picture used up
}

TEST_F(Billboard_, TouchesOnTheCardReachNothingBehind) {
    int behind = 0;
    auto under = g.util->addFill(g.layer_stage, "probe", 1, 0, 0, 1, 0, 0, 1366, 768);
    under->addTouchListener([&behind](const plat::TouchEvent&) { return ++behind, true; });
    under->addTapListener([&behind](const plat::TouchEvent&) { return ++behind, true; });
    g.screens.get<Billboard>()->buildModule();
    // Longer than the 220 ms slide, so the card is in place before the taps at its centre and near
    // a corner.
    h.runMs(300);
    h.tap(0, 0);
    h.tap(-600, 350);
    EXPECT_EQ(behind, 0);
    under->removeSelf();
}
