/*
 * Drives the badges screen inside a booted game and reads the result from the display tree by
 * dotted paths. The tests write unlocked ids into the user data, open the screen, tap or call it,
 * and let the clock run on before they look, because the screen needs time to open and close its
 * parts. The first group covers the grid, the detail and the way back. The second follows a badge
 * picture to disk, using a share object that checks the file at the moment it is called.
 */
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/display/text.h"
#include "platform/storage/picture_file.h"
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
    // The origin decides where leaving the screen leads. The tutorials recorder has to be in place
    // before the screen opens, since the card is asked for on the way in.
    void openFrom(const std::string& origin) {
        test::tutorials(g());  // the first-visit card is recorded, not drawn over the grid
        g().screens.open("badges", origin);
        h.runMs(1800);
    }
    // Yields null when the scroll view, the grid or the cell is missing, so callers assert on it
    // before they read fields.
    plat::GroupPtr cell(const std::string& id) const {
        auto view = std::dynamic_pointer_cast<plat::ScrollView>(h.find("layer_menus.grp_main.main.scroll"));
        auto grid = view ? view->content()->fieldAs<plat::Group>("grid") : nullptr;
        return grid ? grid->fieldAs<plat::Group>(id) : nullptr;
    }
};

TEST_F(BadgesScreenTest, CellsShowTheHighestLevelWithItsStarsOrAPadlock) {
    // rail-gold holds levels 1 and 2 and must show the higher one. The last entry matches no badge
    // and must not disturb the other cells.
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
        // For a locked cell this looks up "star0", which must be absent, and the next line then
        // rules out "star1". For two stars it wants "star2" and no "star3".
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
    // rfind with start 0 can match only at the beginning, so this drops the ids that start with
    // "bird-gold-" and keeps all others.
    for (const auto& r : g().achData)
        if (r.value("id", "").rfind("bird-gold-", 0) != 0) table.push_back(r);
    g().achData = table;
    // A bare string, an object keyed by the id, and a list with a number and a null before a real
    // id. Even in the last shape bird-gold stays locked, as its rows have left the table.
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
        // Ends the round so that the next openFrom builds the screen anew from the next damaged
        // record.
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
        // The detail is opened directly, and the star count passed in decides between the two
        // headings: 2 gives "UNLOCKED!", 0 gives "LOCKED!".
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
    // The second round is the point: the cell can be tapped again only if the closed detail has
    // given the touches back to the grid.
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
        // Cleared in each round, otherwise a card seen in one case could silence the next.
        ud()["tutorials"]["achievements"] = false;
        openFrom(c.origin);
        EXPECT_EQ(cards, c.card ? std::vector<std::string>{"achievements"} : std::vector<std::string>{});
        g().screens.hideMenu("badges");
        h.runMs(500);
        EXPECT_FALSE(g().screens.isBuilt("badges"));
        EXPECT_TRUE(g().screens.isBuilt(c.next));
        // Two cases lead to "recap". Left built, it would let the last case pass without the
        // screen having opened anything.
        g().screens.killModule(c.next);
    }
}

namespace {

// Records each post with the size of the picture named by its id as it stood on
// disk at that moment (0 x 0: none).
struct PictureCheckingShare : ShareCalls {
    std::filesystem::path documents;
    struct Post {
        ShareSubject subject;
        int w = 0, h = 0;
    };
    std::vector<Post> posts;
    // The picture is loaded inside the call, so one written only after the flow had started would
    // be recorded as 0 x 0.
    void ensureBadgeShareLogin(const ShareSubject& subject) override {
        Post p{subject};
        if (auto pic = plat::loadPicture(documents / (subject.id + ".png"), {}, nullptr)) {
            p.w = pic->w;
            p.h = pic->h;
        }
        posts.push_back(p);
    }
};

std::vector<std::string> entries(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path().filename().string());
    // Directory order is unspecified; sorting makes two listings comparable.
    std::sort(out.begin(), out.end());
    return out;
}

// A game whose documents folder sits alone in a folder of the test's, so that a
// picture written beside it would show.
struct ShareGame {
    ShareGame(int windowW, int windowH) : h(options(windowW, windowH)) {
        h.runMs(2600);
        h.game().screens.killModule("loader");
        test::tutorials(h.game());
        // The share button is hidden by default, as the detail test expects, and must be switched
        // on before the screen opens.
        h.game().hideShare = false;
    }
    test::Harness::Options options(int windowW, int windowH) {
        test::Harness::Options o;
        o.width = windowW;
        o.height = windowH;
        o.dataDir = outer.path() / "docs";
        return o;
    }
    // Declared before h because options() reads its path while h is being built. It also outlives
    // h, so the folder is still there while the game shuts down.
    test::TempDir outer;
    test::Harness h;
};

} // namespace

