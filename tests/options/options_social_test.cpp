// The connect button over the title: labels, the pulse, login and logout through the
// social plugin's reports, and a plugin that is not there or never answers.
#include <gtest/gtest.h>

#include "tests/support/stand_in.h"
#include "src/menus/options.h"
#include "tests/options/options_fixture.h"

using namespace options_test;
using test::Harness;

namespace {


// The panel must be open: part gives a null pointer when there is none, and the result is used
// here without a check.
float cashAlpha(Game& g) { return part(g, "main.connect.cash")->alpha; }

} // namespace

// touchPart runs one frame after queueing the touch, so the checks that follow a press see the
// panel as it stands right after it. A press with nobody to log in through must leave no lock
// behind, which the music switch then proves by still flipping.
TEST(OptionsSocial, NoPluginMeansLogInDoesNothingAndThePanelStaysUsable) {
    Harness h;  // this build carries no social plugin
    openOverTitle(h);
    Game& g = h.game();
    touchPart(h, "main.connect");
    EXPECT_FALSE(g.screens.get<Options>()->inputLocked());
    EXPECT_EQ(label(g, "main.connect.txt_value"), "LOG IN");
    touchPart(h, "main.music.hit");
    EXPECT_FALSE(switchOn(g, "music"));

    // A plugin that exists but is not ready behaves the same.
    FakeSocial social;
    // The plugin reads ready through its pointer to this record at the moment of the call, so the
    // field may be set before or after install.
    social.ready = false;
    social.install(g);
    touchPart(h, "main.connect");
    EXPECT_TRUE(social.logins.empty());
    EXPECT_FALSE(g.screens.get<Options>()->inputLocked());
}

