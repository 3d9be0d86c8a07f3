/*
 * Checks the effects that recolour a node or light it up: blue blinks, a delayed tint fade, a
 * plain tint and the paparazzo's three flashes. The tests step the clock and read fill and alpha
 * between frames. Blinks run on timers and the fade on a tween, so a tween pause does not stop the
 * blinks, and the fade has to leave other tweens on the same node alone. A node outside the
 * display tree must keep its colour.
 */
#include "tests/vfx/vfx_fixture.h"

using vfxtest::World;

namespace {

bool isBlue(const plat::Node& n) { return n.fill.b > 0.5f && n.fill.r < 0.1f; }
bool isWhite(const plat::Node& n) { return n.fill.r == 1 && n.fill.g == 1 && n.fill.b == 1; }

} // namespace

TEST(VfxTints, BlinkIsEightBlueBlinksIn1600Ms) {
    World w;
    auto text = w.game().util->addFill(w.game().layer_gui, "txt", 1, 1, 1, 1, 0, 0, 10, 10);
    w.vfx().flashDistance(text);
    int blues = 0;
    bool wasBlue = false;
    for (double t = 0; t < 2000; t += plat::App::kFrameMs) {
        // A blue stretch can span several frames, so only the change into blue counts. Eight
        // blinks in 1600 ms make one every 200 ms, and the loop runs 400 ms longer to catch a
        // ninth.
        if (isBlue(*text) && !wasBlue) ++blues;
        wasBlue = isBlue(*text);
        w.h.step();
    }
    EXPECT_EQ(blues, 8);
    EXPECT_TRUE(isWhite(*text));
}

TEST(VfxTints, BlinkGoesOnDuringAPauseAndSkipsARemovedText) {
    World w;
    auto text = w.game().util->addFill(w.game().layer_gui, "txt", 1, 1, 1, 1, 0, 0, 10, 10);
    w.game().app.tweens().pauseAll();
    w.vfx().flashDistance(text);
    w.ms(150);
    EXPECT_TRUE(isWhite(*text));
    w.ms(100);
    EXPECT_TRUE(isBlue(*text)) << "blinks run on timers, which a pause leaves running";
    text->removeSelf();
    // Green is neither of the blink's colours, so any tint in the remaining 1350 ms of blinking
    // would show.
    text->fill = {0, 1, 0, 1};
    w.ms(1600);
    EXPECT_FLOAT_EQ(text->fill.g, 1);
    EXPECT_FLOAT_EQ(text->fill.r, 0) << "a removed object is not tinted";
    w.game().app.tweens().resumeAll();
}

TEST(VfxTints, TintFadeSetsTheStartAtOnceAndKeepsOtherTweens) {
    World w;
    auto text = w.game().util->addFill(w.game().layer_gui, "txt", 1, 1, 1, 1, 0, 0, 10, 10);
    plat::TweenParams move;
    move.time = 1000;
    move.to.x = 100;
    w.game().app.tweens().to(text, move);
    const plat::Color yellow{1, 1, 0, 1}, green{118 / 255.f, 172 / 255.f, 48 / 255.f, 1};
    w.vfx().tintObject(text, {1, 0, 0, 1}, green, 100, 500);
    w.vfx().tintObject(text, yellow, green, 100, 500);  // a new change restarts the fade
    EXPECT_FLOAT_EQ(text->fill.b, 0);
    // Red and yellow differ in green, 0 against 1, so this tells which of the two start colours
    // holds.
    EXPECT_FLOAT_EQ(text->fill.g, 1);
    w.ms(90);
    EXPECT_FLOAT_EQ(text->fill.r, 1);
    w.ms(600);
    EXPECT_NEAR(text->fill.r, green.r, 1e-4);
    EXPECT_NEAR(text->fill.g, green.g, 1e-4);
    w.ms(400);
    EXPECT_FLOAT_EQ(text->x, 100) << "the fade cancels only its own tween";
}

TEST(VfxTints, SetTintOnlyOnObjectsInTheTree) {
    World w;
    auto shown = w.game().util->addFill(w.game().layer_gui, "a", 1, 1, 1, 1, 0, 0, 10, 10);
    auto loose = std::make_shared<plat::Rect>(10.f, 10.f);
    w.vfx().setTint(shown, {0, 0, 1, 1});
    w.vfx().setTint(loose, {0, 0, 1, 1});
    w.vfx().setTint(nullptr, {0, 0, 1, 1});
    EXPECT_FLOAT_EQ(shown->fill.r, 0);
    EXPECT_FLOAT_EQ(loose->fill.r, 1);
}

TEST(VfxTints, PaparazzoFlashesEighteenTimesInAShuffledRound) {
    World w;
    auto ped = w.engine().getImageCache("paparazzi");
    ASSERT_TRUE(ped);
    w.engine().putInWorld(ped, w.group("obstacle"), 300, 200);
    auto grp = std::static_pointer_cast<plat::Group>(ped);
    std::vector<plat::NodePtr> flashes;
    for (int k = 1; k <= 3; ++k) flashes.push_back(grp->field("flash" + std::to_string(k)));
    for (auto& f : flashes) {
        ASSERT_TRUE(f);
        f->alpha = 0;
    }
    std::vector<std::pair<double, int>> lit;  // when each flash went to full
    // Starting at 0 lets a flash that is already full before the first step count as lit at time
    // 0.
    std::vector<float> last(3, 0);
    const double t0 = w.game().app.now();
    w.vfx().flashPaparazzi(ped);
    for (int frame = 0; frame < 260; ++frame) {
        for (int k = 0; k < 3; ++k) {
            if (flashes[static_cast<size_t>(k)]->alpha == 1 && last[static_cast<size_t>(k)] < 1)
                lit.emplace_back(w.game().app.now() - t0, k);
            last[static_cast<size_t>(k)] = flashes[static_cast<size_t>(k)]->alpha;
        }
        w.h.step();
    }
    ASSERT_EQ(lit.size(), 18u);
    // Eighteen flashes leave 17 gaps, and 17 * 200 ms puts the last one at 3400 ms.
    EXPECT_NEAR(lit.back().first, 3400, 20);
    // Which order the shuffle gives is left open; 2, 0, 1 is fine as long as 2, 0, 1 follows
    // again.
    for (size_t i = 3; i < lit.size(); ++i) EXPECT_EQ(lit[i].second, lit[i - 3].second) << "same order every round";
    EXPECT_NE(lit[0].second, lit[1].second);
    for (auto& f : flashes) EXPECT_FLOAT_EQ(f->alpha, 0);
}