TEST(BadgeShare, TheBadgeCardIsOnDiskUnderItsIdWhenTheFlowStarts) {
    // The card is drawn at the device scale; the badge sits inside it.
    struct Case {
        int windowW, windowH, pictureW, pictureH;
    } cases[] = {{1366, 768, 540, 405}, {1024, 768, 720, 540}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.windowW) + "x" + std::to_string(c.windowH));
        ShareGame sg(c.windowW, c.windowH);
        Game& game = sg.h.game();
        auto& share = test::installOnce<PictureCheckingShare>(game.share);
        share.documents = sg.h.dataDir();
        // With two levels unlocked the picture and the post must carry the higher one,
        // "rail-gold-2".
        game.userdata["badges"] = Json::array({"rail-gold-1", "rail-gold-2"});
        game.screens.open("badges", "title");
        sg.h.runMs(1800);
        ASSERT_TRUE(sg.h.tapAt("layer_menus.grp_main.main.scroll.content.grid.rail-gold"));
        sg.h.runMs(700);
        ASSERT_TRUE(sg.h.tapAt("layer_menus.grp_main.detail.share"));
        sg.h.runMs(500);

        ASSERT_EQ(share.posts.size(), 1u);
        EXPECT_EQ(share.posts[0].subject.id, "rail-gold-2");
        EXPECT_EQ(share.posts[0].subject.description, ShareCalls::kBadgeLine);
        EXPECT_EQ(share.posts[0].w, c.pictureW);
        EXPECT_EQ(share.posts[0].h, c.pictureH);
        EXPECT_FALSE(sg.h.find("layer_menus.grp_main.detail.badge")) << "the detail closed";
        // The listing covers the folder around the documents, so a picture written one level too
        // high would appear next to "docs".
        EXPECT_EQ(entries(sg.outer.path()), std::vector<std::string>{"docs"});
        EXPECT_EQ(game.console.count("share picture") + game.console.count("not drawn"), 0u);

        // The card shows: its rounded corner is clear, the badge's plate at its middle is opaque.
        auto pic = plat::loadPicture(sg.h.dataDir() / "rail-gold-2.png", {}, nullptr);
        ASSERT_TRUE(pic);
        const auto alphaAt = [&](int x, int y) {
            Uint32 px;
            // Rows may be padded, so the offset steps by pitch and not by width times pixel size.
            // memcpy reads the four bytes without needing them aligned.
            std::memcpy(&px, static_cast<const Uint8*>(pic->pixels) + y * pic->pitch + x * pic->format->BytesPerPixel, 4);
            Uint8 r, g, b, a;
            SDL_GetRGBA(px, pic->format, &r, &g, &b, &a);
            return static_cast<int>(a);
        };
        EXPECT_EQ(alphaAt(0, 0), 0);
        EXPECT_EQ(alphaAt(c.pictureW / 2, c.pictureH / 2), 255);
        // Keeps the picture for a look by eye. Overwriting is needed because copy_file fails when
        // an earlier run has left the same name.
        std::filesystem::copy_file(sg.h.dataDir() / "rail-gold-2.png",
                                   test::screenshotDir() / ("badge_share_" + std::to_string(c.windowW) + ".png"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

TEST(BadgeShare, AnIdThatIsNoPlainNameWritesNoPicture) {
    ShareGame sg(1366, 768);
    Game& game = sg.h.game();
    game.screens.open("badges", "title");
    sg.h.runMs(1800);
    auto& screen = *game.screens.get<BadgesScreen>();
    // A copy, so changing the id below leaves the game's own table alone.
    Json record = *achievementsOf(game)->getAchievementById("rail-gold-1");
    // Listed after the boot, so files the game itself has written by then count as expected.
    const auto before = entries(sg.h.dataDir());
    // Among these are paths that climb out of the folder, separators of both kinds, an absolute
    // path, a space, a line break, bytes that are not UTF-8, and a name of 65 characters.
    const std::string hostile[] = {"../x", "../../x", "a/b", "/x", "..", ".", "", "x\\y", "x y", "x\ny", "\xff\xfe", std::string(65, 'x')};
    for (const auto& id : hostile) {
        SCOPED_TRACE(id);
        record["id"] = id;
        // The count before the call lets each id prove that it adds exactly one line, whatever the
        // earlier ones logged.
        const size_t said = game.console.count("share picture");
        EXPECT_FALSE(screen.drawSharePicture(record));
        EXPECT_EQ(game.console.count("share picture"), said + 1);
        EXPECT_EQ(game.console.count("\n"), 0u) << "one line, whatever the id holds";
        EXPECT_EQ(entries(sg.h.dataDir()), before);
        EXPECT_EQ(entries(sg.outer.path()), std::vector<std::string>{"docs"});
    }
    record["id"] = 7;
    EXPECT_FALSE(screen.drawSharePicture(record)) << "an id that is no text";
    // The same record with a plain id is drawn, which shows that the refusals above came from the
    // id and not from the record or the screen.
    record["id"] = "rail-gold-1";
    EXPECT_TRUE(screen.drawSharePicture(record));
}
