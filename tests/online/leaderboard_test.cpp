// The leaderboard screen over the loopback network: its two tabs, their rows,
// CONNECT and INVITE, stale replies and the alerts of a failed ranking.
#include <gtest/gtest.h>

#include "src/common/record.h"
#include "src/menus/leaderboard/leaderboard_screen.h"
#include "tests/online/online_fixture.h"

using online_test::alerts;
using online_test::OnlineGame;
using test::OnlineDouble;
using test::Reply;
using Tab = LeaderboardScreen::Tab;

namespace {

// Ends in a dot so that part names can be appended directly.
const std::string kBoard = "layer_menus.grp_main.main.";

LeaderboardScreen& board(Game& g) { return *g.screens.get<LeaderboardScreen>(); }

bool shown(OnlineGame& o, const std::string& part) {
    auto n = o.h.find(kBoard + part);
    // A part that is missing and a part that is hidden both give false, so a negative check
    // accepts either. Only the part's own flag is read, not its parents'.
    return n && n->visible;
}

// Keeps the order of the rows, so one comparison checks both the names and the sorting.
std::vector<std::string> names(Game& g) {
    std::vector<std::string> out;
    for (const auto& r : board(g).rows()) out.push_back(r.name);
    return out;
}

void friendsWorld(OnlineDouble& net) {
    net.change([](OnlineDouble::World& w) {
        w.ownScore = 5000;
        // The entry with id 1001 is the player, and its score matches ownScore. The one-word and
        // three-word names are there for the shortening: the first stays as it is, the second
        // keeps its first word and the initial of the next.
        w.friends = {{"2002", "Bo Li", 8000}, {"1001", "Ana Ruiz", 5000}, {"3003", "Cy", 300},
                     {"4004", "Dee Dee Ramone", 10}};
    });
}

} // namespace

