/*
 * Drives the tutorial cards in a running game: the fixture brings the game to the title, clears
 * the title's nodes away and hands each test a card built with buildModule. Card parts are found
 * by a dotted path under the menu layer and pressed with taps at their stage position. What a tap
 * did is read from the userdata in memory, the saved JSON file and the recorded URLs. Closing goes
 * in two stages: the save happens with the tap, and the nodes go after Tutorials::kRemoveMs, so a
 * test must run that time out before opening another card.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/app.h"
#include "src/common/utilities.h"
#include "src/menus/title.h"
#include "src/menus/tutorials.h"
#include "tests/menus/menus_fixture.h"

using menus_test::textOf;
using menus_test::toTitle;
using test::Harness;

namespace {

// Ends in a dot so that a part's name can be appended directly; the card node itself is found by
// cutting that last character off.
const std::string kCard = "layer_menus.grp_main.main.";

class Cards : public ::testing::Test {
protected:
    void SetUp() override {
        toTitle(h);
        // With the title's group detached, a lookup or a tap cannot reach a title node in place of
        // a card's.
        if (auto r = g.screens.get<Title>()->root()) r->removeSelf();
        g.util->probeFn = [](const std::string&) { return true; };
        // Records the address and reports success, so tests can count what would have been opened.
        g.util->openUrlFn = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
    }
    void tapNode(const plat::NodePtr& n) {
        // An ASSERT in a helper returns from the helper only: a missing node is recorded as a
        // failure, no tap is made, and the calling test goes on.
        ASSERT_NE(n, nullptr);
        float px, py, sx, sy;
        // The node's local origin goes to window coordinates and from there to stage coordinates,
        // which is what tap takes.
        plat::App::toWindow(*n, 0, 0, px, py);
        g.windowToStage(px, py, sx, sy);
        h.tap(sx, sy);
    }
    void tapPart(const std::string& name) { tapNode(h.find(kCard + name)); }
    void openCard(const std::string& page) {
        g.tutorials->buildModule(page);
        // Long enough for the card to come to rest; the first test expects its y to be 0 after
        // this wait.
        h.runMs(320);
    }
    bool cardUp() const { return cards().isBuilt(); }
    // A reference cast throws std::bad_cast if another kind of module sits in g.tutorials, so a
    // wrong setup shows up at once.
    Tutorials& cards() const { return dynamic_cast<Tutorials&>(*g.tutorials); }
    nlohmann::ordered_json saved() const {
        // The last argument turns off exceptions, so malformed text gives a discarded value where
        // parse would otherwise throw.
        return nlohmann::ordered_json::parse(h.readFile("userdata.json"), nullptr, false);
    }
    // The store-rating alert on top of everything, or nullptr.
    plat::GroupPtr alert() const {
        // The last child is drawn on top, so an alert counts only while nothing lies above it.
        const auto& kids = g.app.root()->children();
        if (kids.empty() || kids.back()->name != "alert") return nullptr;
        return std::dynamic_pointer_cast<plat::Group>(kids.back());
    }

    Harness h;
    // Bound to an object inside h, so h has to be declared first; members are initialised in
    // declaration order.
    Game& g = h.game();
    std::vector<std::string> opened;
};

} // namespace

TEST_F(Cards, EveryPageShowsItsTitleAndIsMarkedAndSavedWhenClosed) {
    struct Case {
        const char* page;
        const char* title;
        const char* button;  // how it is closed
    } cases[] = {
        {"shop", "WELCOME TO THE STORE!", "gotit"},      {"casino", "HERE IN THE CASINO...", "close"},
        {"achievements", "CHECK OUT...", "gotit"},       {"multiplier", "MULTIPLY YOUR RUN!", "gotit"},
        {"leaderboard", "LEADERBOARD", "gotit"},         {"damage", "HEALTH HITS!", "gotit"},
        {"dodge", "CA$H PROTECTION!", "gotit"},          {"shoes", "GRAB THOSE KICKS!", "gotit"},
        {"facebook", "YOU'RE HOOKED UP!", "gotit"},      {"do-you-like", "HAVING FUN YET?", "close"},
        {"rate", "HOOK US UP!", "close"},                {"ingame-tricks", "HOW TO PLAY:", "gotit"},
        {"ingame-combo", "MAKE COMBOS", "close"},
    };
    int resumed = 0;
    // The count runs on through the whole table: it stays 0 for the first eleven pages and reaches
    // 1 and 2 on the two pages with "ingame" in their name.
    g.links.resumeEngine = [&resumed] { ++resumed; };
    int ingame = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        // Reset first, so the true read after the tap can only come from closing this card.
        g.userdata["tutorials"][c.page] = false;
        openCard(c.page);
        ASSERT_TRUE(cardUp());
        EXPECT_EQ(textOf(h, kCard + "message.txt_title"), c.title);
        EXPECT_FLOAT_EQ(h.find(kCard.substr(0, kCard.size() - 1))->y, 0);
        tapPart(c.button);
        EXPECT_EQ(g.userdata["tutorials"][c.page], true);
        EXPECT_EQ(saved()["tutorials"][c.page], true);  // saved as the close begins
        if (std::string(c.page).find("ingame") != std::string::npos) ++ingame;
        EXPECT_EQ(resumed, ingame);
        // The extra 20 ms carry the clock past the removal. No live work may remain then, or a
        // leftover timer could touch the next card.
        h.runMs(Tutorials::kRemoveMs + 20);
        EXPECT_FALSE(cardUp());
        EXPECT_EQ(cards().liveWork(), 0u);
    }
    g.tutorials->buildModule("no-such-page");
    EXPECT_FALSE(cardUp());
}

TEST_F(Cards, OneCardAtATimeAndEachConnectionThanksWithCash) {
    g.userdata["cash"] = 5;
    openCard("facebook");
    g.tutorials->buildModule("shop");  // ignored while a card is up
    EXPECT_EQ(textOf(h, kCard + "message.txt_title"), "YOU'RE HOOKED UP!");
    tapPart("gotit");
    // This tap arrives while the card is already closing.
    tapPart("gotit");
    h.runMs(Tutorials::kRemoveMs + 20);
    openCard("facebook");
    // The 5 at the start plus 2000 over two facebook cards. The ignored shop call adds nothing,
    // and the second card is still open when the sum is read.
    EXPECT_EQ(g.userdata["cash"], 2005);
}

TEST_F(Cards, RatingPromptAnswers) {
    struct Case {
        const char* what;
        // A second entry means the first answer must lead on to the "rate" card.
        std::vector<const char*> taps;  // on "do-you-like", then on "rate"
        bool rated;
        bool storeAsked;
    } cases[] = {
        {"totally, then yes", {"left", "left"}, true, true},
        {"totally, then no thanks", {"left", "right"}, true, false},
        {"totally, then the close button", {"left", "close"}, false, false},
        {"not really", {"right"}, true, false},
        {"the close button", {"close"}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g.userdata["ratedApp"] = false;
        opened.clear();
        openCard("do-you-like");
        EXPECT_EQ(textOf(h, kCard + "left.txt_value"), "TOTALLY!");
        EXPECT_EQ(textOf(h, kCard + "right.txt_value"), "NOT REALLY");
        for (size_t i = 0; i < c.taps.size(); ++i) {
            tapPart(c.taps[i]);
            h.runMs(Tutorials::kRemoveMs + 20);
            if (i + 1 < c.taps.size()) {
                // Only when another tap follows: the next card needs its own opening time after
                // the first has gone.
                h.runMs(320);
                ASSERT_EQ(cards().page(), "rate");
                ASSERT_TRUE(cardUp());
                EXPECT_EQ(textOf(h, kCard + "left.txt_value"), "YES!");
            }
        }
        EXPECT_FALSE(cardUp());
        // Answering is what counts, not rating: "not really" and "no thanks" save true as well,
        // while the close button leaves false.
        EXPECT_EQ(saved()["ratedApp"], c.rated);
        auto a = alert();
        EXPECT_EQ(a != nullptr, c.storeAsked);
        if (a) {
            // One tap must open the store address exactly once and take the alert down; opened was
            // cleared at the start of the case.
            tapNode(a->field("btn1"));
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0], g.config.storeRatingUrl);
            EXPECT_EQ(alert(), nullptr);
        }
    }
}

TEST_F(Cards, ShoesCardShowsTheLastColourPassed) {
    struct Case {
        const char* colour;  // passed with the call; "" for none
        const char* picture;  // what the card shows; "" for no shoe picture
    } cases[] = {
        {"", ""},  // never a colour yet
        {"red", "images/game/pickup/shoe_red.png"},
        {"", "images/game/pickup/shoe_red.png"},  // kept from the last call
        {"../../secret", "images/game/pickup/shoe_red.png"},  // not a colour name: ignored
        {"gold", "images/game/pickup/shoe_gold.png"},
    };
    // The cases share one game and depend on their order, since a call without a usable colour
    // shows the colour of an earlier call.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colour);
        g.tutorials->buildModule("shoes", c.colour);
        h.runMs(320);
        auto pic = std::dynamic_pointer_cast<plat::Image>(h.find(kCard + "pic1"));
        // A missing picture node is compared as an empty string, which is how the first row
        // expects no shoe.
        EXPECT_EQ(pic ? pic->path : std::string(), c.picture);
        tapPart("gotit");
        h.runMs(Tutorials::kRemoveMs + 20);
    }
}

TEST_F(Cards, DamagedFlagsNeverStopACardFromClosingAndSaving) {
    using Json = nlohmann::ordered_json;
    struct Case {
        const char* what;
        Json tutorials;
        Json kept;  // what of it survives beside the closed page
    } cases[] = {
        {"unknown pages and wrong types", Json{{"shop", "yes"}, {"weird", 5}}, Json{{"weird", 5}}},
        {"not a record", Json(5), Json::object()},
        {"missing", Json(), Json::object()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g.userdata["tutorials"] = c.tutorials;
        openCard("shop");
        ASSERT_TRUE(cardUp());
        tapPart("gotit");
        // Closing must replace the damaged "shop" value with true and keep the unrelated "weird"
        // entry. Where the flags were a number or null, a new record holding the page is expected.
        Json expected = c.kept;
        expected["shop"] = true;
        for (const auto& [key, value] : expected.items()) EXPECT_EQ(saved()["tutorials"][key], value) << key;
        h.runMs(Tutorials::kRemoveMs + 20);
        EXPECT_FALSE(cardUp());
    }
}
