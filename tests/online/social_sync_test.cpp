// The social adapter against the loopback network and web service: the login
// sync's request sequence, score reconciliation, friends' notifications, the
// invitation reward and what failed or hostile replies do.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "src/common/record.h"
#include "src/menus/leaderboard/social_sync.h"
#include "tests/online/online_fixture.h"

using online_test::alerts;
using online_test::OnlineGame;
using test::OnlineDouble;
using test::Reply;

namespace {

using Paths = std::vector<std::string>;

// Drives the leaderboard's social adapter through whole exchanges and judges it by the requests
// the double recorded, the player's record and the alerts on screen. A test usually prepares the
// double's world or a scripted reply, starts a command with highScoreUpadate or facebookModual,
// and lets settle() step frames until the traffic goes quiet; reading results earlier would catch
// a chain half done. Table cases each build their own OnlineGame, so no login, token or request
// log carries over. kLogin holds the paths one completed browser login leaves in that log.
const Paths kLogin = {"/graph/dialog/oauth", "/graph/oauth/access_token", "/graph/me/permissions"};

// Takes the first list by value, so appending to it leaves kLogin unchanged.
Paths concat(Paths a, const Paths& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The reference cast throws std::bad_cast if the game's leaderboard is some other implementation,
// which fails the test at once.
SocialSync& adapter(Game& g) { return dynamic_cast<SocialSync&>(*g.leaderboard); }

std::string query(const test::RecordedRequest& r, const std::string& name) {
    for (const auto& [k, v] : r.query)
        if (k == name) return v;
    return "<none>";
}

} // namespace

// One call on a logged-out game has to set off the whole chain: login, profile, own score,
// friends' scores, the post, and then the three web service reports.
TEST(SocialSync, FirstSetScoreLogsInStoresTheProfileSyncsAndAsksForTheRank) {
    OnlineGame o;
    Game& g = o.game();
    o.connectedProfile();
    g.userdata["bestRun"] = 4100;
    g.leaderboard->highScoreUpadate(4100);
    o.settle();

    // The order matters as well as the set. The network's score is read before anything is posted,
    // because a score there that is not lower would replace the local one and cancel the post.
    EXPECT_EQ(o.net.paths(), concat(kLogin, {"/graph/me", "/graph/me/scores", "/graph/4242/scores",
                                             "POST /graph/me/scores", "/web/user-profile.php",
                                             "/web/reg-device.php", "/web/personal_rank.php"}));
    EXPECT_EQ(o.browsed, 1);
    EXPECT_TRUE(g.fbAppLogIn);
    // 0 means the sync ran to its end; a sync cut short by a failed request leaves 1.
    EXPECT_EQ(adapter(g).getProfileDetailsFlag(), 0);
    EXPECT_FALSE(adapter(g).syncUnderWay());

    // The profile is stored again, whole, as the network gave it.
    const auto stored = nlohmann::json::parse(o.h.readFile("userData.text"));
    EXPECT_EQ(stored["id"], "1001");
    EXPECT_EQ(stored["last_name"], "Ruiz");

    const auto profile = o.net.to("/web/user-profile.php");
    ASSERT_EQ(profile.size(), 1u);
    EXPECT_EQ(profile[0].rawQuery, "username=1001&first_name=Ana&last_name=Ruiz&high_score=4100");
    const auto device = o.net.to("/web/reg-device.php");
    ASSERT_EQ(device.size(), 1u);
    // The keys are collected in sending order, since looking them up by name would not notice a
    // changed order.
    std::vector<std::string> keys;
    for (const auto& [k, v] : device[0].query) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"username", "device_id", "notif_id", "type", "action"}));
    EXPECT_EQ(query(device[0], "notif_id"), g.RegistrationId);
    EXPECT_EQ(query(device[0], "type"), "1");
    EXPECT_EQ(query(device[0], "action"), "login");
    // to() lists requests by path whatever their method, so entry 0 is the read of the score and
    // entry 1 the post.
    EXPECT_EQ(query(o.net.to("/graph/me/scores")[1], "score"), "<none>");  // the score goes in the form
    EXPECT_EQ(o.net.to("/graph/me/scores")[1].form.front(), (std::pair<std::string, std::string>{"score", "4100"}));
    EXPECT_EQ(query(o.net.to("/web/personal_rank.php")[0], "id"), "1001");

    // The token stays for the next launch, readable by the player only.
    const auto tokenFile = o.h.dataDir() / "social-token.json";
    struct stat st {};
    ASSERT_EQ(::stat(tokenFile.c_str(), &st), 0);
    // st_mode also carries the file type, so the mask keeps just the permission bits. 0600 lets
    // the owner read and write and gives group and others nothing.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(g.console.count("token-"), 0u);
}

