/*
 * Shows shoe and achievement banners on a HUD run in simulated time and reads back the texts,
 * places and scales under "badges". One group serves both kinds: it slides from its parked place
 * at y 684 to 384 and is parked again after 3.2 s. A banner asked for meanwhile has to wait, so
 * the tests must let enough time pass before they expect the next one.
 */
#include "tests/support/stand_in.h"
#include "tests/hud/hud_fixture.h"

using hudtest::HudTest;

namespace {

// The limit becomes the banner's first line, with commas, and the reward its second, in capitals.
nlohmann::ordered_json record(int64_t limit, const std::string& reward) {
    return {{"id", "ach"}, {"limit", limit}, {"rewardLine", reward}};
}

} // namespace

TEST_F(HudTest, ShoeBannersCountDownToTheUnlock) {
    struct Case {
        std::string skater, name;
        int have;
        const char* first;
        const char* second;
        float x;
    } cases[] = {
        {"skater02", "ostro", 1, "49 TO GO!", "Ostro", 30},
        {"skater05", "zk", 49, "1 TO GO!", "Zk", 30},
        {"skater07", "tovan", 50, "UNLOCKED!", "ZEV TOVAN", 80},
        {"skater03", "pelko", 57, "UNLOCKED!", "Pelko", 30},
    };
    for (const auto& c : cases) {
        rebuild();
        // The count must be set before the call: the banner reads it and does not add to it. With
        // 50 needed, 1 leaves 49 to go, and both 50 and 57 read as unlocked.
        userdata()["shoes"][c.skater] = c.have;
        gui->showShoes({"red", c.skater, c.name});
        EXPECT_EQ(textOf("badges.txt1"), c.first);
        EXPECT_EQ(textOf("badges.txt1b"), c.first);
        EXPECT_EQ(textOf("badges.txt2"), c.second);
        EXPECT_FLOAT_EQ(find("badges")->x, c.x);
        EXPECT_TRUE(find("badges.badge.skater"));
        runMs(250);
        EXPECT_FLOAT_EQ(find("badges")->y, 384);
        runMs(3000);
        EXPECT_FLOAT_EQ(find("badges")->y, 684) << "parked again after 3.2 s";
    }
}

TEST_F(HudTest, AnAchievementBannerShowsItsLimitAndReward) {
    // The badge maker is replaced by one that returns an empty group, since the checks need only a
    // node and its scale.
    test::achievements(h->game()).badge = [](const nlohmann::ordered_json&) { return std::make_shared<plat::Group>(); };
    gui->showAchievement(record(10000, "Earned 500 diamonds"));
    EXPECT_EQ(textOf("badges.txt1"), "10,000");
    EXPECT_EQ(textOf("badges.txt2"), "EARNED 500 DIAMONDS");
    EXPECT_FLOAT_EQ(text("badges.txt1")->xScale, 0.7f);
    EXPECT_FLOAT_EQ(text("badges.txt2")->xScale, 1.4f);
    ASSERT_TRUE(find("badges.badge"));
    EXPECT_FLOAT_EQ(find("badges.badge")->xScale, 0.25f);
    // A damaged record shows zeros and blanks, never stops the run.
    runMs(3500);
    // The 3.5 s before this let the first banner park; otherwise this one would wait and the old
    // texts would still show. An array has neither limit nor rewardLine.
    gui->showAchievement(nlohmann::ordered_json::array());
    EXPECT_EQ(textOf("badges.txt1"), "0");
    EXPECT_EQ(textOf("badges.txt2"), "");
}

TEST_F(HudTest, BannerLinesEndInsideTheBanner) {
    struct Case {
        int64_t limit;
        std::string reward;
        bool shrinks;
    } cases[] = {
        {50, "Earned 500 diamonds", false},
        {50, "Grind three birds and two trash cans in one single combo without landing", true},
    };
    auto bg = find("badges.bg");
    ASSERT_TRUE(bg);
    // The background's x is its middle, while a text's x is its left edge, so the text's end below
    // is x plus the full scaled width.
    const float right = bg->x + bg->width() / 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reward);
        rebuild();
        gui->showAchievement(record(c.limit, c.reward));
        for (const char* name : {"badges.txt1", "badges.txt2"}) {
            auto t = text(name);
            EXPECT_LE(t->x + t->width() * t->xScale, right) << name;
            EXPECT_FLOAT_EQ(t->xScale, t->yScale) << name;
        }
        // 0.7 and 1.4 are the scales of lines that fit; a smaller one means the line was shrunk.
        const bool shrunk = text("badges.txt1")->xScale < 0.7f || text("badges.txt2")->xScale < 1.4f;
        EXPECT_EQ(shrunk, c.shrinks);
        EXPECT_FLOAT_EQ(text("badges.txt2b")->xScale, text("badges.txt2")->xScale) << "the shadow keeps to its line";
    }
}

TEST_F(HudTest, BannersWaitForEachOtherAndNeverOverlap) {
    userdata()["shoes"]["skater07"] = 3;
    gui->showShoes({"gold", "skater07", "tovan"});
    runMs(100);
    gui->showAchievement(record(50, "first"));
    gui->showAchievement(record(60, "second"));
    EXPECT_EQ(textOf("badges.txt1"), "47 TO GO!");
    EXPECT_FLOAT_EQ(find("badges")->x, 80) << "a waiting banner does not move the one on show";
    // The shoe banner parks at 3.2 s; the first poll after that (at 4.1 s) shows the next.
    runMs(3050);
    // 3150 ms in, just short of the 3.2 s at which the shoe banner parks.
    EXPECT_EQ(textOf("badges.txt1"), "47 TO GO!");
    int shown = 0;
    std::string last = textOf("badges.txt2");
    for (int i = 0; i < 60 * 12; ++i) {
        // Read before the step, because the step that swaps the text may also start the slide.
        const float before = find("badges")->y;
        h->step();
        const auto now = textOf("badges.txt2");
        // Changes are noticed by the second line, so the three banners need different ones: ZEV
        // TOVAN, FIRST and SECOND.
        if (now != last) {
            ++shown;
            last = now;
            // A new banner only starts from the parked place.
            EXPECT_FLOAT_EQ(before, 684) << now;
        }
    }
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(last, "SECOND");
    EXPECT_FLOAT_EQ(find("badges")->x, 30);
}

TEST_F(HudTest, BannerRetriesAfterTheTeardownDoNothing) {
    gui->showShoes({"red", "skater02", "ostro"});
    // The second call has to wait behind the first, which leaves a retry pending when the HUD is
    // torn down. The 5 s below run past the time of that retry.
    gui->showShoes({"red", "skater02", "ostro"});
    gui->killModule();
    runMs(5000);
    EXPECT_EQ(gui->root(), nullptr);
    gui->showShoes({"red", "skater02", "ostro"});  // no HUD: nothing
    gui->showAchievement(record(1, "x"));
}

TEST_F(HudTest, TheSKeyShowsTheGoldShoeBannerWithoutCountingIt) {
    // auto makes a copy here, so the key press cannot change the value it is compared with.
    const auto before = userdata()["shoes"];
    h->key("s");
    EXPECT_EQ(textOf("badges.txt2"), "ZEV TOVAN");
    EXPECT_EQ(userdata()["shoes"], before);
}
