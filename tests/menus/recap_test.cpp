/*
 * Builds the recap screen over made-up or HUD-supplied run results and checks what it shows,
 * saves, hands over and opens. Most tests set the results through fakeResults, build the module
 * and run the clock past the entrance, because touches, the score hand-over and the rating prompt
 * wait for its end. A second build does nothing while the recap is up, so a test that wants a
 * fresh one calls killModule first. Once-per-run behaviour is kept in flags on the game, not on
 * the screen, and therefore survives such a rebuild.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/audio/null_audio_device.h"
#include "platform/display/text.h"
#include "src/audio/mixer.h"
#include "src/game/engine/engine.h"
#include "src/game/gui/gui.h"
#include "src/menus/billboard.h"
#include "src/menus/recap.h"
#include "src/menus/title.h"
#include "tests/support/stand_in.h"
#include "tests/menus/menus_fixture.h"

using menus_test::fakeResults;
using menus_test::textOf;
using menus_test::toTitle;
using test::Harness;

namespace {

const std::string kMain = "layer_menus.grp_main.main.";

// Turns a shown amount back into a number: "1,000,000" gives 1000000. An empty text gives -1,
// which cannot match a distance; a text that does not start with a number makes stoll throw and
// fails the test.
int64_t amountOf(std::string shown) {
    std::erase(shown, ',');
    return shown.empty() ? -1 : std::stoll(shown);
}

// The underscore keeps this fixture apart from the Recap class and from the plain TEST suite of
// that name; GoogleTest does not allow TEST and TEST_F to share a suite name.
class Recap_ : public ::testing::Test {
protected:
    void SetUp() override {
        toTitle(h);
        // Title and recap build under the same name path, so a title left standing could answer
        // the lookups meant for the recap.
        if (auto r = g.screens.get<Title>()->root()) r->removeSelf();
    }
    nlohmann::ordered_json saved() { return nlohmann::ordered_json::parse(h.readFile("userdata.json"), nullptr, false); }
    // Walks the tree depth first and gathers the texts of hidden nodes too, as visibility is not
    // looked at.
    void collectTexts(const plat::NodePtr& n, std::vector<std::string>& out) {
        if (auto t = std::dynamic_pointer_cast<plat::Text>(n)) out.push_back(t->text());
        if (auto grp = std::dynamic_pointer_cast<plat::Group>(n))
            for (const auto& c : grp->children()) collectTexts(c, out);
    }
    Harness h;
    Game& g = h.game();
};

} // namespace

// The prompt comes at multiples of ten, leaving out zero and multiples of thirty, and not once the
// app is rated. So 20 and 40 ask, while 30, 60 and 90 stay quiet.
TEST(Recap, RatingPromptRule) {
    struct Case {
        int64_t runs;
        bool rated;
        bool prompt;
    } cases[] = {
        {0, false, false},  {3, false, false},  {9, false, false},   {10, false, true},  {20, false, true},
        {30, false, false}, {40, false, true},  {50, false, true},   {60, false, false}, {70, false, true},
        {90, false, false}, {100, false, true}, {20, true, false},   {11, false, false},
    };
    for (const auto& c : cases) EXPECT_EQ(Recap::promptAfterRun(c.runs, c.rated), c.prompt) << c.runs << " " << c.rated;
}

// A value below the size goes into one open bucket; others are rounded down to a multiple of the
// size. 125 with size 10 gives 12 whole steps, hence "120-130". A value on a boundary belongs to
// the upper bucket, as 1000 does.
TEST(Recap, RunStatisticBuckets) {
    struct Case {
        int64_t value, size;
        std::string label;
    } cases[] = {
        {0, 1000, "<1000"},    {999, 1000, "<1000"},  {1000, 1000, "1000-2000"}, {2500, 1000, "2000-3000"},
        {56, 100, "<100"},     {100, 100, "100-200"}, {4, 5, "<5"},              {5, 5, "5-10"},
        {9, 10, "<10"},        {125, 10, "120-130"},
    };
    for (const auto& c : cases) EXPECT_EQ(Recap::bucket(c.value, c.size), c.label) << c.value;
}

TEST_F(Recap_, ShowsDistanceCashAndDiamondsButNotTricks) {
    // The order is feet, tricks, cash, diamonds. Only the tricks contain the digit 7, which is
    // what lets the search at the end recognise them; changing another value to include a 7 would
    // break it.
    fakeResults(g, {1000, 7, 56, 3}, false);
    g.userdata["bestRun"] = 1000;
    g.screens.get<Recap>()->buildModule();
    h.runMs(1700);
    EXPECT_EQ(textOf(h, kMain + "results.txt_distance"), "1,000");
    EXPECT_EQ(textOf(h, kMain + "results.txt_ft"), "FT");
    EXPECT_EQ(textOf(h, kMain + "results.txt_ride"), "YOU RODE");
    EXPECT_EQ(textOf(h, kMain + "results.diamonds.txt_value"), "3");
    EXPECT_EQ(textOf(h, kMain + "results.cash.txt_value"), "56");
    EXPECT_EQ(textOf(h, kMain + "besttime.txt_best"), "1,000 ft");
    EXPECT_EQ(textOf(h, kMain + "play.txt_value"), "PLAY AGAIN!");
    EXPECT_FALSE(h.find(kMain + "results.record")->visible);
    std::vector<std::string> texts;
    collectTexts(g.screens.get<Recap>()->root(), texts);
    for (const auto& t : texts) EXPECT_EQ(t.find('7'), std::string::npos) << t;  // the tricks appear nowhere
}

TEST_F(Recap_, NewRecordMarkShowsAndShiftsTheBlock) {
    float left[2] = {0, 0};
    for (bool record : {false, true}) {
        fakeResults(g, {1000, 0, 5, 1}, record);
        // The first pass calls this with no recap up, the second clears the one built before,
        // without which buildModule would do nothing.
        g.screens.get<Recap>()->killModule();
        g.screens.get<Recap>()->buildModule();
        h.runMs(1700);
        auto mark = h.find(kMain + "results.record");
        EXPECT_EQ(mark->visible, record);
        EXPECT_EQ(textOf(h, kMain + "results.record.txt_new"), "NEW");
        EXPECT_EQ(textOf(h, kMain + "results.record.txt_record"), "RECORD!");
        // The flag serves as the index: 0 holds the position without the mark, 1 the position with
        // it. The difference below means that the mark moves the distance 50 units to the left.
        left[record] = h.find(kMain + "results.txt_distance")->x;
        EXPECT_FLOAT_EQ(h.find(kMain + "results")->rotation, -10);
    }
    EXPECT_FLOAT_EQ(left[0] - left[1], 50);
}

TEST_F(Recap_, ANewBestBlinksItsMarkAndTheRiderGoesOnceTheEntranceSettles) {
    auto art = g.engine->player().art;
    ASSERT_TRUE(art);
    // Made fully visible beforehand, so the zero at the end can only come from the recap hiding
    // the rider.
    art->alpha = 1;
    fakeResults(g, {1000, 0, 5, 1}, true);
    g.screens.get<Recap>()->killModule();
    g.screens.get<Recap>()->buildModule();
    // Looks the node up again at each call and reads the red part of its fill, which tells the two
    // blink colours apart: low in the dark blue phase, 1 in the other.
    auto redOf = [&](const char* part) { return h.find(kMain + "results.record." + part)->fill.r; };
    h.runMs(1050);  // the blink starts a second in, dark blue first
    EXPECT_LT(redOf("txt_new"), 0.5f);
    EXPECT_LT(redOf("txt_record"), 0.5f);
    EXPECT_FLOAT_EQ(art->alpha, 1);
    h.runMs(100);
    EXPECT_FLOAT_EQ(redOf("txt_new"), 1);
    // 1150 ms have passed by now, so this stops 50 ms after kLockMs, when the entrance has
    // settled.
    h.runMs(Recap::kLockMs - 1150 + 50);
    EXPECT_FLOAT_EQ(art->alpha, 0);
}

// The HUD marks the record as the run passes the best; the recap shows the
// mark and the best as they stand when it is built, and saves them.
TEST_F(Recap_, NewRecordRule) {
    struct Case {
        int64_t best;
        int64_t raisedDuringRun;  // another screen raised the best meanwhile; 0: no
        int64_t feet;
        bool record;
        // Equalling the best is no record: 500 against 500 stays false and 501 is true. With a
        // best of 100 raised to 2000 during the run, 1000 feet beats the old value but not the
        // current one, so there is no mark and 2,000 ft is shown.
        const char* shownBest;
    } cases[] = {
        {0, 0, 0, false, "0 ft"},       {0, 0, 1, true, "1 ft"},        {500, 0, 499, false, "500 ft"},
        {500, 0, 500, false, "500 ft"}, {500, 0, 501, true, "501 ft"},  {100, 2000, 1000, false, "2,000 ft"},
        {100, 2000, 2001, true, "2,001 ft"}, {999999, 0, 1000000, true, "1,000,000 ft"},
    };
    // There is no fakeResults in this test; the feet and the record flag reach the recap from the
    // real HUD.
    auto& gui = *g.gui;
    for (const auto& c : cases) {
        g.userdata["bestRun"] = c.best;
        gui.buildModule();
        gui.run = {};  // the distance alone, without the run's level-ups
        gui.setVariables(1e6, 1, 1);
        // Must come after the HUD is built and before the distance is set, to show that the
        // comparison uses the best as it stands then and not a copy from the start of the run.
        if (c.raisedDuringRun) g.userdata["bestRun"] = c.raisedDuringRun;
        // A float holds whole numbers exactly up to 16777216, so 1000000 is still distinct from
        // the best of 999999.
        gui.setDistance(static_cast<float>(c.feet));
        g.screens.get<Recap>()->killModule();
        g.screens.get<Recap>()->buildModule();
        h.runMs(1700);
        EXPECT_EQ(h.find(kMain + "results.record")->visible, c.record) << c.best << " " << c.feet;
        EXPECT_EQ(textOf(h, kMain + "besttime.txt_best"), c.shownBest) << c.best << " " << c.feet;
        EXPECT_EQ(amountOf(textOf(h, kMain + "results.txt_distance")), c.feet);
        EXPECT_EQ(saved()["bestRun"], std::max({c.best, c.raisedDuringRun, c.feet})) << c.best << " " << c.feet;
    }
}

TEST_F(Recap_, SavesOnEveryBuildAndIgnoresASecondBuild) {
    fakeResults(g, {10, 0, 0, 0}, false);
    g.userdata["cash"] = 4242;
    g.screens.get<Recap>()->buildModule();
    EXPECT_EQ(saved()["cash"], 4242);
    auto root = g.screens.get<Recap>()->root();
    // Changed only in memory: the file keeps 4242 through the ignored build and takes 5151 only
    // with the real one after killModule.
    g.userdata["cash"] = 5151;
    g.screens.get<Recap>()->buildModule();  // already built: nothing
    EXPECT_EQ(g.screens.get<Recap>()->root(), root);
    EXPECT_EQ(saved()["cash"], 4242);
    g.screens.get<Recap>()->killModule();
    g.screens.get<Recap>()->buildModule();
    EXPECT_EQ(saved()["cash"], 5151);
}

TEST_F(Recap_, TouchesWaitForTheEntrance) {
    std::vector<std::string> shop;
    test::standIn(g, "shop", [&shop](const std::string& from) { shop.push_back(from); });
    fakeResults(g, {10, 0, 0, 0}, false);
    g.screens.get<Recap>()->buildModule();
    h.runMs(1550);
    // A true result only says that the tap could be made. The entrance still blocks the button at
    // this point, so the tap has no effect.
    EXPECT_TRUE(h.tapAt(menus_test::kGearUp));
    // Longer than the 800 ms an accepted touch takes to open the shop, so an empty list proves the
    // touch was dropped and not merely delayed.
    h.runMs(1000);
    EXPECT_TRUE(shop.empty());
    EXPECT_TRUE(g.screens.get<Recap>()->isBuilt());
    EXPECT_TRUE(h.tapAt(menus_test::kGearUp));
    EXPECT_TRUE(g.screens.get<Recap>()->inputLocked());
    h.runMs(650);
    EXPECT_FALSE(g.screens.get<Recap>()->isBuilt());  // removed at 600 ms
    EXPECT_TRUE(shop.empty());
    h.runMs(200);
    ASSERT_EQ(shop.size(), 1u);  // opened at 800 ms
    EXPECT_EQ(shop[0], "recap");
}

TEST_F(Recap_, CasinoMarksTheRecapAsItsBase) {
    std::vector<std::string> casino;
    test::standIn(g, "casino", [&casino](const std::string& from) { casino.push_back(from); });
    fakeResults(g, {10, 0, 0, 0}, false);
    // A leftover value, so that the empty string after the build shows a real clearing.
    g.menuBase = "title";
    g.screens.get<Recap>()->buildModule();
    EXPECT_EQ(g.menuBase, "");  // cleared by every build
    h.runMs(1650);
    EXPECT_TRUE(h.tapAt(menus_test::kCasino));
    EXPECT_EQ(g.menuBase, "recap");
    h.runMs(850);
    EXPECT_EQ(casino.size(), 1u);
}

TEST_F(Recap_, PlayAgainResetsTheWorldAndRaisesTheBillboard) {
    std::vector<std::string> resets;
    g.links.resetGame = [&resets](const std::string& mode) { resets.push_back(mode); };
    fakeResults(g, {10, 0, 0, 0}, false);
    g.screens.get<Recap>()->buildModule();
    h.runMs(1650);
    // Taken while the button can still be found; the second tap needs the same spot after the
    // billboard has covered it.
    const auto play = h.centreOf(menus_test::kPlay);  // the card covers its name path later
    ASSERT_TRUE(play);
    h.tap(play->first, play->second);
    ASSERT_EQ(resets.size(), 1u);
    EXPECT_EQ(resets[0], "");
    EXPECT_FALSE(g.screens.get<Billboard>()->isBuilt());
    h.runMs(120);
    EXPECT_TRUE(g.screens.get<Billboard>()->isBuilt());
    EXPECT_TRUE(g.screens.get<Recap>()->isBuilt());  // stays under the card until the rebuild removes it
    EXPECT_TRUE(g.screens.get<Recap>()->inputLocked());
    // The recap is still built under the card but locked, so this tap must not start another
    // reset.
    h.tap(play->first, play->second);
    EXPECT_EQ(resets.size(), 1u);
}

TEST_F(Recap_, HomeResetsTheWorldForTheTitle) {
    std::vector<std::string> resets;
    // This replacement only records the mode. The world is not rebuilt, so the test has to call
    // hideMenu itself further down.
    g.links.resetGame = [&resets](const std::string& mode) { resets.push_back(mode); };
    fakeResults(g, {10, 0, 0, 0}, false);
    g.screens.get<Recap>()->buildModule();
    h.runMs(1650);
    EXPECT_TRUE(h.tapAt(menus_test::kHome));
    ASSERT_EQ(resets.size(), 1u);
    EXPECT_EQ(resets[0], "title");
    g.screens.get<Recap>()->hideMenu();  // what the rebuild does 300 ms later
    h.runMs(900);
    EXPECT_FALSE(g.screens.get<Recap>()->isBuilt());
    EXPECT_FALSE(g.screens.get<Billboard>()->isBuilt());
}

TEST_F(Recap_, NewBestIsHandedOverOncePerRunWhenConnected) {
    auto& sent = test::leaderboard(g).sent;
    // Brings the recap straight back, as when a player looks into the shop between two runs.
    test::standIn(g, "shop", [this](const std::string&) { g.screens.get<Recap>()->buildModule(); });  // the shop returns at once
    g.fbUserData = {{"id", "42"}};
    g.userdata["bestRun"] = 3000;
    fakeResults(g, {3000, 0, 0, 0}, true);
    g.screens.get<Recap>()->buildModule();
    h.runMs(1550);
    EXPECT_TRUE(sent.empty());
    h.runMs(100);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], 3000);
    EXPECT_TRUE(h.tapAt(menus_test::kGearUp));
    // The shop opens 800 ms after the touch and rebuilds the recap; the rest runs that second
    // recap past its entrance, where a repeated hand-over would show.
    h.runMs(900 + 1700);
    EXPECT_TRUE(g.screens.get<Recap>()->isBuilt());
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(Recap_, NoHandOverWithoutConnectionOrRecord) {
    struct Case {
        nlohmann::ordered_json profile;
        bool record;
        // An id that is empty, null or absent counts as not connected, while the number 42 is as
        // good as the text "42". A connected player without a new record sends nothing either.
        bool sent;
    } cases[] = {
        {nlohmann::ordered_json::object(), true, false},
        {{{"id", ""}}, true, false},  // a damaged profile names nobody
        {{{"id", nullptr}}, true, false},
        {{{"first_name", "Zev"}}, true, false},
        {{{"id", "42"}}, false, false},
        {{{"id", 42}}, true, true},
        {{{"id", "42"}}, true, true},
    };
    auto& sent = test::leaderboard(g).sent;
    for (const auto& c : cases) {
        sent.clear();
        // The flag outlives the recap. Left set by the numeric id, it would hold back the
        // hand-over expected in the last case.
        g.didSendScore = false;
        g.fbUserData = c.profile;
        fakeResults(g, {3000, 0, 0, 0}, c.record);
        g.screens.get<Recap>()->killModule();
        g.screens.get<Recap>()->buildModule();
        h.runMs(1700);
        EXPECT_EQ(sent.size(), c.sent ? 1u : 0u) << c.profile.dump();
        EXPECT_EQ(g.didSendScore, c.sent) << c.profile.dump();
    }
}

TEST_F(Recap_, RatingPromptOpensOnceAfterTheTenthRun) {
    auto& pages = test::tutorials(g).pages;
    g.userdata["tracking"]["totalRuns"] = 10;
    fakeResults(g, {10, 0, 0, 0}, false);
    g.screens.get<Recap>()->buildModule();
    // The prompt waits for the entrance like the touches do: not yet at 1550 ms, open by 1650 ms.
    h.runMs(1550);
    EXPECT_TRUE(pages.empty());
    h.runMs(100);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0], "do-you-like");
    EXPECT_TRUE(g.viewResultsPopup);
    // The run count is still 10 here, so only viewResultsPopup keeps the rebuilt recap from asking
    // again.
    g.screens.get<Recap>()->killModule();
    g.screens.get<Recap>()->buildModule();  // back from another screen
    h.runMs(1700);
    EXPECT_EQ(pages.size(), 1u);
}

TEST_F(Recap_, RatingPromptByRunCount) {
    struct Case {
        int64_t runs;
        bool rated;
        bool asks;
    } cases[] = {
        {1, false, false},  {9, false, false},  {10, false, true}, {11, false, false}, {20, false, true},
        {30, false, false},  // every third run is left alone
        {40, false, true},  {10, true, false},  {0, false, false},
    };
    auto& pages = test::tutorials(g).pages;
    fakeResults(g, {10, 0, 0, 0}, false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.runs);
        pages.clear();
        // Cleared for each case, or the first prompt would silence the ones after it.
        g.viewResultsPopup = false;
        g.userdata["tracking"]["totalRuns"] = c.runs;
        g.userdata["ratedApp"] = c.rated;
        g.screens.get<Recap>()->killModule();
        g.screens.get<Recap>()->buildModule();
        h.runMs(1700);
        EXPECT_EQ(pages, c.asks ? std::vector<std::string>{"do-you-like"} : std::vector<std::string>{});
    }
}

TEST_F(Recap_, MultiplierButtonAndCounterFollowTheRunningMultiplier) {
    fakeResults(g, {10, 0, 0, 0}, false);
    // Holds the moment the multiplier ends, in epoch seconds, not a remaining time; 300 s ahead
    // means it is still running.
    g.userdata["rollCountdown"] = g.platform.clock().epochSeconds() + 300;
    g.userdata["curMulti"] = 4.6;
    g.screens.get<Recap>()->buildModule();
    EXPECT_EQ(textOf(h, kMain + "roll.txt_value"), "4.6 x");
    EXPECT_TRUE(g.screens.get<Recap>()->getCounter()->visible);
    EXPECT_EQ(std::static_pointer_cast<plat::Image>(h.find(kMain + "roll.bg"))->path, "images/results/btn-roll.png");
    g.screens.get<Recap>()->killModule();
    EXPECT_EQ(g.screens.get<Recap>()->getCounter(), nullptr);
    // curMulti stays at 4.6, so the countdown alone decides between the multiplier label and the
    // plain one, the counter's visibility and the button's picture.
    g.userdata["rollCountdown"] = 0;
    g.screens.get<Recap>()->buildModule();
    EXPECT_EQ(textOf(h, kMain + "roll.txt_value"), "MAKE IT RAIN!");
    EXPECT_FALSE(g.screens.get<Recap>()->getCounter()->visible);
    EXPECT_EQ(std::static_pointer_cast<plat::Image>(h.find(kMain + "roll.bg"))->path, "images/results/btn-mid.png");
}

TEST_F(Recap_, MenuMusicIsNotRestartedWhenAlreadyPlaying) {
    auto& audio = dynamic_cast<plat::NullAudioDevice&>(h.platform().audio());
    // Counts the starts of the menu loop in the device's log so far. The count only grows, so the
    // test compares differences.
    auto plays = [&audio] {
        int n = 0;
        for (const auto& e : audio.log()) n += e.event == "music_play" && e.name == "Potna Krewz Loop";
        return n;
    };
    fakeResults(g, {10, 0, 0, 0}, false);
    // Another track has to be playing first, otherwise the menu loop from the title could still be
    // on and the first build would have nothing to start.
    g.mixer->stopMusic();
    g.mixer->loadMusic("Slashin Krewz Loop");
    g.mixer->playMusic();
    const int before = plays();
    g.screens.get<Recap>()->buildModule();
    EXPECT_EQ(g.mixer->checkTrack(), "Potna Krewz Loop");
    EXPECT_EQ(plays(), before + 1);
    g.screens.get<Recap>()->killModule();
    g.screens.get<Recap>()->buildModule();
    EXPECT_EQ(plays(), before + 1);
}