// With 9000 against 4100 the network's score replaces the local best. With 4100 on both sides the
// best stays, and the tie still counts as the network's win, so nothing is posted.
TEST(SocialSync, TheNetworksScoreWinsWhenNotLowerAndNothingIsPosted) {
    struct Case {
        int64_t social, local, best;
    } cases[] = {{9000, 4100, 9000}, {4100, 4100, 4100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.social);
        OnlineGame o;
        Game& g = o.game();
        o.connectedProfile();
        o.net.change([&](OnlineDouble::World& w) { w.ownScore = c.social; });
        g.userdata["bestRun"] = c.local;
        g.leaderboard->highScoreUpadate(c.local);
        o.settle();
        EXPECT_EQ(rec::getInt(g.userdata, "bestRun", 0), c.best);
        for (const auto& p : o.net.paths()) EXPECT_NE(p, "POST /graph/me/scores");
        EXPECT_EQ(o.net.paths().back(), "/web/personal_rank.php");
        // The web service is told the winning score, so 9000 in the first case although the call
        // passed 4100.
        EXPECT_EQ(query(o.net.to("/web/user-profile.php")[0], "high_score"), std::to_string(c.best));
    }
}

// The first call brings the best to the network's 100, the second raises it to 500. Friends from
// the old best up to the new one are notified: Bo at 150 and Di at exactly 100. Cy at 90 had been
// passed already.
TEST(SocialSync, FriendsWhoseScoresTheNewBestPassesAreNotified) {
    OnlineGame o;
    Game& g = o.game();
    o.connectedProfile();
    o.net.change([](OnlineDouble::World& w) {
        w.ownScore = 100;
        w.friends = {{"1001", "Ana Ruiz", 100}, {"2002", "Bo Li", 150}, {"3003", "Cy", 90}, {"4004", "Di", 100}};
    });
    g.userdata["bestRun"] = 50;
    g.leaderboard->highScoreUpadate(50);  // the sync: the network's 100 wins
    o.settle();
    // The request log keeps growing, so its length here marks where the second record's requests
    // begin.
    const size_t before = o.net.paths().size();

    g.leaderboard->highScoreUpadate(500);  // a later record of the same app run
    o.settle();
    const Paths all = o.net.paths();
    const Paths after(all.begin() + static_cast<long>(before), all.end());
    // The later record repeats neither the login nor the profile request and does not ask for the
    // rank again. Friends are notified before the new score is posted.
    EXPECT_EQ(after, (Paths{"/graph/me/scores", "/graph/4242/scores", "/web/highscore-created-notif.php",
                            "POST /graph/me/scores", "/web/user-profile.php", "/web/reg-device.php"}));
    const auto notif = o.net.to("/web/highscore-created-notif.php");
    ASSERT_EQ(notif.size(), 1u);
    EXPECT_EQ(notif[0].rawQuery, "username=1001&to_user=2002%2C4004");  // the player's own entry left out
    EXPECT_EQ(query(o.net.to("/web/user-profile.php").back(), "high_score"), "500");
}

// Ana's 100 reaches the old score but is the player's own entry, and Bo's 20 lies below it. With
// nobody left the notification is not sent at all, rather than sent with an empty list, and the
// 300 is still posted.
TEST(SocialSync, OnlyTheOwnEntryReachingTheOldScoreMeansNoNotification) {
    OnlineGame o;
    Game& g = o.game();
    o.connectedProfile();
    o.net.change([](OnlineDouble::World& w) {
        w.ownScore = 100;
        w.friends = {{"1001", "Ana Ruiz", 100}, {"2002", "Bo Li", 20}};
    });
    g.userdata["bestRun"] = 300;
    g.leaderboard->highScoreUpadate(300);
    o.settle();
    EXPECT_TRUE(o.net.to("/web/highscore-created-notif.php").empty());
    EXPECT_EQ(o.net.to("/graph/me/scores").back().method, "POST");
}

