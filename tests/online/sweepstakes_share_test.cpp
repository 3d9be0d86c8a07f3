// The sweepstakes card and the share flow with their switches on, and the
// options panel's LOG IN / LOG OUT, over the loopback network and web service.
#include <gtest/gtest.h>

#include <filesystem>

#include "src/common/record.h"
#include "src/menus/options.h"
#include "src/menus/sweepstakes/sweepstakes.h"
#include "tests/online/online_fixture.h"
#include "tests/options/options_fixture.h"

using online_test::alerts;
using online_test::OnlineGame;
using test::OnlineDouble;
using test::Reply;

namespace {

// Plays the sweepstakes card, the share calls and the options panel's login button through the
// running game, then checks the double's requests, the player's record and what is on screen.
// World changes and scripted replies must be in place before the tap or call that meets them, and
// settle() or until() must run before results are read. Rewards are measured against cash read
// beforehand, so the starting balance does not matter. kCard is the path prefix of the card's
// parts that are tapped or looked up.
const std::string kCard = "layer_menus.grp_main.main.";

// Takes the place of the game's shop and counts the requests to remove its sweepstakes button.
struct RecordingShop : ShopCalls {
    int removed = 0;
    void removeSweepsButton() override { ++removed; }
};

std::string query(const test::RecordedRequest& r, const std::string& name) {
    for (const auto& [k, v] : r.query)
        if (k == name) return v;
    return "<none>";
}

// The lookup is dereferenced directly, so call this while the card is open.
Sweepstakes& card(Game& g) { return *g.screens.get<Sweepstakes>(); }

// The switch has to be on before the screen is opened, because a switched-off card is not built.
// The 400 ms let it appear before a test taps it.
void openCard(OnlineGame& o) {
    o.game().sweepsActive = true;
    o.game().screens.open("sweepstakes", "");
    o.h.runMs(400);
}

} // namespace

// Opens the screen by hand, since openCard would turn the switch on.
TEST(Sweepstakes, SwitchedOffItNeverBuilds) {
    OnlineGame o;
    o.game().screens.open("sweepstakes", "");
    o.h.runMs(400);
    EXPECT_FALSE(o.game().screens.isBuilt("sweepstakes"));
}

TEST(Sweepstakes, AnEntryWithoutAProfileSendsBlockedNamesAndTheEmail) {
    OnlineGame o;
    Game& g = o.game();
    auto shop = std::make_unique<RecordingShop>();
    // Taken before the move. Moving the unique_ptr hands over ownership but leaves the object
    // where it is, so the reference stays good as long as the game keeps this shop.
    auto& shopRef = *shop;
    g.shop = std::move(shop);
    openCard(o);
    EXPECT_TRUE(o.h.find(kCard + "enter")->visible);
    ASSERT_TRUE(o.h.tapAt(kCard + "enter"));
    o.settle();
    const auto login = o.net.to("/graph/dialog/oauth");
    ASSERT_EQ(login.size(), 1u);
    EXPECT_EQ(query(login[0], "scope"), "<none>");  // no extra permission on the first ENTER!
    EXPECT_EQ(query(o.net.to("/graph/me")[0], "fields"), "email");
    const auto entry = o.net.to("/web/contest-user-add.php");
    ASSERT_EQ(entry.size(), 1u);
    // Compared raw to fix the encoding too: "@" goes as %40 and the dot as %2E. Without a stored
    // profile both names are sent as "blocked".
    EXPECT_EQ(entry[0].rawQuery, "first_name=blocked&last_name=blocked&email=ana%40example%2Ecom");
    EXPECT_TRUE(rec::getBool(g.userdata, "enteredSweepstakes", false));
    EXPECT_TRUE(card(g).enteredLook());
    EXPECT_TRUE(g.screens.isBuilt("sweepstakes"));
    EXPECT_EQ(shopRef.removed, 1);
}