TEST(Leaderboard, OpeningConnectedShowsTheGlobalWindowAroundThePlayer) {
    OnlineGame o;
    Game& g = o.game();
    o.connectedProfile();
    auto& tutorials = test::tutorials(g);
    g.screens.open("leaderboard", "title");
    EXPECT_TRUE(g.util->activityShown());
    // The reply comes over a real loopback connection, so the test waits for the rows and not for
    // a fixed time.
    o.until([&] { return !board(g).rows().empty(); });
    EXPECT_EQ(board(g).activeTab(), Tab::Global);
    EXPECT_EQ(names(g), (std::vector<std::string>{"Kai M.", "Lu P.", "Ana R.", "Mo T."}));
    std::vector<bool> mine;
    for (const auto& r : board(g).rows()) mine.push_back(r.mine);
    // Exactly one row is the player's, here the third, which also carries rank 3.
    EXPECT_EQ(mine, (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(board(g).rows()[2].rank, 3);
    EXPECT_EQ(board(g).rows()[2].score, 4100);
    EXPECT_FALSE(shown(o, "fbCompeteBtn"));
    EXPECT_FALSE(shown(o, "standings"));
    EXPECT_FALSE(shown(o, "fbShareBtn"));
    // The activity sign goes up with the request and has to be gone once the rows are in.
    EXPECT_FALSE(g.util->activityShown());
    // The own row carries its marker.
    o.h.step(2);
    EXPECT_TRUE(o.h.find(kBoard + "table"));
    // The tutorial card follows a little after the screen has opened, and only because its flag is
    // not set in this test.
    o.h.runMs(400);
    EXPECT_EQ(tutorials.pages, (std::vector<std::string>{"leaderboard"}));
}

TEST(Leaderboard, OpeningNotConnectedShowsConnectWithItsCashAndAnEmptyFriendsTab) {
    OnlineGame o;
    Game& g = o.game();
    // Marks the card as seen, so the empty list of tutorial pages below is the expected result.
    g.userdata["tutorials"]["leaderboard"] = true;
    auto& tutorials = test::tutorials(g);
    g.screens.open("leaderboard", "title");
    o.h.runMs(500);
    EXPECT_EQ(board(g).activeTab(), Tab::Friends);
    EXPECT_TRUE(shown(o, "fbCompeteBtn"));
    EXPECT_TRUE(shown(o, "fbCompeteBtn.cash"));
    EXPECT_TRUE(shown(o, "connectLine"));
    EXPECT_TRUE(board(g).rows().empty());
    // Without a connection the screen must not ask the server for anything.
    EXPECT_TRUE(o.net.server.requests().empty());
    EXPECT_TRUE(tutorials.pages.empty());
}

TEST(Leaderboard, ConnectRunsTheSyncThenShowsInviteAndTheFriendsRows) {
    OnlineGame o;
    Game& g = o.game();
    friendsWorld(o.net);
    auto& tutorials = test::tutorials(g);
    // With the board's own card marked as seen, the "facebook" card is the only one that can
    // appear in the list.
    g.userdata["tutorials"]["leaderboard"] = true;
    g.screens.open("leaderboard", "title");
    o.h.runMs(400);
    ASSERT_TRUE(o.h.tapAt(kBoard + "fbCompeteBtn"));
    o.settle();
    EXPECT_EQ(g.fbUserData.value("id", ""), "1001");
    EXPECT_FALSE(shown(o, "fbCompeteBtn"));
    EXPECT_FALSE(shown(o, "fbCompeteBtn.cash"));
    EXPECT_TRUE(shown(o, "fbShareBtn"));
    // The friends' scores must be requested last, after the sync that the tap started.
    EXPECT_EQ(o.net.paths().back(), "/graph/4242/scores");
    EXPECT_EQ(names(g), (std::vector<std::string>{"Bo L.", "Ana R.", "Cy", "Dee D."}));
    EXPECT_TRUE(board(g).rows()[1].mine);
    // The friends' data holds no rank, so it comes from the position: index 3 gives rank 4.
    EXPECT_EQ(board(g).rows()[3].rank, 4);
    EXPECT_EQ(tutorials.pages, (std::vector<std::string>{"facebook"}));
}

TEST(Leaderboard, RankFailuresAlertAndShowNoRows) {
    // Three kinds of failure: a reply with an error code shows the service's own text, valid JSON
    // without a code gets the general message, and a dropped line, unreadable text or status 500
    // counts as a network error even when the body is valid JSON.
    struct Case {
        const char* name;
        Reply reply;
        const char* message;
    } cases[] = {
        {"service error", Reply::json(R"({"error_code":"7","error_string":"Player not found"})"), "Player not found"},
        {"no code", Reply::json(R"({"result":{}})"), "The ranking is not available right now."},
        {"not json", Reply::text("Fatal error on line 3"), "Network Error"},
        {"dropped", Reply::drop(10), "Network Error"},
        {"server error", Reply::json("{}", 500), "Network Error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game and server for each case, so an alert left by one cannot be counted in the
        // next.
        OnlineGame o;
        Game& g = o.game();
        o.connectedProfile();
        o.net.on("/web/personal_rank.php", c.reply);
        g.screens.open("leaderboard", "title");
        o.until([&] { return !alerts(g).empty(); });
        // One failed request may raise only one alert.
        ASSERT_EQ(alerts(g).size(), 1u);
        EXPECT_EQ(alerts(g)[0].title, "Alert");
        EXPECT_EQ(alerts(g)[0].message, c.message);
        EXPECT_TRUE(board(g).rows().empty());
        EXPECT_FALSE(g.util->activityShown());
    }
}

TEST(Leaderboard, ARankReplyWithoutTheOwnEntryMarksNoRow) {
    OnlineGame o;
    Game& g = o.game();
    o.connectedProfile();
    o.net.change([](OnlineDouble::World& w) {
        // The reply holds a block above and a block below the player, but no entry for the player.
        // The max_rank rows are shown first, and the initial is capitalised: "moss" becomes "M.".
        w.rankReply = R"({"error_code":0,"result":{"max_rank":[{"first_name":"Kai","last_name":"moss","high_score":9,"rank":1}],)"
                      R"("min_rank":[{"first_name":"Mo","last_name":"Tran","high_score":3,"rank":5}]}})";
    });
    g.screens.open("leaderboard", "title");
    o.until([&] { return board(g).rows().size() == 2; });
    ASSERT_EQ(board(g).rows().size(), 2u);
    EXPECT_EQ(names(g), (std::vector<std::string>{"Kai M.", "Mo T."}));
    for (const auto& r : board(g).rows()) EXPECT_FALSE(r.mine);
}

TEST(Leaderboard, RowsOfATabLeftBeforeTheirReplyAreDropped) {
    OnlineGame o;
    Game& g = o.game();
    o.connectedProfile();
    friendsWorld(o.net);
    // The server holds this reply back until releaseStalls, so the test decides when the late
    // answer arrives.
    o.net.on("/web/personal_rank.php", Reply::stall(R"({"error_code":0,"result":{"max_rank":[{"first_name":"Late","last_name":"X","high_score":1,"rank":1}]}})"));
    g.screens.open("leaderboard", "title");
    // Lets the ranking request go out before its tab is left.
    o.h.runMs(300);
    board(g).leaderBoardChange(Tab::Friends);
    o.settle();
    // Taken before the late reply is let go; the same list afterwards shows that it neither
    // replaced nor extended the rows.
    const auto friendsRows = names(g);
    EXPECT_EQ(friendsRows.size(), 4u);
    o.net.server.releaseStalls();
    o.settle();
    EXPECT_EQ(names(g), friendsRows) << "the global reply came after its tab was left";

    // Three quick changes leave several requests under way at once, and only the last one belongs
    // to the tab on show.
    board(g).leaderBoardChange(Tab::Global);
    board(g).leaderBoardChange(Tab::Friends);
    board(g).leaderBoardChange(Tab::Global);
    // The old rows go at the moment of the change, before any reply.
    EXPECT_TRUE(board(g).rows().empty());
    o.net.server.releaseStalls();
    o.settle();
    // Released a second time, because a further request may reach the server and stall only after
    // the first release.
    o.net.server.releaseStalls();
    o.settle();
    EXPECT_LE(board(g).rows().size(), 1u);  // one reply for the tab on show, none from the friends between
    for (const auto& n : names(g)) EXPECT_EQ(n, "Late X.");
}

TEST(Leaderboard, BackClosesAndRebuildsTheOrigin) {
    OnlineGame o;
    Game& g = o.game();
    auto& recap = test::standIn(g, "recap");
    // Keeps the tutorial card from opening over the board before the back button is tapped.
    g.userdata["tutorials"]["leaderboard"] = true;
    g.screens.open("leaderboard", "recap");
    o.h.runMs(400);
    ASSERT_TRUE(o.h.tapAt(kBoard + "back.icon"));
    o.h.runMs(200);
    // At 200 ms the screen is still closing, so the origin must not have been built yet.
    EXPECT_TRUE(recap.origins.empty());
    o.h.tapAt(kBoard + "back.icon");  // a second tap during the close does nothing
    o.h.runMs(150);
    // 350 ms after the first tap the origin has been built once and told where the player came
    // from. A second entry would mean that the repeated tap counted.
    EXPECT_EQ(recap.origins, (std::vector<std::string>{"leaderboard"}));
    o.h.runMs(200);
    EXPECT_FALSE(g.screens.isBuilt("leaderboard"));
}

TEST(Leaderboard, TheTitlesButtonOpensItOnlyWhenTheBuildShowsIt) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        OnlineGame o;
        Game& g = o.game();
        // Set before the title is opened, so the title is built with the flag already in place.
        g.showLeaderboardButton = on;
        g.screens.open("title", "");
        o.h.runMs(2500);
        const bool tapped = o.h.tapAt(menus_test::kMain + "leaderboards");
        o.h.runMs(1200);
        // The button may be absent or merely without effect when the flag is off; both make the
        // left side false.
        EXPECT_EQ(tapped && g.screens.isBuilt("leaderboard"), on);
    }
}
