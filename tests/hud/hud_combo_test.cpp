/*
 * Feeds combos to the HUD and checks the sign, its counters, the payout and the length picture.
 * updateCombo takes the whole list of events so far and tallyCombo pays for the finished one. The
 * sign is parked at y -704 and shown at -404, and it moves over time, so the tests run the clock
 * before they read a place.
 */
#include "tests/hud/hud_fixture.h"

using hudtest::HudTest;
using Words = std::vector<std::string>;

namespace {

class ComboTest : public HudTest {
protected:
    // Passes the list on as it grows, one event longer each time, then gives the animations 250 ms
    // to finish.
    void play(const Words& list) {
        Words so_far;
        for (const auto& w : list) {
            so_far.push_back(w);
            gui->updateCombo(so_far);
        }
        runMs(250);
    }
    float xOf(const char* kind) { return find(std::string("combo.") + kind)->x; }
    float alphaOf(const char* kind) { return find(std::string("combo.") + kind)->alpha; }
    std::string counterOf(const char* kind) { return textOf(std::string("combo.") + kind + ".txt_counter"); }
    float signY() { return find("combo")->y; }
};

} // namespace

TEST_F(ComboTest, OneEventShowsNothingAndPaysNothing) {
    play({"trick"});
    EXPECT_FLOAT_EQ(signY(), -704);
    gui->tallyCombo({"trick"});
    runMs(200);
    EXPECT_EQ(gui->runCash(), 0);
    EXPECT_EQ(gui->tricksPaid(), 0);
}

TEST_F(ComboTest, KindsAreListedNewestFirst) {
    struct Case {
        Words list;
        std::vector<const char*> order;
        // Kinds are ordered by their latest event, and counters[i] belongs to order[i]. In bird,
        // rail, bird the last event puts bird first with x2, and rail follows with x1.
        std::vector<std::string> counters;
    } cases[] = {
        {{"rail", "trick", "bird"}, {"bird", "trick", "rail"}, {"x1", "x1", "x1"}},
        {{"rail", "rail", "trick"}, {"trick", "rail"}, {"x1", "x2"}},
        {{"bird", "rail", "bird"}, {"bird", "rail"}, {"x2", "x1"}},
    };
    for (const auto& c : cases) {
        rebuild();
        play(c.list);
        EXPECT_FLOAT_EQ(signY(), -404);
        const float n = static_cast<float>(c.order.size());
        for (size_t i = 0; i < c.order.size(); ++i) {
            // The row is centred with 86 between neighbours: three kinds stand at -89, -3 and 83,
            // two at -46 and 40.
            EXPECT_FLOAT_EQ(xOf(c.order[i]), -(n * 86) / 2 + 40 + static_cast<float>(i) * 86) << c.order[i];
            EXPECT_FLOAT_EQ(alphaOf(c.order[i]), 1);
            EXPECT_EQ(counterOf(c.order[i]), c.counters[i]);
        }
        for (const char* kind : {"rail", "trick", "bird"})
            if (std::find(c.order.begin(), c.order.end(), std::string_view(kind)) == c.order.end()) {
                EXPECT_FLOAT_EQ(alphaOf(kind), 0) << kind;
                EXPECT_EQ(counterOf(kind), "x0");
            }
    }
}

