// A scripted press that lands only on what shows: the session scripts lean on
// it to close screens that may or may not come up between runs.
#include <gtest/gtest.h>

#include "tests/menus/menus_fixture.h"
#include "tests/support/stand_in.h"

using test::Harness;

TEST(ScriptedTaps, APressIfShownLandsOnlyOnAButtonThatShows) {
    Harness h;
    menus_test::toTitle(h);
    Game& g = h.game();
    int opened = 0;
    test::standIn(g, "shop", [&](const std::string&) { ++opened; });
    auto& s = h.session();

    EXPECT_FALSE(s.tapIfShown("layer_menus.grp_main.main.no_such_button"));
    // Hidden through a group above it: no press, not even at its old place.
    auto main = h.find("layer_menus.grp_main.main");
    ASSERT_TRUE(main);
    main->visible = false;
    EXPECT_FALSE(s.tapIfShown(menus_test::kGearUp));
    h.runMs(300);
    main->visible = true;
    h.runMs(300);
    EXPECT_EQ(opened, 0);

    EXPECT_TRUE(s.tapIfShown(menus_test::kGearUp));
    h.runMs(800);
    EXPECT_EQ(opened, 1);
}
