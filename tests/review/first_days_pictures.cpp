#include <gtest/gtest.h>

#include <string>

#include "src/menus/slides.h"
#include "src/menus/title.h"
#include "tests/menus/menus_fixture.h"
#include "tests/review/review_shapes.h"

using review::kShapes;
using review::sized;
using test::Harness;

namespace {

void swipeLeft(Harness& h) {
    h.touch(plat::TouchPhase::Began, 300, 0);
    h.step();
    h.touch(plat::TouchPhase::Moved, 100, 0);
    h.step();
    h.touch(plat::TouchPhase::Ended, -100, 0);
    h.step();
}

} // namespace

// Pictures for review: the first launch's five slides, a first-visit card and the
// two pages of the rating prompt, at both screen shapes.
TEST(FirstDaysScreenshots, SlidesCardsAndRatingPrompt) {
    for (const auto& s : kShapes) {
        Harness h(sized(s));
        auto& g = h.game();
        h.runMs(menus_test::kTitleAtMs + menus_test::kTitleUnlockMs + 600);
        ASSERT_TRUE(g.screens.isBuilt("slides"));
        for (int page = 1; page <= Slides::kPages; ++page) {
            h.runMs(page == 4 ? 2600 : 600);  // page 4: the combo demo has tallied
            EXPECT_TRUE(h.screenshot("slides_" + std::to_string(page) + "_" + s.tag));
            if (page < Slides::kPages) swipeLeft(h);
        }
        g.screens.killModule("slides");
        g.screens.get<Title>()->toggleInputPause(false);
        h.runMs(100);

        g.tutorials->buildModule("shop");
        h.runMs(400);
        EXPECT_TRUE(h.screenshot(std::string("card_shop_") + s.tag));
        EXPECT_TRUE(h.tapAt("layer_menus.grp_main.main.gotit"));
        h.runMs(500);

        // The dice popup asks for its own first-visit card 500 ms after it opens.
        g.screens.open("multiplier", "title");
        h.runMs(1000);
        EXPECT_TRUE(h.screenshot(std::string("card_multiplier_") + s.tag));
        EXPECT_TRUE(h.tapAt("layer_menus.grp_main.main.gotit"));
        h.runMs(500);
        g.screens.killModule("multiplier");

        g.tutorials->buildModule("do-you-like");
        h.runMs(400);
        EXPECT_TRUE(h.screenshot(std::string("rating_do_you_like_") + s.tag));
        EXPECT_TRUE(h.tapAt("layer_menus.grp_main.main.left"));
        h.runMs(800);
        EXPECT_TRUE(h.screenshot(std::string("rating_rate_") + s.tag));
    }
}