// The first ENTER finds no email, so no entry is sent and the card keeps its look. The second one
// logs in again and names the email permission in the scope.
TEST(Sweepstakes, NamesGoEncodedAndWithoutAnEmailTheNextEnterAsksForIt) {
    OnlineGame o;
    Game& g = o.game();
    g.fbUserData = {{"id", "1001"}, {"first_name", "Ana & Bo"}, {"last_name", "de la Cruz"}};
    o.net.change([](OnlineDouble::World& w) {
        w.email.clear();
        w.granted = {"publish_actions"};
    });
    openCard(o);
    ASSERT_TRUE(o.h.tapAt(kCard + "enter"));
    o.settle();
    EXPECT_TRUE(o.net.to("/web/contest-user-add.php").empty());
    EXPECT_FALSE(card(g).enteredLook());

    // Changed between the two taps, as if the player now grants the email on the second login.
    o.net.change([](OnlineDouble::World& w) {
        w.email = "ana+bo@example.com";
        w.granted = {"publish_actions", "email"};
    });
    ASSERT_TRUE(o.h.tapAt(kCard + "enter"));
    o.settle();
    const auto login = o.net.to("/graph/dialog/oauth");
    ASSERT_EQ(login.size(), 2u);
    EXPECT_EQ(query(login[1], "scope"), "email,publish_actions");
    const auto entry = o.net.to("/web/contest-user-add.php");
    ASSERT_EQ(entry.size(), 1u);
    EXPECT_EQ(query(entry[0], "first_name"), "Ana & Bo");
    EXPECT_EQ(query(entry[0], "last_name"), "de la Cruz");
    // The address contains a plus sign, which would come back as a space if it were sent
    // unencoded.
    EXPECT_EQ(query(entry[0], "email"), "ana+bo@example.com");
}

// Only error code 1 has its own title, and it is recognised even when sent as a string. Another
// code, a missing code, a body that is not JSON and a dropped reply share the general one. No case
// marks the player as entered, not even the repeat.
TEST(Sweepstakes, AFailedEntryAlertsAndClosesTheCard) {
    struct Case {
        const char* name;
        Reply reply;
        const char* title;
    } cases[] = {
        {"repeat", Reply::json(R"({"error_code":"1","error_string":"User already exists"})"), "ALREADY ENTERED"},
        {"refused", Reply::json(R"({"error_code":2,"error_string":"Closed"})"), "SAY WHAAT?"},
        {"not json", Reply::text("<b>Warning</b>"), "SAY WHAAT?"},
        {"no code", Reply::json(R"({"error_string":""})"), "SAY WHAAT?"},
        {"dropped", Reply::drop(4), "SAY WHAAT?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OnlineGame o;
        Game& g = o.game();
        o.net.on("/web/contest-user-add.php", c.reply);
        openCard(o);
        ASSERT_TRUE(o.h.tapAt(kCard + "enter"));
        o.settle();
        ASSERT_EQ(alerts(g).size(), 1u);
        EXPECT_EQ(alerts(g)[0].title, c.title);
        // The alert is checked first, then the card gets 500 ms to close.
        o.h.runMs(500);
        EXPECT_FALSE(g.screens.isBuilt("sweepstakes"));
        EXPECT_FALSE(rec::getBool(g.userdata, "enteredSweepstakes", false));
    }
}

// The flag in the record is set before the card opens, which makes it show the share button in
// place of ENTER.
TEST(Sweepstakes, TheEnteredLookSharesTheTopSkaterAndClosesWithoutPaying) {
    OnlineGame o;
    Game& g = o.game();
    g.userdata["enteredSweepstakes"] = true;
    g.leaderboard->facebookModual("getScoresList");  // a login earlier in the app run
    o.settle();
    // Read after the login and sync, so a change could only come from the share, which pays
    // nothing here although a badge share pays 500.
    const int64_t cash = rec::getInt(g.userdata, "cash", 0);
    openCard(o);
    EXPECT_FALSE(o.h.find(kCard + "enter")->visible);
    ASSERT_TRUE(o.h.tapAt(kCard + "share"));
    o.settle();
    const auto posts = o.net.to("/graph/me/feed");
    ASSERT_EQ(posts.size(), 1u);
    // The picture's path travels inside a form body, so its slash appears as %2F.
    EXPECT_NE(posts[0].body.find("share%2Fskater07.png"), std::string::npos) << posts[0].body;
    EXPECT_EQ(rec::getInt(g.userdata, "cash", 0), cash);
    o.h.runMs(500);
    EXPECT_FALSE(g.screens.isBuilt("sweepstakes"));
}

TEST(Share, APostAfterTheLoginPaysTheRewardOnce) {
    OnlineGame o;
    Game& g = o.game();
    const int64_t cash = rec::getInt(g.userdata, "cash", 0);
    // Nobody is logged in yet, so this one call has to run the login and then post without a
    // second request from the player.
    g.share->ensureBadgeShareLogin({"bird-gold-1", ShareCalls::kBadgeLine});
    o.settle();
    EXPECT_EQ(query(o.net.to("/graph/dialog/oauth")[0], "scope"), "<none>");
    const auto posts = o.net.to("/graph/me/feed");
    ASSERT_EQ(posts.size(), 1u);
    const auto& form = posts[0].form;
    std::vector<std::string> keys;
    for (const auto& [k, v] : form) keys.push_back(k);
    // The order of the fields is fixed here because the checks below pick them by index.
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "link", "caption", "description", "picture", "actions", "access_token"}));
    EXPECT_EQ(form[0].second, "Check it out! My new badge from Zev Tovan");
    EXPECT_EQ(form[2].second, "JOIN ME");
    EXPECT_EQ(form[3].second, "I just unlocked a new achievement in Zev Tovan's \u201CFree Vimmo\u201D game!");
    EXPECT_EQ(form[4].second, g.config.sharePictureHost + "share/bird-gold-1.png");
    // Both sides are parsed first, so spacing and key order in the JSON do not matter.
    EXPECT_EQ(nlohmann::json::parse(form[5].second),
              nlohmann::json::parse(R"([{"name":"JOIN ME","link":")" + g.config.gameWebPage + "\"}]"));
    EXPECT_EQ(rec::getInt(g.userdata, "cash", 0), cash + 500);

    // Logged in with the permission: the next share posts at once.
    g.share->ensureBadgeShareLogin({"skater03", ShareCalls::kItemLine});
    o.settle();
    EXPECT_EQ(o.net.to("/graph/dialog/oauth").size(), 1u);
    EXPECT_EQ(o.net.to("/graph/me/feed").size(), 2u);
    // Two posts at 500 each make 1000 over the starting cash, with a single login dialog for both.
    EXPECT_EQ(rec::getInt(g.userdata, "cash", 0), cash + 1000);
}