TEST(OptionsSocial, LoginAsksOnlyForWhatTheTokenLacks) {
    struct Case {
        const char* what;
        std::optional<std::vector<std::string>> granted;
        // One inner list stands for one login call: {{}} expects a single login that asks for no
        // permissions, while {} expects no login at all.
        std::vector<std::vector<std::string>> asked;
    } cases[] = {
        {"no token", std::nullopt, {{}}},
        {"token without publishing", std::vector<std::string>{"public_profile"}, {{"publish_actions"}}},
        {"token with publishing", std::vector<std::string>{"public_profile", "publish_actions"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        FakeSocial social;
        social.granted = c.granted;
        social.install(h.game());
        openOverTitle(h);
        touchPart(h, "main.connect");
        EXPECT_EQ(social.logins, c.asked);
        EXPECT_FALSE(h.game().screens.get<Options>()->inputLocked());
        EXPECT_TRUE(h.game().screens.get<Options>()->isBuilt());  // the panel does not close
    }
}

TEST(OptionsSocial, LogInLogOutLogInEachLoginOpensTheConnectionCard) {
    Harness h;
    FakeSocial social;
    social.install(h.game());
    auto& cards = test::tutorials(h.game());
    openOverTitle(h);
    Game& g = h.game();
    EXPECT_FLOAT_EQ(cashAlpha(g), 1);

    touchPart(h, "main.connect");
    // report calls the panel's listener directly, so the label, the cash and the scale are checked
    // with no frame in between: they have to change inside the listener itself.
    social.report("login");
    EXPECT_EQ(label(g, "main.connect.txt_value"), "LOG OUT");
    EXPECT_FLOAT_EQ(cashAlpha(g), 0);
    EXPECT_FLOAT_EQ(part(g, "main.connect")->xScale, 1);  // the pulse stopped at rest
    // The card follows the report by about 100 ms: none after 80 ms, one after 40 more.
    h.runMs(80);
    EXPECT_TRUE(cards.pages.empty());
    h.runMs(40);
    EXPECT_EQ(cards.pages, std::vector<std::string>{"facebook"});
    // Longer than one beat of the pulse, so a pulse left running would have come round again by
    // now.
    h.runMs(1300);
    EXPECT_FLOAT_EQ(part(g, "main.connect")->xScale, 1);

    touchPart(h, "main.connect");
    EXPECT_EQ(social.logouts, 1);
    EXPECT_TRUE(g.screens.get<Options>()->inputLocked());  // until the plugin reports
    // The lock swallows this touch, so music stays on; without it the switch would flip while the
    // logout is pending.
    touchPart(h, "main.music.hit");
    EXPECT_TRUE(switchOn(g, "music"));
    social.report("logout");
    EXPECT_FALSE(g.screens.get<Options>()->inputLocked());
    EXPECT_EQ(label(g, "main.connect.txt_value"), "LOG IN");
    EXPECT_FLOAT_EQ(cashAlpha(g), 1);

    touchPart(h, "main.connect");
    social.report("login");
    h.runMs(150);
    EXPECT_EQ(cards.pages, (std::vector<std::string>{"facebook", "facebook"}));
    EXPECT_EQ(social.logins.size(), 2u);
    // Only the button changed: the stored profile is the adapter's to write.
    EXPECT_FALSE(g.fbUserData.contains("id"));
}

TEST(OptionsSocial, CancelledFailedAndForeignReportsLeaveLogIn) {
    Harness h;
    FakeSocial social;
    social.install(h.game());
    auto& cards = test::tutorials(h.game());
    openOverTitle(h);
    touchPart(h, "main.connect");
    // The fake keeps its listener after a report, so all three reports reach the listener of the
    // one login above.
    social.report("loginCancelled");
    social.report("loginFailed");
    social.report("login", "request");  // not a login-state report
    // Well past the delay a card has after a successful login, so an empty list means that none
    // was scheduled.
    h.runMs(200);
    EXPECT_EQ(label(h.game(), "main.connect.txt_value"), "LOG IN");
    EXPECT_TRUE(cards.pages.empty());
    EXPECT_FALSE(h.game().screens.get<Options>()->inputLocked());
}

TEST(OptionsSocial, AStoredProfileShowsLogOutWithoutCashOrPulse) {
    Harness h;
    // Stored before the panel opens: the button has to come up as LOG OUT from the profile alone,
    // with no plugin installed.
    h.game().fbUserData = {{"id", "1234"}, {"first_name", "Ana"}};
    openOverTitle(h);
    Game& g = h.game();
    EXPECT_EQ(label(g, "main.connect.txt_value"), "LOG OUT");
    EXPECT_FLOAT_EQ(cashAlpha(g), 0);
    h.runMs(500);
    EXPECT_FLOAT_EQ(part(g, "main.connect")->xScale, 1);
}

TEST(OptionsSocial, LogInPulsesTheButtonAndStopCTAPulseRestsIt) {
    Harness h;
    openOverTitle(h);  // 350 ms into the first beat
    Game& g = h.game();
    auto connect = part(g, "main.connect");
    // The samples fall at about 650, 1250 and 1850 ms: near the top, near rest, near the top
    // again, which fits a beat of some 1200 ms.
    h.runMs(300);  // near the top of the beat
    EXPECT_GT(connect->xScale, 1.12f);
    h.runMs(600);
    EXPECT_LT(connect->xScale, 1.05f);
    h.runMs(600);
    EXPECT_GT(connect->xScale, 1.12f);  // and again
    g.screens.get<Options>()->stopCTAPulse();
    EXPECT_FLOAT_EQ(connect->xScale, 1);
    h.runMs(1300);
    EXPECT_FLOAT_EQ(connect->xScale, 1);
    // The pulse starts over from rest, so 600 ms is again enough to come near the top.
    g.screens.get<Options>()->pulseCTA();
    h.runMs(600);
    EXPECT_GT(connect->xScale, 1.12f);
}

TEST(OptionsSocial, ALogoutNeverReportedGivesTheControlsBackLater) {
    Harness h;
    FakeSocial social;
    social.install(h.game());
    // A numeric id counts as a stored profile just as a string does, so the press below asks for a
    // logout.
    h.game().fbUserData = {{"id", 99}};
    openOverTitle(h);
    Game& g = h.game();
    touchPart(h, "main.connect");
    ASSERT_EQ(social.logouts, 1);
    // The two waits bracket the timeout: still locked 200 ms before it, free 100 ms after it. The
    // label stays LOG OUT because no logout was reported.
    h.runMs(Options::kLogoutTimeoutMs - 200);
    EXPECT_TRUE(g.screens.get<Options>()->inputLocked());
    h.runMs(300);
    EXPECT_FALSE(g.screens.get<Options>()->inputLocked());
    EXPECT_EQ(label(g, "main.connect.txt_value"), "LOG OUT");
    touchPart(h, "main.close");
    h.runMs(500);
    EXPECT_FALSE(g.screens.get<Options>()->isBuilt());
}

TEST(OptionsSocial, ReportsAfterThePanelClosedChangeNothing) {
    Harness h;
    FakeSocial social;
    social.install(h.game());
    auto& cards = test::tutorials(h.game());
    openOverTitle(h);
    touchPart(h, "main.connect");
    touchPart(h, "main.close");
    social.report("login");  // during the close
    h.runMs(500);
    social.report("login");  // after it
    social.report("logout");
    h.runMs(300);
    EXPECT_TRUE(cards.pages.empty());
    EXPECT_FALSE(h.game().screens.get<Options>()->isBuilt());

    // A new opening is not touched by the old opening's listener either.
    EXPECT_TRUE(h.tapAt(menus_test::kSettings));
    h.runMs(kShownMs);
    // The new panel has not asked for a login, so the fake still holds the first opening's
    // listener and this report goes there.
    social.report("login");
    EXPECT_EQ(label(h.game(), "main.connect.txt_value"), "LOG IN");
}
