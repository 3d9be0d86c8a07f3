/*
 * Photographs the online screens by playing through them: open the screen, tap, let the online
 * double settle, run some time, then take the picture. A new OnlineGame is made for each shape, so
 * a connection or an entry made in one pass does not carry into the next. World data and flags are
 * set before the screen opens.
 */
#include <gtest/gtest.h>

#include <string>

#include "src/menus/leaderboard/leaderboard_screen.h"
#include "tests/online/online_fixture.h"
#include "tests/review/review_shapes.h"

using online_test::OnlineGame;
using review::kShapes;
using test::OnlineDouble;

// The leaderboard's two tabs with rows, before and after connecting.
TEST(OnlineScreenshots, LeaderboardTabsAtBothShapes) {
    for (const auto& s : kShapes) {
        OnlineGame o(s.w, s.h);
        Game& g = o.game();
        g.userdata["tutorials"]["leaderboard"] = true;
        o.net.change([](OnlineDouble::World& w) {
            // The own score repeats the 4100 of row 1001, which puts that row second of five,
            // behind 8000.
            w.ownScore = 4100;
            w.friends = {{"2002", "Bo Li", 8000}, {"1001", "Ana Ruiz", 4100}, {"3003", "Cy Moreau", 950},
                         {"4004", "Dee Dee Ramone", 40}, {"5005", "Eli", 12}};
        });
        g.screens.open("leaderboard", "title");
        o.h.runMs(600);
        EXPECT_TRUE(o.h.screenshot(std::string("leaderboard_connect_") + s.tag));
        o.h.tapAt("layer_menus.grp_main.main.fbCompeteBtn");
        // Settling comes before the timed wait, so the card tapped next is there once the
        // connection has gone through.
        o.settle();
        o.h.runMs(600);
        o.h.tapAt("layer_menus.grp_main.main.gotit");  // the thank-you card for connecting
        o.h.runMs(800);
        EXPECT_TRUE(o.h.screenshot(std::string("leaderboard_friends_") + s.tag));
        g.screens.get<LeaderboardScreen>()->leaderBoardChange(LeaderboardScreen::Tab::Global);
        o.settle();
        o.h.runMs(300);
        EXPECT_TRUE(o.h.screenshot(std::string("leaderboard_global_") + s.tag));
    }
}

// The sweepstakes card, then its thank-you with the share offer.
TEST(OnlineScreenshots, SweepstakesAtBothShapes) {
    for (const auto& s : kShapes) {
        OnlineGame o(s.w, s.h);
        Game& g = o.game();
        // Set before opening, so the card is built with the sweepstakes running.
        g.sweepsActive = true;
        g.screens.open("sweepstakes", "");
        o.h.runMs(600);
        EXPECT_TRUE(o.h.screenshot(std::string("sweepstakes_card_") + s.tag));
        o.h.tapAt("layer_menus.grp_main.main.enter");
        o.settle();
        o.h.runMs(300);
        EXPECT_TRUE(o.h.screenshot(std::string("sweepstakes_entered_") + s.tag));
    }
}