// A refused login stops before any post. A missing permission shows only when the post itself is
// answered with 403, so one request is recorded. Neither case pays or raises an alert.
TEST(Share, ARefusedLoginOrAFailedPostPaysNothingAndSaysNothing) {
    struct Case {
        const char* name;
        bool refuse;
        std::vector<std::string> granted;
        size_t posts;
    } cases[] = {
        {"login refused", true, {}, 0},
        {"no publishing permission", false, {"user_friends"}, 1},  // the post goes and fails
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OnlineGame o;
        Game& g = o.game();
        o.net.change([&](OnlineDouble::World& w) {
            w.refuseLogin = c.refuse;
            w.granted = c.granted;
        });
        o.net.on("/graph/me/feed", Reply::json(R"({"error":{"message":"(#200) publish_actions"}})", 403));
        const int64_t cash = rec::getInt(g.userdata, "cash", 0);
        g.share->ensureBadgeShareLogin({"bird-gold-1", ShareCalls::kBadgeLine});
        o.settle();
        EXPECT_EQ(o.net.to("/graph/me/feed").size(), c.posts);
        EXPECT_EQ(rec::getInt(g.userdata, "cash", 0), cash);
        EXPECT_TRUE(alerts(g).empty());
    }
    // A fresh game with the double's default world, where login and posting work, so the name
    // alone is what prevents the post.
    OnlineGame o;
    o.game().share->ensureBadgeShareLogin({"../etc", ShareCalls::kBadgeLine});  // no picture by that name
    o.settle();
    EXPECT_TRUE(o.net.to("/graph/me/feed").empty());
}

// The same button logs in and out, and its label is the sign that the change is complete.
TEST(OptionsLogin, LogInAndOutGoThroughTheBrowserAndTheStoredToken) {
    OnlineGame o;
    Game& g = o.game();
    ASSERT_TRUE(o.h.tapAt(menus_test::kSettings));
    o.h.runMs(options_test::kShownMs);
    options_test::touchPart(o.h, "main.connect");
    // The result of the wait can be ignored: if it runs out of frames, the label check that
    // follows fails and shows the text found.
    o.until([&] { return options_test::label(g, "main.connect.txt_value") == "LOG OUT"; });
    EXPECT_EQ(options_test::label(g, "main.connect.txt_value"), "LOG OUT");
    EXPECT_EQ(o.browsed, 1);
    EXPECT_TRUE(std::filesystem::exists(o.h.dataDir() / "social-token.json"));

    options_test::touchPart(o.h, "main.connect");
    o.until([&] { return options_test::label(g, "main.connect.txt_value") == "LOG IN"; });
    EXPECT_EQ(options_test::label(g, "main.connect.txt_value"), "LOG IN");
    // Logging out has to remove the stored file as well as the token in memory, or the next launch
    // could pick the login up again.
    EXPECT_FALSE(std::filesystem::exists(o.h.dataDir() / "social-token.json"));
    EXPECT_FALSE(g.social->accessToken());
}