// The profile is not preset here, so the names come from the network's reply during the sync. A
// bare "&" would end first_name early; as %26 it stays part of the value.
TEST(SocialSync, NamesReachTheWebServiceEncodedAndIntact) {
    OnlineGame o;
    Game& g = o.game();
    o.net.change([](OnlineDouble::World& w) {
        w.profile = {{"id", "1001"}, {"first_name", "Ana & Bo"}, {"last_name", "de la Cruz"}};
    });
    g.leaderboard->highScoreUpadate(10);
    o.settle();
    const auto sent = o.net.to("/web/user-profile.php");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].rawQuery.find("first_name=Ana+%26+Bo&last_name=de+la+Cruz"), std::string::npos) << sent[0].rawQuery;
    EXPECT_EQ(query(sent[0], "first_name"), "Ana & Bo");
}

TEST(SocialSync, AFailedGraphRequestAlertsWithItsReplyAndKeepsTheCommand) {
    OnlineGame o;
    Game& g = o.game();
    o.connectedProfile();
    o.net.on("/graph/me/scores", Reply::json(R"({"error":{"message":"Rate limited"}})", 400));
    g.leaderboard->highScoreUpadate(10);
    o.settle();
    const auto shown = alerts(g);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Alert");
    EXPECT_NE(shown[0].message.find("Rate limited"), std::string::npos);
    // The activity display has to go away on the failure path too, or it would stay up over the
    // game.
    EXPECT_FALSE(g.util->activityShown());
    // The command survives the failure together with the flag, which is what lets a later setScore
    // take the sync up again.
    EXPECT_EQ(adapter(g).fbData().command, "setScore");
    EXPECT_EQ(adapter(g).getProfileDetailsFlag(), 1);  // the next setScore completes the sync
    EXPECT_TRUE(o.net.to("/web/user-profile.php").empty());
}

// The profile report is the first of the three web service requests, so losing it means that
// neither the device registration nor the rank request follows. The alert has a fixed text here,
// unlike the graph failure, which shows the reply.
TEST(SocialSync, AProfileReportThatFailsAtTheSyncEndShowsNetworkErrorAndEndsTheChain) {
    OnlineGame o;
    Game& g = o.game();
    o.connectedProfile();
    o.net.on("/web/user-profile.php", Reply::drop());
    g.leaderboard->highScoreUpadate(10);
    o.settle();
    const auto shown = alerts(g);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].message, "Network Error");
    EXPECT_TRUE(o.net.to("/web/reg-device.php").empty());
    EXPECT_TRUE(o.net.to("/web/personal_rank.php").empty());
}

