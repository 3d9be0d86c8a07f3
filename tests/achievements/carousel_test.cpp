#include "platform/display/text.h"
#include "src/menus/achievements/badges_screen.h"
#include "src/menus/achievements/unlock_carousel.h"
#include "src/menus/shop/shop_data.h"
#include "tests/achievements/achievements_fixture.h"
#include "tests/support/stand_in.h"

using namespace achtest;

namespace {

constexpr const char* kRoot = "layer_menus.carousel";

// Keeps a copy of each posted subject, so a test can count the posts and read them after the
// carousel has moved on.
struct RecordingShare : ShareCalls {
    std::vector<ShareSubject> posts;
    void ensureBadgeShareLogin(const ShareSubject& subject) override { posts.push_back(subject); }
};

} // namespace

class CarouselTest : public AchievementsTest {
protected:
    void SetUp() override {
        AchievementsTest::SetUp();
        g().screens.killModule("loader");  // still up at 2.6 s; it would take the taps
    }
    // The run's unlocks, in the order given: achievement ids or "shoe:<skater>".
    void unlock(const std::vector<std::string>& what) {
        for (const auto& w : what) {
            // rfind from position 0 can match only at the very start, so this is a prefix test;
            // substr(5) then drops "shoe:" and leaves "skater02".
            if (w.rfind("shoe:", 0) == 0) {
                const std::string skater = w.substr(5);
                // One short of the limit, so the single checkShoes call below is the one that
                // unlocks.
                ud()["shoes"][skater] = Achievements::kShoesToUnlock - 1;
                const std::string crew = skater == "skater02" ? "ostro" : skater == "skater07" ? "tovan" : "nobody";
                ach().checkShoes({"red", skater, crew});
            } else {
                const Json* r = ach().getAchievementById(w);
                ASSERT_TRUE(r) << w;
                // The counter stands one below the limit and the count of one reaches it. Lower
                // levels of the same kind must come earlier in the list: asking for rail-gold-2
                // alone would earn rail-gold-1 too and break the size check below.
                ud()["stats"][r->value("type", "")] = r->value("limit", 0) - 1;
                ach().setAchievement(r->value("type", ""), 1);
            }
        }
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_EQ(ids(ach().runUnlocks()).size(), what.size());
    }
    void openCarousel() {
        recap = &test::standIn(g(), "recap");
        ach().buildModule();
        h.runMs(1000);
    }
    UnlockCarousel& carousel() { return ach().carousel(); }
    std::string line1() const {
        auto t = std::dynamic_pointer_cast<plat::Text>(h.find(std::string(kRoot) + ".main.txt_detail1.txt_line1"));
        return t ? t->text() : "<none>";
    }
    // The pointer is empty when the node is absent; the pose and s1 checks rely on that, while
    // reads through it need the node to exist.
    plat::NodePtr at(const std::string& part) const { return h.find(std::string(kRoot) + "." + part); }
    void press(const std::string& part) {
        ASSERT_TRUE(h.tapAt(std::string(kRoot) + "." + part)) << part;
        h.runMs(1300);  // the next entry has popped in
    }
    test::StandInScreen* recap = nullptr;
};

TEST_F(CarouselTest, ShowsTheUnlocksInTheOrderTheyHappenedOverTheScreenBeneath) {
    unlock({"rail-gold-1", "shoe:skater02", "bird-gold-1"});
    openCarousel();
    auto* badges = g().screens.get<BadgesScreen>();
    ASSERT_TRUE(badges && badges->isBuilt());
    EXPECT_EQ(badges->origin(), "endofrun");
    EXPECT_TRUE(test::tutorials(g()).pages.empty()) << "no first-visit card beneath the carousel";

    struct Step {
        const char* heading;
        bool pose;
        const char* subject;
    } steps[] = {{"ACHIEVEMENT", false, "rail-gold-1"}, {"OSTRO", true, "skater02"}, {"ACHIEVEMENT", false, "bird-gold-1"}};
    // The index counts from 1, so step 0 expects 1. The third press on next finds no further entry
    // and closes the carousel.
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        const auto& s = steps[i];
        EXPECT_EQ(carousel().carouselIndex(), i + 1);
        EXPECT_EQ(line1(), s.heading);
        EXPECT_EQ(static_cast<bool>(at("main.badge.pose")), s.pose);
        EXPECT_EQ(static_cast<bool>(at("main.badge.s1")), !s.pose) << "a badge shows with its sparkles";
        EXPECT_FLOAT_EQ(at("main.badge")->xScale, s.pose ? 1.0f : 0.75f);
        EXPECT_FLOAT_EQ(at("main.txt_detail1")->x, s.pose ? 120.0f : 40.0f) << "a name stands further right";
        EXPECT_EQ(carousel().shareSubject().value("id", ""), s.subject);
        EXPECT_FLOAT_EQ(at("prev")->alpha, i == 0 ? 0.2f : 1.0f);
        EXPECT_FLOAT_EQ(at("main")->y, 0);
        press("next");
    }
    EXPECT_TRUE(carousel().closed());
    EXPECT_EQ(carousel().shareSubject().value("shareTitle", "<none>"), "<none>") << "a badge shares its own record";
}

