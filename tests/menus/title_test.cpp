#include <gtest/gtest.h>

#include <fstream>

#include "platform/display/shapes.h"
#include "src/menus/title.h"
#include "tests/support/stand_in.h"
#include "tests/menus/menus_fixture.h"

using menus_test::kTitleAtMs;
using menus_test::kTitleUnlockMs;
using menus_test::textOf;
using menus_test::toTitle;
using test::Harness;

namespace {

// Reads the file on disk rather than the userdata in memory, so a match proves that a save took
// place. The last argument turns parse exceptions off.
nlohmann::ordered_json savedRecord(const Harness& h) {
    return nlohmann::ordered_json::parse(h.readFile("userdata.json"), nullptr, false);
}


} // namespace

TEST(Title, AppearsWhenTheLoadingScreenHandsOverOnTheAndroidBuild) {
    Harness h;
    ASSERT_EQ(h.game().launchType, "Android");
    // The two checks bracket the handover: 100 ms before kTitleAtMs there is no play button, 50 ms
    // after it there is.
    h.runMs(kTitleAtMs - 100);
    EXPECT_EQ(h.find("layer_menus.grp_main.main.play"), nullptr);
    h.runMs(150);
    EXPECT_NE(h.find("layer_menus.grp_main.main.play"), nullptr);
    EXPECT_TRUE(h.game().screens.get<Title>()->inputLocked());
}

TEST(Title, ShowsTheRecordsAndTheButtonTexts) {
    Harness h;
    auto& ud = h.game().userdata;
    ud["bestRun"] = 1000;
    ud["cash"] = 1234567;
    ud["diamonds"] = 87;
    toTitle(h);
    const std::string m = "layer_menus.grp_main.main.";
    EXPECT_EQ(textOf(h, m + "besttime.txt_title"), "BEST");
    EXPECT_EQ(textOf(h, m + "besttime.txt_best"), "1,000 ft");
    EXPECT_EQ(textOf(h, m + "cashdiamonds.cash.txt_value"), "1,234,567");
    EXPECT_EQ(textOf(h, m + "cashdiamonds.diamonds.txt_value"), "87");
    EXPECT_EQ(textOf(h, m + "gear.txt_value"), "GEAR UP");
    EXPECT_EQ(textOf(h, m + "achievements.txt_value"), "ACHIEVEMENTS");
    EXPECT_EQ(textOf(h, m + "casino.txt_value"), "CASINO");
    EXPECT_EQ(textOf(h, m + "play.txt_value"), "PLAY");
    for (const char* d : {"min_tens", "min_ones", "sec_tens", "sec_ones"}) EXPECT_EQ(textOf(h, m + "counter." + d), "0");

    // The LEADERBOARD switch is off in this build: CASINO stands in its place.
    auto board = h.find(m + "leaderboards");
    auto casino = h.find(m + "casino");
    ASSERT_TRUE(board && casino);
    EXPECT_FALSE(board->visibleInTree());
    // The hidden leaderboard button stays in the tree, so its position can still be looked up and
    // compared with CASINO's.
    EXPECT_FLOAT_EQ(casino->x, board->x);
    EXPECT_FLOAT_EQ(casino->y, board->y);
    EXPECT_GT(casino->y, h.find(m + "achievements")->y);

    // CASINO's background: 4 frames of 284 x 184, one loop a second, for ever.
    auto strip = std::dynamic_pointer_cast<plat::Sprite>(h.find(m + "casino.bg"));
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->frames.size(), 4u);
    EXPECT_DOUBLE_EQ(strip->frameMs * 4, 1000);
    EXPECT_EQ(strip->loops, 0);
    EXPECT_FLOAT_EQ(strip->width(), 284);
    EXPECT_FLOAT_EQ(strip->height(), 184);
}

