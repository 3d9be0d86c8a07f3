// Pictures for review of the progression screens: the unlock carousel, the badge
// grid empty and half full, its detail, the run's goal banner and an in-run badge banner.
#include <gtest/gtest.h>

#include "src/game/engine/engine.h"
#include "src/main/game.h"
#include "src/menus/achievements/achievements.h"
#include "src/menus/achievements/badges_screen.h"
#include "tests/menus/menus_fixture.h"
#include "tests/review/review_shapes.h"

using menus_test::toTitle;
using review::kShapes;
using review::sized;
using test::Harness;

namespace {

// Earns the record by bringing its kind's counter to one short of the limit.
void earn(Game& g, const std::string& id) {
    auto& ach = *achievementsOf(g);
    const auto* r = ach.getAchievementById(id);
    ASSERT_TRUE(r) << id;
    const std::string kind = r->value("type", "");
    g.userdata["stats"][kind] = std::max<int64_t>(g.userdata["stats"].value(kind, int64_t{0}), r->value("limit", int64_t{0}) - 1);
    ach.setAchievement(kind, 1);
}

} // namespace

TEST(ProgressScreenshots, CarouselGridAndDetailAtBothShapes) {
    for (const auto& s : kShapes) {
        Harness h(sized(s));
        Game& g = h.game();
        toTitle(h);
        g.screens.killModule("title");
        g.hideShare = false;  // the switched-off button, to see where it stands

        auto& ach = *achievementsOf(g);
        earn(g, "trick-gold-1");
        g.userdata["shoes"]["skater03"] = 49;
        ach.checkShoes({"purple", "skater03", "pelko"});
        g.userdata["shoes"]["skater07"] = 49;
        ach.checkShoes({"gold", "skater07", "tovan"});
        ach.buildModule();
        h.runMs(1300);
        EXPECT_TRUE(h.screenshot(std::string("carousel_badge_") + s.tag));
        ASSERT_TRUE(h.tapAt("layer_menus.carousel.next"));
        h.runMs(1300);
        EXPECT_TRUE(h.screenshot(std::string("carousel_character_") + s.tag));
        ASSERT_TRUE(h.tapAt("layer_menus.carousel.next"));
        h.runMs(1300);
        EXPECT_TRUE(h.screenshot(std::string("carousel_top_skater_") + s.tag));
        ASSERT_TRUE(h.tapAt("layer_menus.carousel.close"));
        h.runMs(800);
        EXPECT_TRUE(h.screenshot(std::string("carousel_closed_") + s.tag));
        ach.killModule();
        g.screens.killModule("badges");

        g.userdata["badges"] = nlohmann::ordered_json::array();
        g.userdata["tutorials"]["achievements"] = true;
        g.screens.open("badges", "title");
        h.runMs(1800);
        EXPECT_TRUE(h.screenshot(std::string("badges_empty_") + s.tag));
        auto* screen = g.screens.get<BadgesScreen>();
        screen->openDetail(*ach.getAchievementById("rail-gold-1"), 0);
        h.runMs(700);
        EXPECT_TRUE(h.screenshot(std::string("badges_detail_locked_") + s.tag));
        g.screens.killModule("badges");

        // Half the collection: every gold and a level or two of platinum.
        for (const char* kind : Achievements::kKinds)
            for (int level = 1; level <= 3; ++level) earn(g, Achievements::badgeId(kind, "gold", level));
        for (const char* kind : {"bird", "rail", "trick"}) earn(g, Achievements::badgeId(kind, "platinum", 1));
        earn(g, "distance-platinum-2");
        g.screens.open("badges", "title");
        h.runMs(1800);
        EXPECT_TRUE(h.screenshot(std::string("badges_half_") + s.tag));
        screen->openDetail(*ach.getAchievementById("rail-gold-3"), 3);
        h.runMs(700);
        EXPECT_TRUE(h.screenshot(std::string("badges_detail_unlocked_") + s.tag));
    }
}

TEST(ProgressScreenshots, GoalAndBadgeBannersInTheRunAtBothShapes) {
    for (const auto& s : kShapes) {
        Harness h(sized(s));
        Game& g = h.game();
        g.userdata["stats"]["rail"] = 4;
        toTitle(h);
        ASSERT_TRUE(h.tapAt(menus_test::kPlay));
        h.runMs(5500);
        earn(g, "rail-gold-1");
        h.runMs(500);
        EXPECT_TRUE(h.screenshot(std::string("run_badge_banner_") + s.tag));
        // The first intro spins the logo; the next one shows the goal.
        g.engine->resetGame("");
        h.runMs(4000 + 2000 + 1100);
        EXPECT_TRUE(h.screenshot(std::string("run_goal_banner_") + s.tag));
    }
}