TEST_F(CarouselTest, ACharacterSharesItsCatalogueTexts) {
    auto* shop = dynamic_cast<ShopData*>(g().shop.get());
    ASSERT_TRUE(shop);
    ShopItem ostro;
    // The item's id equals the skater's id in the unlock, which is what ties the texts to the
    // entry.
    ostro.id = "skater02";
    ostro.type = "skater";
    ostro.shareTitle = "I just unlocked Ostro!";
    ostro.shareDescription = "He rolls.";
    shop->setItems({ostro});
    unlock({"shoe:skater02"});
    openCarousel();
    const Json& subject = carousel().shareSubject();
    EXPECT_EQ(subject.value("id", ""), "skater02");
    EXPECT_EQ(subject.value("shareTitle", ""), "I just unlocked Ostro!");
    EXPECT_EQ(subject.value("shareDescription", ""), "He rolls.");
}

TEST_F(CarouselTest, PrevIsDeadOnTheFirstEntryAndStepsBackAfterIt) {
    unlock({"rail-gold-1", "bird-gold-1"});
    openCarousel();
    press("prev");
    EXPECT_EQ(carousel().carouselIndex(), 1u);
    EXPECT_FLOAT_EQ(at("main")->alpha, 1) << "the entry stayed";
    press("next");
    EXPECT_EQ(carousel().carouselIndex(), 2u);
    press("prev");
    EXPECT_EQ(carousel().carouselIndex(), 1u);
    EXPECT_EQ(carousel().shareSubject().value("id", ""), "rail-gold-1");
}

TEST_F(CarouselTest, EveryWayOutClosesItAndHandsOverTheScreenBeneath) {
    g().hideShare = false;
    struct Case {
        const char* name;
        std::vector<std::string> unlocks;
        std::vector<std::string> presses;
        size_t shares;
    } cases[] = {
        {"one entry, close", {"rail-gold-1"}, {"close"}, 0},
        {"one entry, share moves on", {"rail-gold-1"}, {"main.share"}, 1},
        {"three entries, close on the first", {"rail-gold-1", "rail-gold-2", "bird-gold-1"}, {"close"}, 0},
        {"three entries, next to the end", {"rail-gold-1", "rail-gold-2", "bird-gold-1"}, {"next", "next", "next"}, 0},
    };
    // Installed once for all cases, hence the clearing of posts at the top of the loop.
    auto& share = test::installOnce<RecordingShare>(g().share);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        share.posts.clear();
        // A badge still listed as earned would not unlock again, and unlocks left from the
        // previous case would upset the count in unlock().
        ud()["badges"] = Json::array();
        ach().clearDisplay();
        unlock(c.unlocks);
        openCarousel();
        EXPECT_EQ(at("next")->visible, c.unlocks.size() > 1) << "one entry has no arrows";
        // The dimmer takes the touch meant for the screen beneath.
        ASSERT_TRUE(h.tapAt("layer_menus.grp_main.main.back"));
        h.runMs(600);
        EXPECT_TRUE(recap->origins.empty());
        for (const auto& p : c.presses) press(p);
        EXPECT_TRUE(carousel().closed());
        EXPECT_EQ(share.posts.size(), c.shares);
        if (c.shares) {
            EXPECT_EQ(share.posts[0].id, "rail-gold-1");
            EXPECT_EQ(share.posts[0].description, ShareCalls::kBadgeLine);
        }
        EXPECT_FALSE(at("black")->visible);
        EXPECT_GT(at("close")->x, 512) << "close slid out";
        EXPECT_TRUE(g().screens.isBuilt("badges"));
        // The same tap that did nothing under the open carousel now reaches the button, and the
        // recap notes "badges" as its origin.
        ASSERT_TRUE(h.tapAt("layer_menus.grp_main.main.back"));
        h.runMs(600);
        EXPECT_EQ(recap->origins, std::vector<std::string>{"badges"});
        ach().killModule();
    }
}