// Two outcomes are told apart. An unreadable body ends the chain without an alert, even when a
// score is visible in it, as in the truncated case. A readable body without a usable score counts
// as 0, so 700 stays the best and the chain goes on. 1e30 does not fit a 64-bit integer and is
// dropped, not clamped.
TEST(SocialSync, BrokenRepliesAreIgnoredAndNeverLowerTheBest) {
    struct Case {
        const char* name;
        Reply reply;
        bool ignored;  // false: read as "no own score", so the local best goes on to be posted
    } cases[] = {
        {"not json", Reply::text("<html>oops</html>"), true},
        {"truncated", Reply::json(R"({"data":[{"application":{"id":"4242"},"score":99)"), true},
        {"noise", Reply::noise(4096), true},
        {"oversized", Reply::oversized(std::size_t{3} << 20), true},
        {"no list", Reply::json(R"({"data":{"application":7}})"), false},
        {"huge score", Reply::json(R"({"data":[{"application":{"id":"4242"},"score":1e30}]})"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OnlineGame o;
        Game& g = o.game();
        o.connectedProfile();
        o.net.on("/graph/me/scores", c.reply);
        g.userdata["bestRun"] = 700;
        g.leaderboard->highScoreUpadate(700);
        o.settle();
        EXPECT_EQ(rec::getInt(g.userdata, "bestRun", 0), 700);
        // A user-profile request is the sign that the chain went on past the score.
        EXPECT_EQ(o.net.to("/web/user-profile.php").empty(), c.ignored);
        EXPECT_FALSE(g.util->activityShown());
        EXPECT_TRUE(alerts(g).empty());
    }
}

// Both cases must stop between the browser's return and the token exchange: a state that does not
// match the one sent is treated like a refusal.
TEST(SocialSync, ARefusedOrForgedLoginLeavesThePlayerLoggedOut) {
    struct Case {
        const char* name;
        bool forge, refuse;
    } cases[] = {{"wrong state", true, false}, {"refused", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OnlineGame o;
        Game& g = o.game();
        o.net.change([&](OnlineDouble::World& w) {
            w.forgeState = c.forge;
            w.refuseLogin = c.refuse;
        });
        g.leaderboard->facebookModual("getScoresList");
        o.settle();
        EXPECT_FALSE(g.fbAppLogIn);
        EXPECT_TRUE(o.net.to("/graph/oauth/access_token").empty()) << "no code is traded for a token";
        EXPECT_FALSE(g.social->accessToken());
        EXPECT_FALSE(g.fbUserData.contains("id"));
        EXPECT_FALSE(g.util->activityShown());
    }
}

TEST(SocialSync, InvitationsPayForEachInvitedFriend) {
    OnlineGame o;
    Game& g = o.game();
    o.connectedProfile();
    g.leaderboard->facebookModual("getScoresList");  // logs in and syncs
    o.settle();
    // Read after the login and sync, so the difference below comes from the invitations alone.
    const int64_t cash = rec::getInt(g.userdata, "cash", 0);
    g.leaderboard->facebookModual("inviteFriends");
    o.settle();
    // invitationReward pays 500 for each recipient, so 1000 stands for two invited friends.
    EXPECT_EQ(rec::getInt(g.userdata, "cash", 0), cash + 1000);
    const auto dialog = o.net.to("/graph/dialog/apprequests");
    ASSERT_EQ(dialog.size(), 1u);
    EXPECT_EQ(query(dialog[0], "app_id"), OnlineDouble::kAppId);
    EXPECT_EQ(query(dialog[0], "message"), "Check out Krewz Up NOW!");

    o.net.change([](OnlineDouble::World& w) { w.invitees.clear(); });  // the player sent nobody
    g.leaderboard->facebookModual("inviteFriends");
    o.settle();
    // Still only the first dialog's 1000: an invitation without recipients adds nothing.
    EXPECT_EQ(rec::getInt(g.userdata, "cash", 0), cash + 1000);
}

// Uses the bare harness instead of OnlineGame, so no double is configured. Each of the three
// commands must leave one log line and show neither an alert nor the activity display.
TEST(SocialSync, NoNetworkConfiguredDropsEveryCommand) {
    test::Harness h;
    menus_test::toTitle(h);
    Game& g = h.game();
    for (const char* c : {"getScoresList", "setScore", "inviteFriends"}) g.leaderboard->facebookModual(c, 5);
    h.runMs(500);
    EXPECT_EQ(g.console.count(LogLevel::Info, "is dropped"), 3u);
    EXPECT_TRUE(alerts(g).empty());
    EXPECT_FALSE(g.util->activityShown());
}

// The login, the own score and the rank are all left unanswered while a sync starts and the
// leaderboard opens. Each frame is timed separately, because an average over 120 frames could hide
// a single long wait.
TEST(SocialSync, AStalledServerNeverHoldsAFrame) {
    OnlineGame o;
    Game& g = o.game();
    o.connectedProfile();
    for (const char* p : {"/graph/dialog/oauth", "/web/personal_rank.php", "/graph/me/scores"})
        o.net.on(p, Reply::stall());
    g.leaderboard->highScoreUpadate(10);
    g.screens.open("leaderboard", "title");
    double longest = 0;
    for (int i = 0; i < 120; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        o.h.step();
        longest = std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    // Released only after the timing, so the stall covers every measured frame, and before the
    // fixture is torn down.
    o.net.server.releaseStalls();
    EXPECT_LT(longest, 50.0);
}
