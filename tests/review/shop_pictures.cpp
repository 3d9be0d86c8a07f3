#include <gtest/gtest.h>

#include <string>

#include "src/menus/shop/shop_data.h"
#include "src/menus/shop/shop_screen.h"
#include "tests/menus/menus_fixture.h"
#include "tests/review/review_shapes.h"

using review::kShapes;
using review::sized;
using test::Harness;

// Every tab with the dressed rider, a bought and an unaffordable item's detail, the
// skater view and the unlock popup, at both shapes.
TEST(ShopScreenshots, TabsDetailsSkaterViewAndPopupAtBothShapes) {
    for (const auto& s : kShapes) {
        Harness h(sized(s));
        auto& g = h.game();
        g.userdata["tutorials"]["shop"] = true;
        menus_test::toTitle(h);
        g.userdata["skater"] = "skater07";
        g.userdata["shirt"] = "shirt10";
        g.userdata["shop"]["skater"] = "skater01,skater07";
        g.userdata["shop"]["shirt"] = "shirt02,shirt10";
        ASSERT_TRUE(h.tapAt(menus_test::kGearUp));
        h.runMs(3000);
        const std::string tag = std::string("_") + s.tag;
        EXPECT_TRUE(h.screenshot("shop_skater_view" + tag));
        const std::string menu = "layer_menus.grp_main.main.menu.";
        for (const char* kind : {"board", "shirt", "pants"}) {
            ASSERT_TRUE(h.tapAt(menu + "tab_" + kind));
            h.runMs(1600);
            EXPECT_TRUE(h.screenshot(std::string("shop_tab_") + kind + tag));
        }
        // The shirt tab shows shirt01, which costs more than the empty balance holds.
        ASSERT_TRUE(h.tapAt(menu + "tab_shirt"));
        h.runMs(1600);
        EXPECT_TRUE(h.screenshot("shop_unaffordable" + tag));
        g.userdata["diamonds"] = 500;
        ASSERT_TRUE(h.tapAt(menu + "detail.buy.bg"));
        h.runMs(1300);
        EXPECT_TRUE(h.screenshot("shop_unlock_popup" + tag));
        ASSERT_TRUE(h.tapAt("layer_menus.grp_main.popup.panel.close"));
        h.runMs(600);
        EXPECT_TRUE(h.screenshot("shop_bought" + tag));
    }
}