TEST_F(CarouselTest, TouchesWhileAnEntryAnimatesAreIgnored) {
    unlock({"rail-gold-1", "rail-gold-2", "bird-gold-1"});
    ach().buildModule();
    // One step only, so the first entry is still coming in when close is tapped.
    h.step();
    ASSERT_TRUE(h.tapAt(std::string(kRoot) + ".close"));
    h.runMs(1000);
    EXPECT_EQ(carousel().carouselIndex(), 1u);
    // Two quick taps on next move one entry on.
    ASSERT_TRUE(h.tapAt(std::string(kRoot) + ".next"));
    // This tap lands while the first one's move is running; were it counted, the index would reach
    // 3.
    ASSERT_TRUE(h.tapAt(std::string(kRoot) + ".next"));
    h.runMs(1000);
    EXPECT_EQ(carousel().carouselIndex(), 2u);
}

TEST_F(CarouselTest, TheTopSkaterAsksForTheSweepstakesHalfASecondLater) {
    unlock({"rail-gold-1", "shoe:skater07"});
    auto& sweeps = test::standIn(g(), "sweepstakes");
    openCarousel();
    // Tapped directly because press() would run 1300 ms. The entry shows at 550 ms and asks 500 ms
    // later, at 1050 ms: nothing yet after 1000 ms, one request after 1100 ms.
    ASSERT_TRUE(h.tapAt(std::string(kRoot) + ".next"));
    h.runMs(1000);  // shown 550 ms after the tap
    EXPECT_TRUE(sweeps.origins.empty());
    h.runMs(100);
    ASSERT_EQ(sweeps.origins.size(), 1u);
    EXPECT_EQ(line1(), "TOVAN");
}

TEST_F(CarouselTest, ShareStaysHiddenAndStillBehindItsSwitch) {
    unlock({"rail-gold-1"});
    openCarousel();
    EXPECT_FALSE(at("main.share")->visible);
    h.runMs(500);
    EXPECT_FLOAT_EQ(at("main.share")->xScale, 1) << "a hidden button does not pulse";
}

TEST_F(CarouselTest, TheWorldsRebuildTakesItOffAndOddEntriesDoNotStopIt) {
    // An unknown skater and a record stripped of its fields still show something.
    Json bare = Json{{"id", "x"}};
    ud()["shoes"]["skater99"] = 49;
    ach().checkShoes({"red", "skater99", ""});
    // The list is handed to the carousel directly, since a record with nothing but an id could not
    // be earned by counting. The second entry is skater99, whose crew name is empty.
    carousel().buildModule({Unlock{bare, {}}, ach().runUnlocks()[0]});
    h.runMs(1000);
    EXPECT_TRUE(at("main.badge"));
    press("next");
    EXPECT_TRUE(at("main.badge"));
    EXPECT_EQ(line1(), "");
    // Killing the achievements module must take the carousel down with it and leave no live work
    // behind.
    ach().killModule();
    EXPECT_FALSE(carousel().isBuilt());
    EXPECT_EQ(carousel().liveWork(), 0u);
}

TEST_F(CarouselTest, NoUnlocksShowsOnlyTheScreenBeneath) {
    // An empty list still builds the badges screen but no carousel over it.
    carousel().buildModule({});
    h.runMs(1000);
    EXPECT_FALSE(carousel().isBuilt());
    EXPECT_TRUE(g().screens.isBuilt("badges"));
}