TEST_F(ComboTest, TheTallyShowsThePlainPayoutAndTheMultipliedOneIsCredited) {
    userdata()["curMulti"] = 3.4;
    rebuild();
    const Words list = {"rail", "trick", "bird"};
    play(list);
    gui->tallyCombo(list);
    // The plain payout is 25, and 25 * 3.4 = 85.
    EXPECT_EQ(gui->runCash(), 85) << "credited at once";
    EXPECT_EQ(textOf("combo.tally.txt_cash"), "25");
    EXPECT_EQ(gui->tricksPaid(), 1);
    // Times from here on add up from the payout: 50, 250, 1350 and 1800 ms. The sign is due to be
    // parked at 1500 + 200 = 1700 ms, between the last two.
    runMs(50);
    EXPECT_LT(find("combo.tally")->alpha, 0.01f) << "the tally waits 100 ms";
    runMs(200);
    EXPECT_FLOAT_EQ(find("combo.tally")->alpha, 1);
    EXPECT_FLOAT_EQ(alphaOf("rail"), 0);
    runMs(1100);
    EXPECT_FLOAT_EQ(signY(), -404) << "still up at 1.35 s";
    runMs(450);
    EXPECT_FLOAT_EQ(signY(), -704) << "parked 1.5 s after the payout, 200 ms to leave";
    // The 1 and the 85 are the same figures as tricksPaid() and runCash().
    EXPECT_EQ(gui->getResulsData(), (std::vector<int64_t>{0, 1, 85, 0}));
}

TEST_F(ComboTest, PayoutsAreExactInTenths) {
    userdata()["curMulti"] = 1.4;
    rebuild();
    const Words list = {"rail", "trick", "trick", "trick", "trick"};  // 45
    play(list);
    gui->tallyCombo(list);
    EXPECT_EQ(textOf("combo.tally.txt_cash"), "45");
    // In doubles 45 * 1.4 comes out just below 63 and would be cut to 62. Counted in tenths it is
    // 45 * 14 / 10 = 63.
    EXPECT_EQ(gui->runCash(), 63);
    EXPECT_EQ(userdata()["cash"], 63);
}

TEST_F(ComboTest, ANewComboDuringTheTallyCancelsThePendingHide) {
    const Words first = {"rail", "rail"};
    play(first);
    gui->tallyCombo(first);
    runMs(1000);
    play({"bird", "bird"});  // the second event resets the sign
    // 2250 ms after the payout, well past the 1.7 s at which the first hide would have parked the
    // sign.
    runMs(1000);
    EXPECT_FLOAT_EQ(signY(), -404) << "the first tally's hide must not take the new combo away";
    EXPECT_FLOAT_EQ(find("combo.tally")->alpha, 0);
    EXPECT_FLOAT_EQ(alphaOf("bird"), 1);
}

TEST_F(ComboTest, AHitEmptiesTheComboHidesTheSignAndPaysNothing) {
    play({"rail", "trick", "rail"});
    // An empty list stands for a lost combo, so tallyCombo is not needed to take the sign down.
    gui->updateCombo({});
    runMs(300);
    EXPECT_FLOAT_EQ(signY(), -704);
    EXPECT_EQ(gui->runCash(), 0);
}

TEST_F(ComboTest, TheLengthPictureShowsUpTo30Events) {
    Words list;
    for (int i = 0; i < 30; ++i) list.push_back(i % 2 ? "rail" : "bird");
    play(list);
    auto pic = find("counter.count30");
    ASSERT_TRUE(pic);
    EXPECT_TRUE(pic->visible);
    EXPECT_NEAR(pic->xScale, 1, 1e-3);
    EXPECT_FALSE(find("counter.count29")->visible);
    // There is no picture for 31 events, so all thirty must be hidden instead of the last one
    // staying up.
    list.push_back("rail");
    gui->updateCombo(list);
    for (int i = 1; i <= 30; ++i) EXPECT_FALSE(find("counter.count" + std::to_string(i))->visible) << i;
    // Paying shrinks the last picture away.
    gui->tallyCombo(list);
    runMs(400);
    EXPECT_LT(pic->xScale, 0.01f);
}

TEST_F(ComboTest, TheSlidesCanBuildASignOfTheirOwn) {
    auto host = std::make_shared<plat::Group>();
    auto sign = gui->buildComboDisplay(host);
    ASSERT_TRUE(sign);
    // The new sign is stored in the host's field "combo" as well as returned, and it starts out
    // parked.
    EXPECT_EQ(host->field("combo"), sign);
    EXPECT_FLOAT_EQ(sign->y, -704);
    EXPECT_TRUE(sign->findPath("trick.img"));
    EXPECT_TRUE(sign->findPath("tally.txt_cash"));
}
