// Pictures for review: the panel over the title and over a paused run, at 16:9 and 4:3.
#include <gtest/gtest.h>

#include "src/common/utilities.h"
#include "tests/options/options_fixture.h"

using namespace options_test;
using test::Harness;

TEST(OptionsScreenshots, OverTheTitleAndOverAPausedRun) {
    struct Shape {
        int w, h;
        const char* tag;
    } shapes[] = {{1366, 768, "16x9"}, {1024, 768, "4x3"}};
    for (const auto& s : shapes) {
        SCOPED_TRACE(s.tag);
        Harness::Options o;
        o.width = s.w;
        o.height = s.h;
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
