// Pictures for review: the panel over the title and over a paused run, at 16:9 and 4:3.
#include <gtest/gtest.h>

#include "src/common/utilities.h"
#include "tests/options/options_fixture.h"
#include "tests/review/review_shapes.h"

using namespace options_test;
using test::Harness;

TEST(OptionsScreenshots, OverTheTitleAndOverAPausedRun) {
    for (const auto& s : review::kShapes) {
        SCOPED_TRACE(s.tag);
        const auto o = review::sized(s);
        {
            Harness h(o);
            openOverTitle(h);
            touchPart(h, "main.sfx.hit");  // one switch off, to show both states
            h.runMs(300);
            EXPECT_TRUE(h.screenshot(std::string("options_title_") + s.tag));
            h.game().fbUserData = {{"id", "1"}};
            touchPart(h, "main.close");
            h.runMs(500);
            EXPECT_TRUE(h.tapAt(menus_test::kSettings));
            h.runMs(kShownMs);
            EXPECT_TRUE(h.screenshot(std::string("options_title_connected_") + s.tag));
            h.game().util->probeFn = [](const std::string&) { return false; };
            touchPart(h, "main.help.icon");  // offline: the connection alert
            h.step();
            EXPECT_TRUE(h.screenshot(std::string("alert_offline_") + s.tag));
        }
        Harness h(o);
        ASSERT_TRUE(openInRun(h));
        EXPECT_TRUE(h.screenshot(std::string("options_pause_") + s.tag));
    }
}