// The countdown alone decides between the idle phrase and the multiplier; 2.3 stored with a
// countdown of 0 still reads as idle. One harness serves all rows, so buildModule must run after
// the values change for the label to be made from them.
TEST(Title, MultiplierStateAtBuild) {
    struct Case {
        int64_t countdown;
        double multi;
        std::string label;
        bool counterShown;
    } cases[] = {
        {0, 0, "MAKE IT RAIN!", false},
        {0, 2.3, "MAKE IT RAIN!", false},  // no countdown: no multiplier, whatever is stored
        {1798675800, 2.3, "2.3 x", true},
        {1798675800, 4.2, "4.2 x", true},
        {1798675800, 6.6, "6.6 x", true},
        {1798675800, 1.1, "1.1 x", true},
    };
    Harness h;
    toTitle(h);
    auto& g = h.game();
    for (const auto& c : cases) {
        g.userdata["rollCountdown"] = c.countdown;
        g.userdata["curMulti"] = c.multi;
        g.screens.get<Title>()->buildModule();
        h.runMs(kTitleUnlockMs + 50);
        auto label = std::dynamic_pointer_cast<plat::Text>(h.find("layer_menus.grp_main.main.roll.txt_value"));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), c.label) << c.multi;
        // The short multiplier text is drawn at 1.4 times the size of the longer idle phrase.
        EXPECT_FLOAT_EQ(label->xScale, c.counterShown ? 1.4f : 1.f);
        EXPECT_EQ(g.screens.get<Title>()->getCounter()->visible, c.counterShown) << c.multi;
    }
}

TEST(Title, MultiplierTextIsExactTenths) {
    // Binary fractions must not leak into what the player reads.
    EXPECT_EQ(menu_parts::multiplierLabel(2.3), "2.3 x");
    // In doubles 0.1 + 0.2 is 0.30000000000000004, which must still read as 0.3.
    EXPECT_EQ(menu_parts::multiplierLabel(0.1 + 0.2), "0.3 x");
    EXPECT_EQ(menu_parts::multiplierLabel(6.6), "6.6 x");
    EXPECT_EQ(menu_parts::multiplierLabel(4.6000000001), "4.6 x");
    // Negative and not-a-number input both come out as zero tenths.
    EXPECT_EQ(menu_parts::tenthsText(-3), "0.0");
    EXPECT_EQ(menu_parts::tenthsText(std::nan("")), "0.0");
}

TEST(Title, InputUnlocksAt1700MsAndAPressLocksItAgain) {
    Harness h;
    auto& g = h.game();
    struct {
        std::vector<std::string> origins;
    } run;
    // Replacing the link records each start request and its origin instead of beginning a run.
    g.links.startIntro = [&run](const std::string& from) { run.origins.push_back(from); };
    g.userdata["tutorials"]["main"] = true;  // a returning player: no slides over the title
    h.runMs(kTitleAtMs + 50);
    h.runMs(1550);  // 1.6 s after the build: still locked
    EXPECT_TRUE(h.tapAt(menus_test::kPlay));
    // Waits longer than the 650 ms within which an accepted press starts the run, so an empty list
    // shows that the early press was dropped and not merely delayed. tapAt returned true all the
    // same: its result does not tell whether the title acted on the press.
    h.runMs(700);
    EXPECT_TRUE(run.origins.empty());
    EXPECT_NE(h.find("layer_menus.grp_main.main.play"), nullptr);

    EXPECT_TRUE(h.tapAt(menus_test::kPlay));  // now 1.7 s and more after the build
    EXPECT_TRUE(g.screens.get<Title>()->inputLocked());
    EXPECT_TRUE(h.tapAt(menus_test::kPlay));  // a second press during the outro counts for nothing
    h.runMs(500);
    EXPECT_TRUE(run.origins.empty());
    h.runMs(150);
    // Two presses, one start: the lock taken by the first also covers the outro.
    ASSERT_EQ(run.origins.size(), 1u);
    EXPECT_EQ(run.origins[0], "title");
    EXPECT_FALSE(g.screens.get<Title>()->isBuilt());
}

TEST(Title, SavesTheRecordWhenItsInputUnlocks) {
    Harness h;
    auto& g = h.game();
    h.runMs(kTitleAtMs + 50);
    // Changed in memory while input is still locked, so the file can only pick up 777 from a later
    // save.
    g.userdata["cash"] = 777;
    EXPECT_NE(savedRecord(h)["cash"], 777);
    h.runMs(kTitleUnlockMs);
    EXPECT_EQ(savedRecord(h)["cash"], 777);
}

