/*
 * Puts a login streak and a last-login time into the player's record, lets the title become usable
 * again, and checks what the daily bonus pays, shows and saves. The check runs from the title's
 * enableInput, so a test writes g.userdata first and calls titleShows afterwards. Outcomes are
 * read both from the live screens and from userdata.json as written to disk. Tests that loop over
 * cases keep one game throughout, so they release the title's input before going on to the next
 * case.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "src/menus/login_bonus.h"
#include "src/menus/title.h"
#include "tests/menus/menus_fixture.h"

using menus_test::textOf;
using menus_test::toTitle;
using test::Harness;

namespace {

constexpr int64_t kDay = 86400;
// The trailing dot lets node names be appended directly; to find the node itself, the dot has to
// be cut off again.
const std::string kScreen = "layer_menus.grp_main.main.";

class Login : public ::testing::Test {
protected:
    void SetUp() override {
        g.userdata["tutorials"]["main"] = true;
        toTitle(h);
    }
    // Reads the file afresh, so a value changed in memory but not saved shows up as a difference.
    // Malformed JSON gives a discarded value here instead of an exception.
    nlohmann::ordered_json saved() const {
        return nlohmann::ordered_json::parse(h.readFile("userdata.json"), nullptr, false);
    }
    // The title becomes usable again with the record as given.
    void titleShows() {
        // A bonus left up by an earlier call has to go first, or bonusUp would report the old one
        // even when this check opens nothing.
        if (auto* login = g.screens.get<LoginBonus>(); login && login->isBuilt()) login->killModule();
        g.screens.get<Title>()->enableInput();
    }
    int64_t now() const { return g.platform.clock().epochSeconds(); }
    bool bonusUp() const { return g.screens.isBuilt("login"); }

    Harness h;
    // Refers into h, so it must stay declared after it: members are initialised in order of
    // declaration.
    Game& g = h.game();
};

} // namespace

// The streak moves on when more than one day but less than two have passed: 86400 s and 172800 s
// open nothing, 86401 s and 172799 s pay. Beyond two days the screen opens with the streak at 0
// and pays nothing. Streak 3 at kDay + 5000 becomes day four and adds 2000 cash and 25 diamonds,
// so the file holds 2100 and 35. The sixth day stores 0, which makes the following day count as
// day one.
TEST_F(Login, StreakAcrossDayBoundariesPaysEachDayOnceAndSavesIt) {
    struct Case {
        const char* what;
        nlohmann::ordered_json streak;  // saved before the check
        int64_t d;                      // seconds since lastLogin
        nlohmann::ordered_json lastLogin;  // overrides now - d when not null
        bool opens;
        int64_t streakAfter;
        int64_t cash, diamonds;
        const char* boards;  // the owned-boards list afterwards
    } cases[] = {
        {"same day", 2, 3600, nullptr, false, 2, 0, 0, "board06"},
        {"exactly a day", 2, kDay, nullptr, false, 2, 0, 0, "board06"},
        {"next day, day one", 0, kDay + 1, nullptr, true, 1, 250, 0, "board06"},
        {"next day, day four", 3, kDay + 5000, nullptr, true, 4, 2000, 25, "board06"},
        {"last second of the window", 4, 2 * kDay - 1, nullptr, true, 5, 4000, 50, "board06"},
        {"exactly two days", 4, 2 * kDay, nullptr, false, 4, 0, 0, "board06"},
        {"broken streak", 4, 2 * kDay + 1, nullptr, true, 0, 0, 0, "board06"},
        {"sixth day, then starts again", 5, kDay + 1, nullptr, true, 0, 8000, 50, "board06,board07"},
        {"after the sixth day", 0, kDay + 1, nullptr, true, 1, 250, 0, "board06"},
        {"streak out of range", 99, kDay + 1, nullptr, true, 1, 250, 0, "board06"},
        {"streak below range", -4, kDay + 1, nullptr, true, 1, 250, 0, "board06"},
        {"streak of the wrong type", "three", kDay + 1, nullptr, true, 1, 250, 0, "board06"},
        {"lastLogin in the future", 2, 0, "future", false, 2, 0, 0, "board06"},
        {"lastLogin of the wrong type", 2, 0, "yesterday", false, 2, 0, 0, "board06"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g.userdata["cash"] = 100;
        g.userdata["diamonds"] = 10;
        g.userdata["shop"]["board"] = "board06";
        g.userdata["loginStreak"] = c.streak;
        // One clock reading serves both the stored time and the expectation. The exact boundary
        // cases would fall on the other side if the check saw a later second.
        const int64_t t = now();
        // A null lastLogin is neither equal to the marker nor a string, so it falls through to t -
        // d. The text "yesterday" is stored as it stands, to give the field a wrong type.
        if (c.lastLogin == "future") g.userdata["lastLogin"] = t + 30 * kDay;
        else if (c.lastLogin.is_string()) g.userdata["lastLogin"] = c.lastLogin;
        else g.userdata["lastLogin"] = t - c.d;
        titleShows();
        EXPECT_EQ(bonusUp(), c.opens);
        EXPECT_EQ(g.screens.get<Title>()->inputLocked(), c.opens);
        const auto rec = saved();
        EXPECT_EQ(rec["loginStreak"], c.streakAfter);
        EXPECT_EQ(rec["cash"], 100 + c.cash);
        EXPECT_EQ(rec["diamonds"], 10 + c.diamonds);
        EXPECT_EQ(rec["shop"]["board"], c.boards);
        // An unreadable time is replaced by the present one although no bonus opens, so the record
        // has a valid start for the next day.
        if (c.opens || c.lastLogin == "yesterday") {
            EXPECT_EQ(rec["lastLogin"], t);
        }

        // The title shows again the same day: nothing more is paid.
        titleShows();
        EXPECT_FALSE(bonusUp());
        EXPECT_EQ(saved()["cash"], 100 + c.cash);
        EXPECT_EQ(saved()["diamonds"], 10 + c.diamonds);
        // An opened bonus leaves the title locked; without this release the lock would carry over
        // into the next case.
        g.screens.get<Title>()->toggleInputPause(false);
    }
}

// Streak 5 makes this the sixth day, whose item is board07. The list already holds it, so the
// string must come back unchanged.
TEST_F(Login, SixthDayBoardAlreadyOwnedIsNotListedTwice) {
    g.userdata["shop"]["board"] = "board06,board07";
    g.userdata["loginStreak"] = 5;
    g.userdata["lastLogin"] = now() - kDay - 1;
    const int64_t cash = g.userdata["cash"].get<int64_t>();
    titleShows();
    EXPECT_EQ(saved()["shop"]["board"], "board06,board07");
    EXPECT_EQ(saved()["cash"], cash + 8000);  // the rest of the day still pays
}

TEST_F(Login, TilesAndLinesFollowTheStreak) {
    struct Case {
        int64_t streakBefore;
        int64_t d;
        const char* line1;
        const char* line2;
        // The days left are six minus the day reached: streak 0 becomes day 1 and leaves 5, streak
        // 4 becomes day 5 and leaves a singular "1 day". After a three-day gap no day is current
        // and all 6 remain.
        int current;  // 0: none
    } cases[] = {
        {0, kDay + 1, "you have 5 days left to complete", "the login challenge", 1},
        {4, kDay + 1, "you have 1 day left to complete", "the login challenge", 5},
        {5, kDay + 1, "you have completed the login", "challenge! Niiiice!", 6},
        {3, 3 * kDay, "you have 6 days left to complete", "the login challenge", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line1);
        g.userdata["loginStreak"] = c.streakBefore;
        g.userdata["lastLogin"] = now() - c.d;
        titleShows();
        ASSERT_TRUE(bonusUp());
        EXPECT_EQ(textOf(h, kScreen + "header.txt_title"), "LOGIN BONUS");
        EXPECT_EQ(textOf(h, kScreen + "header.txt_line1"), c.line1);
        EXPECT_EQ(textOf(h, kScreen + "header.txt_line2"), c.line2);
        for (int day = 1; day <= 6; ++day) {
            const std::string tile = kScreen + "tiles.day" + std::to_string(day) + ".";
            // Days before the current one carry a check, later ones a lock, and the current one
            // neither. With current 0, all six tiles are locked.
            EXPECT_EQ(h.find(tile + "check") != nullptr, day < c.current) << day;
            EXPECT_EQ(h.find(tile + "lock") != nullptr, day > c.current) << day;
        }
        EXPECT_EQ(textOf(h, kScreen + "tiles.day3.reward.txt_cash"), "1,000");
        // Day three's 1000 is written out with a separator, while 8000 is shortened to fit the K
        // form.
        EXPECT_EQ(textOf(h, kScreen + "tiles.day6.reward.txt_cash"), "8K");
        EXPECT_EQ(textOf(h, kScreen + "tiles.day6.txt_item"), "+ ITEM");
        h.runMs(500);
        EXPECT_FLOAT_EQ(h.find(kScreen.substr(0, kScreen.size() - 1))->y, 0);  // slid into place
        if (c.current) {
            const float s = h.find(kScreen + "tiles.day" + std::to_string(c.current))->xScale;
            EXPECT_GT(s, 1.0f);  // the day paid pulses
        }
        g.screens.get<Title>()->toggleInputPause(false);
    }
}

TEST_F(Login, CollectRewardRefreshesTheBalancesAndHandsTheTitleBack) {
    g.userdata["loginStreak"] = 0;
    g.userdata["lastLogin"] = now() - kDay - 1;
    g.userdata["cash"] = 0;
    titleShows();
    h.runMs(400);
    ASSERT_TRUE(h.tapAt(kScreen + "collect"));
    ASSERT_TRUE(h.tapAt(kScreen + "collect"));  // a second touch does nothing more
    // The bonus lies over the title and uses the same layer_menus.grp_main.main path, so the
    // title's text is reached from its own root. A missing step turns n into null, which the
    // assertion below catches.
    plat::NodePtr n = g.screens.get<Title>()->root();
    for (const char* name : {"main", "cashdiamonds", "cash", "txt_value"}) {
        auto grp = std::dynamic_pointer_cast<plat::Group>(n);
        n = grp ? grp->field(name) : nullptr;
    }
    auto cashText = std::dynamic_pointer_cast<plat::Text>(n);
    ASSERT_NE(cashText, nullptr);
    EXPECT_EQ(cashText->text(), "250");  // the title's balance, at the touch
    // The two waits stop 100 ms before and 100 ms after kCloseMs, which pins the unlocking to that
    // moment.
    h.runMs(LoginBonus::kCloseMs - 100);
    EXPECT_TRUE(g.screens.get<Title>()->inputLocked());
    h.runMs(200);
    EXPECT_FALSE(g.screens.get<Title>()->inputLocked());
    h.runMs(LoginBonus::kRemoveMs + 50);
    EXPECT_FALSE(bonusUp());
    EXPECT_EQ(saved()["cash"], 250);
}
