#include "platform/display/text.h"
#include "platform/widgets/scroll_view.h"
#include "src/menus/achievements/badges_screen.h"
#include "tests/achievements/achievements_fixture.h"
#include "tests/support/stand_in.h"

using namespace achtest;

namespace {

std::string textAt(const test::Harness& h, const std::string& path) {
    auto t = std::dynamic_pointer_cast<plat::Text>(h.find(path));
    return t ? t->text() : "<none>";
}

} // namespace

class BadgesScreenTest : public AchievementsTest {
protected:
    void openFrom(const std::string& origin) {
        test::tutorials(g());  // the first-visit card is recorded, not drawn over the grid
        g().screens.open("badges", origin);
        h.runMs(1800);
    }
    plat::GroupPtr cell(const std::string& id) const {
        auto view = std::dynamic_pointer_cast<plat::ScrollView>(h.find("layer_menus.grp_main.main.scroll"));
        auto grid = view ? view->content()->fieldAs<plat::Group>("grid") : nullptr;
        return grid ? grid->fieldAs<plat::Group>(id) : nullptr;
    }
};

TEST_F(BadgesScreenTest, CellsShowTheHighestLevelWithItsStarsOrAPadlock) {
    ud()["badges"] = Json::array({"rail-gold-1", "rail-gold-2", "bird-diamond-1", "unknown-id"});
    openFrom("title");
    struct Case {
        const char* id;
        int stars;
    } cases[] = {{"rail-gold", 2}, {"bird-diamond", 1}, {"bird-gold", 0}, {"cash-platinum", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto node = cell(c.id);
        ASSERT_TRUE(node);
        EXPECT_EQ(static_cast<bool>(node->field("lock")), c.stars == 0);
        EXPECT_EQ(static_cast<bool>(node->field("star" + std::to_string(c.stars))), c.stars > 0);
        EXPECT_FALSE(node->field("star" + std::to_string(c.stars + 1)));
    }
    auto badge = cell("rail-gold")->fieldAs<plat::Group>("badge");
    ASSERT_TRUE(badge);
    EXPECT_EQ(std::dynamic_pointer_cast<plat::Text>(badge->field("txt_limit"))->text(), "25") << "level 2's limit";
}

TEST_F(BadgesScreenTest, DamagedRecordsAndAMissingRowLeavePadlocksThatOpenNothing) {
    g().screens.killModule("loader");
    // The table has lost its bird gold rows.
    Json table = Json::array();
    for (const auto& r : g().achData)
        if (r.value("id", "").rfind("bird-gold-", 0) != 0) table.push_back(r);
    g().achData = table;
    const Json damaged[] = {Json("bird-gold-1"), Json{{"bird-gold-1", true}}, Json::array({1, nullptr, "bird-gold-1"})};
    for (const auto& badges : damaged) {
        SCOPED_TRACE(badges.dump());
        ud()["badges"] = badges;
        openFrom("title");
        auto node = cell("bird-gold");
        ASSERT_TRUE(node);
        EXPECT_TRUE(node->field("lock"));
        ASSERT_TRUE(h.tapAt("layer_menus.grp_main.main.scroll.content.grid.bird-gold"));
        h.runMs(700);
        EXPECT_FALSE(h.find("layer_menus.grp_main.detail.badge")) << "a cell without its row opens nothing";
        EXPECT_TRUE(cell("rail-gold")->field("lock"));
        g().screens.killModule("badges");
    }
}

TEST_F(BadgesScreenTest, DetailSaysUnlockedOrLocked) {
    ud()["badges"] = Json::array({"rail-gold-1", "rail-gold-2"});
    openFrom("title");
    auto& screen = *g().screens.get<BadgesScreen>();
    struct Case {
        const char* id;
        int stars;
        const char* line;
        bool sparkles;
    } cases[] = {{"rail-gold-2", 2, "UNLOCKED!", true}, {"bird-gold-1", 0, "LOCKED!", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        screen.openDetail(*ach().getAchievementById(c.id), c.stars);
        h.runMs(700);
        EXPECT_EQ(textAt(h, "layer_menus.grp_main.detail.heading.txt_detail2"), c.line);
        EXPECT_EQ(static_cast<bool>(h.find("layer_menus.grp_main.detail.badge.s1")), c.sparkles);
        EXPECT_FLOAT_EQ(h.find("layer_menus.grp_main.detail.badge")->xScale, 0.75f);
        EXPECT_FALSE(h.find("layer_menus.grp_main.detail.share")->visible) << "sharing is switched off";
        screen.closeDetail();
        h.runMs(400);
        EXPECT_FALSE(h.find("layer_menus.grp_main.detail.badge"));
    }
}

TEST_F(BadgesScreenTest, TouchesReachTheCellsAndBackOnceTheDetailIsClosed) {
    g().screens.killModule("loader");
    auto& title = test::standIn(g(), "title");
    ud()["badges"] = Json::array({"bird-gold-1"});
    openFrom("title");
    const std::string cellPath = "layer_menus.grp_main.main.scroll.content.grid.bird-gold";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(h.tapAt(cellPath));
        h.runMs(700);
        EXPECT_EQ(textAt(h, "layer_menus.grp_main.detail.heading.txt_detail2"), "UNLOCKED!");
        ASSERT_TRUE(h.tapAt("layer_menus.grp_main.detail.close"));
        h.runMs(400);
        EXPECT_FALSE(h.find("layer_menus.grp_main.detail.badge"));
    }
    ASSERT_TRUE(h.tapAt("layer_menus.grp_main.main.back"));
    h.runMs(500);
    EXPECT_EQ(title.origins, std::vector<std::string>{"badges"});
}

TEST_F(BadgesScreenTest, BackLeadsWhereItCameFromAndTheFirstVisitAsksForItsCard) {
    struct Case {
        const char* origin;
        const char* next;
        bool card;
    } cases[] = {{"title", "title", true}, {"recap", "recap", true}, {"endofrun", "recap", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.origin);
        auto& cards = test::tutorials(g()).pages;
        cards.clear();
        ud()["tutorials"]["achievements"] = false;
        openFrom(c.origin);
        EXPECT_EQ(cards, c.card ? std::vector<std::string>{"achievements"} : std::vector<std::string>{});
        g().screens.hideMenu("badges");
        h.runMs(500);
        EXPECT_FALSE(g().screens.isBuilt("badges"));
        EXPECT_TRUE(g().screens.isBuilt(c.next));
        g().screens.killModule(c.next);
    }
}