TEST(Title, FirstPressCancelsTheWelcomeVoiceTimer) {
    Harness h;
    auto& g = h.game();
    toTitle(h);
    // A voice still waiting (a slow device): the first press must stop it.
    int fired = 0;
    g.musicTimer = g.app.timers().performWithDelay(5000, [&fired](const plat::TimerEvent&) { ++fired; });
    EXPECT_TRUE(h.tapAt(menus_test::kSettings));  // the settings icon also counts as a press
    EXPECT_FALSE(g.musicTimer.has_value());
    // Runs past the 5000 ms delay, because an empty musicTimer alone would not prove that the
    // timer itself was cancelled.
    h.runMs(6000);
    EXPECT_EQ(fired, 0);
}

// The id is what the title reports as its destination, the alias is the screen that opens; they
// can differ, as with roll and multiplier. An accepted press takes the title down, so every row
// starts a fresh harness.
TEST(Title, ButtonsOpenTheirScreensWithTheOrigin) {
    struct Case {
        float x, y;
        std::string id;
        const char* alias;
    } cases[] = {
        {20, 210, "roll", "multiplier"},
        {510, -150, "gear", "shop"},
        {510, 40, "achievements", "badges"},
        {510, 230, "casino", "casino"},
    };
    for (const auto& c : cases) {
        Harness h;
        auto& g = h.game();
        auto& opened = test::standIn(g, c.alias);
        toTitle(h);
        h.tap(c.x, c.y);
        EXPECT_EQ(g.screens.get<Title>()->destination(), c.id);
        // Checked before time moves on: menuBase is set by the press itself, and only for CASINO.
        EXPECT_EQ(g.menuBase, c.id == "casino" ? "title" : "");
        h.runMs(650);
        ASSERT_EQ(opened.origins.size(), 1u) << c.id;
        EXPECT_EQ(opened.origins[0], "title");
    }
}

TEST(Title, ButtonOfAMissingScreenDoesNothingVisible) {
    Harness h;
    auto& g = h.game();
    toTitle(h);
    g.screens.standIn("casino", nullptr);
    EXPECT_TRUE(h.tapAt(menus_test::kCasino));  // CASINO, with no prize wheel in this build
    h.runMs(700);
    EXPECT_FALSE(g.screens.get<Title>()->inputLocked());
    EXPECT_NE(h.find("layer_menus.grp_main.main.casino"), nullptr);
    // Still at its resting place after 700 ms, so no outro carried the button away.
    EXPECT_FLOAT_EQ(h.find("layer_menus.grp_main.main.casino")->x, 510);
}

TEST(Title, SettingsOpensTheOptionsOverTheTitle) {
    Harness h;
    auto& g = h.game();
    auto& options = test::standIn(g, "options");
    toTitle(h);
    EXPECT_TRUE(h.tapAt(menus_test::kSettings));
    // Opened at once, with no outro to wait for.
    ASSERT_EQ(options.origins.size(), 1u);
    EXPECT_EQ(options.origins[0], "title");
    h.runMs(700);
    EXPECT_FALSE(g.screens.get<Title>()->inputLocked());  // no outro, no lock
    EXPECT_NE(h.find("layer_menus.grp_main.main.play"), nullptr);
}

TEST(Title, FirstLaunchOpensTheSlidesOnce) {
    Harness h;
    auto& g = h.game();
    auto& slides = test::standIn(g, "slides");
    auto& login = test::standIn(g, "login");
    h.runMs(kTitleAtMs + kTitleUnlockMs - 100);
    EXPECT_TRUE(slides.origins.empty());
    h.runMs(150);
    ASSERT_EQ(slides.origins.size(), 1u);
    EXPECT_TRUE(login.origins.empty());  // lastLogin is the record's build time
    EXPECT_TRUE(g.screens.get<Title>()->inputLocked());
    EXPECT_EQ(savedRecord(h)["tutorials"]["main"], true);
    g.screens.get<Title>()->toggleInputPause(false);  // the slides close
    EXPECT_FALSE(g.screens.get<Title>()->inputLocked());
    g.screens.get<Title>()->enableInput();  // e.g. the options panel closed over the title
    EXPECT_EQ(slides.origins.size(), 1u);
}

