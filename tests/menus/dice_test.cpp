/*
 * Checks the dice multiplier first as arithmetic, by calling the multi functions with fixed times,
 * and then as a popup that is tapped and watched while simulated time is stepped with runMs. A
 * roll goes from a tap to the faces, then to rollCountdown and curMulti in the user record, and on
 * to the saved file; the tests read it back at these points. Time comes from the game's own clock,
 * so seconds spent waiting enter the expected values. The last test links several sessions through
 * one data directory.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "src/common/profile.h"
#include "src/game/gui/multiplier.h"
#include "src/menus/multiplier/countdown.h"
#include "src/menus/multiplier/dice_popup.h"
#include "src/menus/recap.h"
#include "src/menus/title.h"
#include "tests/menus/menus_fixture.h"
#include "tests/support/stand_in.h"

using menus_test::textOf;
using menus_test::toTitle;
using test::Harness;
using Json = nlohmann::ordered_json;

namespace {

const std::string kPopup = "layer_menus.grp_main.main.";

// Joins the four digit texts, then puts the colon after the second character, so 0, 3, 0, 0 reads
// "03:00". This holds only while each part shows a single character.
std::string digitsAt(const Harness& h, const std::string& counter) {
    std::string s;
    for (const char* d : {"min_tens", "min_ones", "sec_tens", "sec_ones"}) s += textOf(h, counter + "." + d);
    return s.substr(0, 2) + ":" + s.substr(2);
}

// A game at its title with the popup opened from there, the title gone as it goes
// when MAKE IT RAIN! is touched.
class Dice : public ::testing::Test {
protected:
    void SetUp() override {
        toTitle(h);
        g.screens.get<Title>()->killModule();
        // Marks the card as seen, so it does not come up over the popup in the other tests;
        // TheFirstOpeningAsksForItsCard sets it back to false.
        g.userdata["tutorials"]["multiplier"] = true;
    }
    void openFrom(const std::string& origin) {
        g.screens.open("multiplier", origin);
        h.runMs(600);  // in place
    }
    DicePopup& popup() { return *g.screens.get<DicePopup>(); }
    int64_t now() { return g.platform.clock().epochSeconds(); }
    // Taps and waits until 20 ms past the moment the result is in. The first roll uses "roll" and
    // later ones "again", as at most one of the two is shown at a time. A failed ASSERT leaves
    // this helper, not the test that called it.
    void roll(const std::string& button = "roll") {
        ASSERT_TRUE(h.tapAt(kPopup + button)) << button;
        h.runMs(DicePopup::kResultMs + 20);
    }
    Json saved() { return Json::parse(h.readFile("userdata.json"), nullptr, false); }

    // Must stay above g, which is initialised from it.
    Harness h;
    Game& g = h.game();
};

} // namespace

TEST(DiceRules, ValueTimeAndDigits) {
    // Every pair of faces makes the multiplier the HUD reads back exactly.
    for (int a = 1; a <= 6; ++a)
        for (int b = 1; b <= 6; ++b) EXPECT_EQ(gui::multiplierTenths(Json(multi::valueOf(a, b))), a * 10 + b);
    EXPECT_DOUBLE_EQ(multi::valueOf(4, 6), 4.6);

    const int64_t now = 1'800'000'000;
    // A roll adds 180 s to the stored end if that is still ahead, else to now. With 60 s left the
    // new end is now + 240; an end 30 s past gives now + 180, not now + 150.
    struct TimeCase {
        int64_t stored, end;
    } times[] = {
        {0, now + 180},          // first roll: 3:00
        {now + 60, now + 240},   // 1:00 left becomes 4:00
        {now + 120, now + 300},  // 2:00 left becomes 5:00
        {now - 30, now + 180},   // passed but not yet ended: counted from now
    };
    for (const auto& c : times) EXPECT_EQ(multi::extendedEnd(c.stored, now), c.end) << c.stored - now;

    // Whole hours are dropped before the split: 3900 - 3600 = 300 s is 05:00, and 20 rolls of 180
    // s, exactly an hour, show 00:00. Zero and negative time show 00:00 too.
    struct DigitCase {
        int64_t left;
        std::array<int, 4> digits;
    } digits[] = {
        {180, {0, 3, 0, 0}}, {179, {0, 2, 5, 9}}, {3900, {0, 5, 0, 0}},  // 1 h 5 min: hours are not shown
        {20 * 180, {0, 0, 0, 0}}, {20 * 180 + 61, {0, 1, 0, 1}}, {0, {0, 0, 0, 0}}, {-5, {0, 0, 0, 0}},
    };
    for (const auto& c : digits) EXPECT_EQ(multi::digitsOf(c.left), c.digits) << c.left;
}

TEST(DiceRules, TheCountdownEndsDamagedOrPassedMultipliersAndKeepsRunningOnes) {
    const int64_t now = 1'800'000'000;
    // left is what tick returns and lines is how many messages it passes to the callback. A
    // countdown that is 0 or has passed ends without a message; a negative or non-numeric one is
    // reported once. An end of 1e300 is cut to 2^53, up to which a double holds every whole number
    // exactly.
    struct Case {
        Json countdown, multi;
        int64_t left;
        bool ended;  // both fields 0 afterwards
        int lines;
    } cases[] = {
        {now + 90, 2.5, 90, false, 0},
        {now, 2.5, 0, true, 0},       // the end time itself
        {now - 999, 6.6, 0, true, 0},  // ran out while the game was closed
        {0, 3.3, 0, true, 0},          // no countdown: no multiplier
        {-40, 3.3, 0, true, 1},        // would freeze a counter at 00:00 for good
        {"soon", 3.3, 0, true, 1},
        {Json::object(), 3.3, 0, true, 1},
        {nullptr, 3.3, 0, true, 1},
        {Json(1e300), 2.5, (int64_t{1} << 53) - now, false, 0},  // huge: clamped, never overflows
        {now + 90, "lots", 90, false, 0},  // the HUD and the popup read such a value as no multiplier
    };
    for (const auto& c : cases) {
        Json ud = {{"rollCountdown", c.countdown}, {"curMulti", c.multi}};
        int lines = 0;
        EXPECT_EQ(multi::tick(ud, now, [&](const std::string&) { ++lines; }), c.left) << c.countdown.dump();
        EXPECT_EQ(lines, c.lines) << c.countdown.dump();
        if (c.ended) {
            EXPECT_EQ(ud["rollCountdown"], 0) << c.countdown.dump();
            EXPECT_EQ(ud["curMulti"], 0) << c.countdown.dump();
        }
        // Once mended, the next frame is quiet.
        multi::tick(ud, now, [&](const std::string&) { ++lines; });
        // lines is not reset between the two calls, so a second report of the same damage would
        // show here as 2.
        EXPECT_EQ(lines, c.lines) << c.countdown.dump();
    }
    Json notARecord = "userdata";
    EXPECT_EQ(multi::tick(notARecord, now, {}), 0);
}

TEST_F(Dice, AFreshPopupRollsSavesAndCountsDown) {
    openFrom("title");
    EXPECT_FLOAT_EQ(h.find(kPopup + "roll")->alpha, 1);
    EXPECT_FLOAT_EQ(h.find(kPopup + "again")->alpha, 0);
    EXPECT_FLOAT_EQ(h.find(kPopup + "good")->alpha, 0);
    EXPECT_FLOAT_EQ(h.find("layer_menus.grp_main.black")->alpha, 0.7f);
    EXPECT_EQ(popup().faces(), (std::array<int, 2>{6, 6}));
    EXPECT_EQ(textOf(h, kPopup + "heading.txt_title"), "MAKE IT RAIN");

    // Taken before the tap. The dice stop 2 s later and the 180 s count from then, hence the end
    // at start + 2 + 180.
    const int64_t start = now();
    roll();
    const auto faces = popup().faces();
    EXPECT_EQ(g.userdata["rollCountdown"], start + 2 + 180);
    EXPECT_EQ(gui::multiplierTenths(g.userdata["curMulti"]), faces[0] * 10 + faces[1]);
    EXPECT_EQ(textOf(h, kPopup + "strip.value.txt_value"), menu_parts::tenthsText(faces[0] + faces[1] / 10.0) + "x");
    // Saved with the roll, not later.
    EXPECT_EQ(saved()["rollCountdown"], g.userdata["rollCountdown"]);
    EXPECT_EQ(saved()["curMulti"], g.userdata["curMulti"]);
    EXPECT_EQ(digitsAt(h, kPopup + "counter"), "03:00");
    h.runMs(1000);
    EXPECT_EQ(digitsAt(h, kPopup + "counter"), "02:59");
    EXPECT_FLOAT_EQ(h.find(kPopup + "again")->alpha, 1);
    EXPECT_FLOAT_EQ(h.find(kPopup + "good")->alpha, 1);
    EXPECT_FLOAT_EQ(h.find(kPopup + "roll")->alpha, 0);

    // Again with 2:00 left: 5:00 and the new value, lower or not.
    h.runMs(57'000);  // the time is added when the dice stop, 2 s after the touch
    // Two seconds over 2:00, because the next roll uses them up: 2:02 - 2 s + 3:00 = 5:00.
    EXPECT_EQ(digitsAt(h, kPopup + "counter"), "02:02");
    roll("again");
    EXPECT_EQ(digitsAt(h, kPopup + "counter"), "05:00");
    EXPECT_EQ(gui::multiplierTenths(g.userdata["curMulti"]), popup().faces()[0] * 10 + popup().faces()[1]);
}

TEST_F(Dice, FacesComeOnlyFromOneToSixAndTheLastShownIsTheResult) {
    openFrom("");
    for (int i = 0; i < 25; ++i) {
        roll(i == 0 ? "roll" : "again");
        for (int d = 0; d < 2; ++d) {
            const int face = popup().faces()[static_cast<size_t>(d)];
            ASSERT_GE(face, 1);
            ASSERT_LE(face, 6);
            for (int f = 1; f <= 6; ++f)
                EXPECT_EQ(h.find(kPopup + "die" + std::to_string(d + 1) + ".face" + std::to_string(f))->visible, f == face);
        }
        h.runMs(300);  // TRY AGAIN? back in
    }
    // 25 rolls: more than an hour, shown as minutes within the hour.
    const int64_t left = g.userdata["rollCountdown"].get<int64_t>() - now();
    // 25 rolls add 4500 s and the 24 rounds after the first use about 2.3 s each, so some 4440 s
    // are left. The counter drops the hour and shows about 14 minutes.
    EXPECT_GT(left, 3600);
    EXPECT_EQ(digitsAt(h, kPopup + "counter"), [&] {
        const auto d = multi::digitsOf(left);
        return std::to_string(d[0]) + std::to_string(d[1]) + ":" + std::to_string(d[2]) + std::to_string(d[3]);
    }());
}

TEST_F(Dice, TouchesDuringARollDoNothingAndARunningMultiplierOpensOnItsResult) {
    g.userdata["rollCountdown"] = now() + 100;
    g.userdata["curMulti"] = 4.6;
    openFrom("");
    EXPECT_EQ(popup().faces(), (std::array<int, 2>{4, 6}));
    EXPECT_FLOAT_EQ(h.find(kPopup + "heading")->alpha, 0);
    EXPECT_FLOAT_EQ(h.find(kPopup + "again")->alpha, 1);
    EXPECT_EQ(textOf(h, kPopup + "strip.value.txt_value"), "4.6x");

    ASSERT_TRUE(h.tapAt(kPopup + "again"));
    h.runMs(500);
    // Read half a second into the roll, before the 180 s are added, which happens when the dice
    // stop.
    const Json before = g.userdata["rollCountdown"];
    // Mid-roll the buttons are faded out and the close is locked.
    h.tapAt(kPopup + "good");
    h.tapAt(kPopup + "close.hit");
    h.runMs(1600);
    EXPECT_TRUE(popup().isBuilt());
    // The end was still ahead, so the 180 s go on top of it and the 2 s of rolling do not enter,
    // unlike in a first roll.
    EXPECT_EQ(g.userdata["rollCountdown"], before.get<int64_t>() + 180);  // one roll, not two
}

TEST_F(Dice, ClosingRebuildsWhereItCameFrom) {
    struct Case {
        const char* origin;
        const char* button;
        bool titleBack, recapBack;
    } cases[] = {
        {"title", "close.hit", true, false},
        {"recap", "close.hit", false, true},
        {"", "close.hit", false, false},
    };
    auto& title = test::standIn(g, "title");
    auto& recap = test::standIn(g, "recap");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.origin);
        title.origins.clear();
        recap.origins.clear();
        openFrom(c.origin);
        ASSERT_TRUE(h.tapAt(kPopup + c.button));
        // Brackets the rebuild by looking 50 ms before and 50 ms after it. The last wait then adds
        // up to kRemoveMs + 50 from the tap, when the popup itself must be gone.
        h.runMs(DicePopup::kRebuildMs - 50);
        EXPECT_TRUE(title.origins.empty());
        EXPECT_TRUE(recap.origins.empty());
        h.runMs(100);
        EXPECT_EQ(title.origins.size(), c.titleBack ? 1u : 0u);
        EXPECT_EQ(recap.origins.size(), c.recapBack ? 1u : 0u);
        h.runMs(DicePopup::kRemoveMs - DicePopup::kRebuildMs);
        EXPECT_FALSE(popup().isBuilt());
    }
}

TEST_F(Dice, ThePopupLetsTouchesThroughToTheWheelBeneath) {
    int reached = 0;
    auto under = g.util->addFill(g.layer_menus, "under", 1, 1, 1, 1, 0, 0, 1366, 768);
    under->addTouchListener([&](const plat::TouchEvent& e) {
        if (e.phase == plat::TouchPhase::Began) ++reached;
        return true;
    });
    g.layer_menus->toBack(under);
    openFrom("");
    h.tap(-600, 340);  // beside the window
    EXPECT_EQ(reached, 1);
}

TEST_F(Dice, TheFirstOpeningAsksForItsCard) {
    struct Cards : TutorialsCalls {
        std::vector<std::string> pages;
        void buildModule(const std::string& page) override { pages.push_back(page); }
    };
    auto cards = std::make_unique<Cards>();
    // Taken before the move, which leaves cards empty; the object lives on in g.tutorials.
    auto& seen = *cards;
    g.tutorials = std::move(cards);
    g.userdata["tutorials"]["multiplier"] = false;
    // Opened without openFrom, whose 600 ms wait would run past the moment looked for, between 480
    // and 520 ms.
    g.screens.open("multiplier", "");
    h.runMs(480);
    EXPECT_TRUE(seen.pages.empty());
    h.runMs(40);
    EXPECT_EQ(seen.pages, std::vector<std::string>{"multiplier"});
}

TEST(DiceCountdown, TheTitleCountsDownAndAClosedGameKeepsTheClockRunning) {
    // Declared outside the sessions so the saved record outlives each Harness.
    test::TempDir dir;
    const int64_t start = 1798675200;
    {
        Harness::Options o;
        o.dataDir = dir.path();
        o.epochStart = start;
        Harness h(o);
        toTitle(h);
        auto& g = h.game();
        g.userdata["rollCountdown"] = g.platform.clock().epochSeconds() + 600;
        g.userdata["curMulti"] = 3.5;
        g.profile->saveUserData();
        g.screens.get<Title>()->buildModule();
        h.runMs(1800);
        EXPECT_EQ(digitsAt(h, menus_test::kMain + "counter"), "09:58");
    }
    // The ended case comes last, since ending zeroes fields of the record that the sessions share.
    struct Case {
        int64_t later;  // seconds after the first session's start
        bool running;
    } cases[] = {{300, true}, {2000, false}};
    for (const auto& c : cases) {
        Harness::Options o;
        o.dataDir = dir.path();
        o.epochStart = start + c.later;
        Harness h(o);
        toTitle(h);
        auto& g = h.game();
        EXPECT_EQ(g.screens.get<Title>()->getCounter()->visible, c.running) << c.later;
        if (c.running) {
            const int64_t left = g.userdata["rollCountdown"].get<int64_t>() - g.platform.clock().epochSeconds();
            // Exact because both sessions take the same time to reach the title, so that time
            // cancels out: 600 - 300 = 300 s.
            EXPECT_EQ(left, 600 - c.later);
            EXPECT_EQ(gui::multiplierTenths(g.userdata["curMulti"]), 35);
        } else {
            EXPECT_EQ(g.userdata["rollCountdown"], 0);
            EXPECT_EQ(g.userdata["curMulti"], 0);
        }
    }
}