// Both limits are strict. More than 86400 s but less than 172800 s opens the bonus and raises the
// streak, so 86401 gives 3 + 1 = 4; more than 172800 s opens it with the streak back at 0. A gap
// equal to either limit opens nothing and leaves streak and lastLogin alone.
TEST(Title, DailyLoginBonusByTimeSinceTheLastLogin) {
    struct Case {
        int64_t d;
        bool opens;
        int64_t streak;  // from a streak of 3
    } cases[] = {
        {0, false, 3},           {86400, false, 3},  {86401, true, 4},
        {172799, true, 4},       {172800, false, 3}, {172801, true, 0},
        {86400 * 30, true, 0},
    };
    Harness h;
    auto& g = h.game();
    auto& login = test::standIn(g, "login");
    // With the introduction marked as seen, unlocking goes on to the login check instead of
    // opening the slides.
    g.userdata["tutorials"]["main"] = true;
    toTitle(h);
    for (const auto& c : cases) {
        login.origins.clear();
        const int64_t now = g.platform.clock().epochSeconds();
        g.userdata["lastLogin"] = now - c.d;
        g.userdata["loginStreak"] = 3;
        g.screens.get<Title>()->enableInput();
        EXPECT_EQ(login.origins.size(), c.opens ? 1u : 0u) << c.d;
        EXPECT_EQ(g.userdata["loginStreak"], c.streak) << c.d;
        EXPECT_EQ(g.userdata["lastLogin"], c.opens ? now : now - c.d) << c.d;
        EXPECT_EQ(g.screens.get<Title>()->inputLocked(), c.opens) << c.d;
        EXPECT_EQ(savedRecord(h)["loginStreak"], c.streak) << c.d;  // saved either way
        // An opened bonus leaves the title locked; release it before the next row.
        g.screens.get<Title>()->toggleInputPause(false);
    }
}

TEST(Title, DamagedRecordFieldsReadAsDefaults) {
    Harness h;
    auto& g = h.game();
    // Every field gets a JSON type its reader does not expect; the texts must fall back to zero
    // values, and the unreadable countdown to the idle phrase.
    g.userdata["bestRun"] = "lots";
    g.userdata["cash"] = nullptr;
    g.userdata["rollCountdown"] = "soon";
    g.userdata["lastLogin"] = "yesterday";
    g.userdata["tutorials"] = 5;
    test::standIn(g, "slides");  // an unreadable record shows the introduction again, over these
    toTitle(h);
    EXPECT_EQ(textOf(h, "layer_menus.grp_main.main.besttime.txt_best"), "0 ft");
    EXPECT_EQ(textOf(h, "layer_menus.grp_main.main.cashdiamonds.cash.txt_value"), "0");
    EXPECT_EQ(textOf(h, "layer_menus.grp_main.main.roll.txt_value"), "MAKE IT RAIN!");
}

TEST(Title, WithTheLeaderboardSwitchOnCasinoMovesToTheFourthPlace) {
    Harness h;
    auto& g = h.game();
    // Must be set before toTitle, since the button places are laid out when the title is built.
    g.showLeaderboardButton = true;
    std::vector<std::string> opened;
    test::standIn(g, "leaderboard", [&opened](const std::string& from) { opened.push_back(from); });
    toTitle(h);
    const std::string m = "layer_menus.grp_main.main.";
    auto board = h.find(m + "leaderboards");
    auto casino = h.find(m + "casino");
    EXPECT_TRUE(board->visibleInTree());
    EXPECT_EQ(textOf(h, m + "leaderboards.txt_value"), "LEADERBOARD");
    // y grows downwards, so the order from the top is ACHIEVEMENTS, LEADERBOARD, CASINO.
    EXPECT_GT(casino->y, board->y);
    EXPECT_GT(board->y, h.find(m + "achievements")->y);
    h.tap(board->x, board->y);
    h.runMs(650);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "title");
}
