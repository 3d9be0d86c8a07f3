/*
 * Plays the shop screen as a player would, with taps at stage positions and game time run forward
 * by the harness, then reads the result from the node tree, the record, the saved file and the
 * audio log. Most tests start on the title, enter through GEAR UP, switch tabs and pick rows
 * before they check anything. The waits matter, because lists, popups and the input lock need game
 * time to settle. The record in memory and the file on disk are compared separately, since a
 * purchase is saved at once while viewing and equipping wait for the shop to close.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/null_audio_device.h"
#include "platform/display/text.h"
#include "src/common/record.h"
#include "src/main/game.h"
#include "src/menus/shop/shop_data.h"
#include "src/menus/shop/shop_screen.h"
#include "src/menus/tutorials.h"
#include "src/rig/tovan.h"
#include "tests/menus/menus_fixture.h"
#include "tests/support/stand_in.h"

namespace {

using Json = nlohmann::ordered_json;
// The popup sits beside the shop's main group and not inside it, so its path does not start with
// kShop.
const std::string kShop = "layer_menus.grp_main.main.";
const std::string kDetail = kShop + "menu.detail.";
const std::string kPopup = "layer_menus.grp_main.popup.";

class ShopScreen : public ::testing::Test {
protected:
    // A player who has seen the shop's first-visit card (its own test opens it).
    void SetUp() override {
        g().userdata["tutorials"]["shop"] = true;
        menus_test::toTitle(h);
    }
    // Casts to a reference, so a wrong type throws instead of handing back a null pointer.
    Tutorials& cards() { return dynamic_cast<Tutorials&>(*g().tutorials); }

    Game& g() { return h.game(); }
    Shop& shop() { return *g().screens.get<Shop>(); }
    Json& ud() { return g().userdata; }

    // GEAR UP on the title, then until the first tab's list and detail are up and the input is free.
    void open() {
        ASSERT_TRUE(h.tapAt(menus_test::kGearUp));
        h.runMs(600 + 2200);
        ASSERT_TRUE(shop().isBuilt());
    }
    // Taps the middle of a node's bounds. The point goes from the node's own space to the window
    // and from there to the stage, because the harness taps in stage coordinates. A failed
    // assertion leaves only this helper, and the calling test goes on.
    void tapNode(const plat::NodePtr& n) {
        ASSERT_TRUE(n);
        const auto b = n->localBounds();
        float px, py, sx, sy;
        plat::App::toWindow(*n, (b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2, px, py);
        g().windowToStage(px, py, sx, sy);
        h.tap(sx, sy);
    }
    // A row on screen (the board list opens scrolled to the equipped board06, rows 3 to 8).
    plat::NodePtr row(size_t i, const std::string& part = "") {
        // Only rows on or near the screen have a group, so a row scrolled away comes back null and
        // is reported here.
        auto r = shop().list()->rowGroup(i);
        EXPECT_TRUE(r) << "row " << i << " is not on screen";
        if (!r || part.empty()) return r;
        return r->findPath("entry." + part);
    }
    void tab(const std::string& kind) {
        ASSERT_TRUE(h.tapAt(kShop + "menu.tab_" + kind));
        h.runMs(1600);  // the list, its detail and the lock's release
        ASSERT_EQ(shop().currentKind(), kind);
    }
    // Row numbers count from 0 in shop order, so on the board tab row 4 is board05.
    void pick(size_t i) {
        tapNode(row(i, "btn"));
        h.runMs(600);
    }
    // A button faded to half or less counts as gone, even while its node is still in the tree and
    // marked visible.
    bool shows(const std::string& path) {
        auto n = h.find(path);
        return n && n->visibleInTree() && n->alpha > 0.5f;
    }
    // Counts every log entry since the harness started whose name contains the text. The log is
    // not cleared between steps, so the tests ask for at least one.
    int voices(const std::string& name) {
        auto& audio = dynamic_cast<plat::NullAudioDevice&>(h.platform().audio());
        int n = 0;
        for (const auto& e : audio.log()) n += e.name.find(name) != std::string::npos;
        return n;
    }
    // Reads the file on disk, in contrast to ud(), which shows changes that may not be saved yet.
    Json saved() { return Json::parse(h.readFile("userdata.json")); }

    test::Harness h;
};

} // namespace

TEST_F(ShopScreen, OpensOnTheSkaterTabWithTheSecondSkaterGlowingAndShown) {
    open();
    EXPECT_EQ(shop().currentKind(), "skater");
    EXPECT_EQ(shop().selectedId(), "skater07");
    EXPECT_GE(voices("gearup"), 1);
    EXPECT_GE(voices("krewzup"), 1);
    EXPECT_TRUE(row(1, "glow"));
    EXPECT_FALSE(row(0, "glow"));
    EXPECT_FALSE(row(1, "new")->visible) << "the glowing entry never shows NEW";
    EXPECT_TRUE(row(1, "lock")->visible);
    EXPECT_FALSE(row(0, "lock")->visible);
    EXPECT_TRUE(row(2, "new")->visible);
    // A skater not owned: no button, the shoe count out of 50.
    for (const char* b : {"buy", "equip", "equipped"}) EXPECT_FALSE(shows(kDetail + b)) << b;
    EXPECT_EQ(menus_test::textOf(h, kDetail + "view.skater.info.txt_shoes"), "0/50");
    EXPECT_EQ(menus_test::textOf(h, kDetail + "view.skater.info.txt_name"), "ZEV TOVAN");
    // The rider's art is one object owned by the game, and the open shop holds it under its own
    // rider node.
    EXPECT_TRUE(g().spineArt && g().spineArt->group()->parent() == h.find(kShop + "rider"));
    EXPECT_EQ(g().spineArt->lastAnimation(), "shop_idle");
}

TEST_F(ShopScreen, TheFirstVisitOpensItsCardAndInfoButtonsOpenTheirs) {
    // Undoes the flag set in SetUp, so this visit counts as the first.
    ud()["tutorials"]["shop"] = false;
    ASSERT_TRUE(h.tapAt(menus_test::kGearUp));
    h.runMs(600 + 1300);
    EXPECT_TRUE(cards().isBuilt());
    EXPECT_EQ(cards().page(), "shop");
    cards().killModule();
    h.runMs(1000);
    // A card takes the layer's root name, so the shop's parts are found from its own root.
    auto part = [this](const std::string& path) { return shop().root()->findPath("main.menu.detail." + path); };
    tapNode(part("view.skater.info.info"));
    EXPECT_EQ(cards().page(), "shoes");
    cards().killModule();
    tapNode(shop().root()->findPath("main.menu.tab_shirt"));
    h.runMs(2200);
    tapNode(part("view.stats.info"));
    EXPECT_EQ(cards().page(), "damage");
}

// For skater01 the shoe nodes are absent from the tree and not merely hidden, so the test looks
// for the nodes themselves.
TEST_F(ShopScreen, TheFirstSkaterHasNoShoesAndTheEquippedOneSaysSo) {
    open();
    pick(0);
    EXPECT_EQ(shop().selectedId(), "skater01");
    EXPECT_FALSE(h.find(kDetail + "view.skater.info.shoe"));
    EXPECT_FALSE(h.find(kDetail + "view.skater.info.img"));
    EXPECT_EQ(menus_test::textOf(h, kDetail + "view.skater.info.txt_name"), "AVERAGE JOE");
    EXPECT_TRUE(shows(kDetail + "equipped"));
}

TEST_F(ShopScreen, ListsHoldOnlyTheRowsOnScreen) {
    open();
    tab("pants");
    auto list = shop().list();
    EXPECT_EQ(list->rowCount(), 10u);
    // The list builds fewer row groups than it has rows, so code that walks the rows cannot expect
    // a node for each one.
    EXPECT_LT(list->liveRows(), list->rowCount());
    EXPECT_EQ(shop().selectedId(), "pants07") << "pants open on the equipped pair";
    tab("shirt");
    EXPECT_EQ(shop().selectedId(), "shirt01") << "shirts open on the first";
    EXPECT_TRUE(h.find(kDetail + "view.stats")) << "shirt01 gives a health point";
}

TEST_F(ShopScreen, TappingANewEntryDismissesItOnceAndSavesOnClose) {
    open();
    tab("board");
    // The tab opens on the equipped board06, so board05 in row 4 has not been touched and still
    // carries its mark.
    ASSERT_TRUE(row(4, "new")->visible);
    pick(4);
    EXPECT_FALSE(row(4, "new")->visible);
    // The second tap on the same row must not add board05 to viewedInShop again.
    pick(4);
    EXPECT_EQ(ud()["viewedInShop"], "skater01,board06,pants07,shirt02,board05");
    EXPECT_EQ(saved()["viewedInShop"], "skater01,board06,pants07,shirt02") << "saved when the shop closes";
    ASSERT_TRUE(h.tapAt(kShop + "back"));
    h.runMs(500);
    EXPECT_EQ(saved()["viewedInShop"], "skater01,board06,pants07,shirt02,board05");
    EXPECT_FALSE(shop().isBuilt());
    EXPECT_TRUE(g().spineArt->isParked());
    EXPECT_TRUE(g().screens.isBuilt("title"));
}

TEST_F(ShopScreen, BuyingWithEnoughDiamondsOpensTheUnlockPopupAndEquipDressesTheRider) {
    const int64_t price = *shopOf(g())->getItemById("board05")->diamonds;
    open();
    tab("board");
    pick(4);
    // The diamonds are changed in the record while the shop is open, and the purchase checks the
    // amount at the moment of the tap.
    ud()["diamonds"] = price - 1;
    ASSERT_TRUE(shows(kDetail + "buy"));
    EXPECT_EQ(menus_test::textOf(h, kDetail + "buy.txt_value"), std::to_string(price));
    ASSERT_TRUE(h.tapAt(kDetail + "buy.bg"));
    h.runMs(300);
    EXPECT_EQ(ud()["diamonds"], price - 1) << "one diamond short: nothing happens";
    EXPECT_FALSE(h.find(kPopup + "black")->visible);
    EXPECT_TRUE(shows(kDetail + "buy"));

    ud()["diamonds"] = price;
    ASSERT_TRUE(h.tapAt(kDetail + "buy.bg"));
    // After 50 ms the first purchase has gone through but the button can still be hit. The owned
    // list checked below would show board05 twice if the second tap bought it again.
    h.runMs(50);
    ASSERT_TRUE(h.tapAt(kDetail + "buy.bg"));  // the fading button: never a second charge
    h.runMs(1300);
    EXPECT_EQ(ud()["diamonds"], 0);
    EXPECT_EQ(ud()["shop"]["board"], "board06,board05");
    EXPECT_EQ(saved()["shop"]["board"], "board06,board05") << "a purchase is saved at once";
    EXPECT_EQ(menus_test::textOf(h, kShop + "menu.diamonds.txt_value"), "0");
    EXPECT_FALSE(row(4, "lock")->visible);
    EXPECT_TRUE(h.find(kPopup + "black")->visible);
    EXPECT_EQ(menus_test::textOf(h, kPopup + "panel.txt_line1"), shopOf(g())->getItemById("board05")->name);
    // One of several lines may be spoken, so the counts are added up and any of the three is
    // enough.
    EXPECT_TRUE(voices("zornwear") + voices("cleangear") + voices("gearright") >= 1);
    h.screenshot("shop_unlock_popup");

    ASSERT_TRUE(h.tapAt(kPopup + "panel.equip"));
    h.runMs(600);
    EXPECT_EQ(ud()["board"], "board05");
    EXPECT_FALSE(h.find(kPopup + "black")->visible);
    EXPECT_TRUE(shows(kDetail + "equipped"));
    EXPECT_EQ(g().spineArt->lastAnimation(), "shop_cheer");
    // The cheer plays once and gives way to the idle animation, so it is checked 600 ms after the
    // tap and the idle another 600 ms later.
    h.runMs(600);
    EXPECT_EQ(g().spineArt->lastAnimation(), "shop_idle");
}

// Opening the tab selects shirt01 without marking it viewed, so its NEW sign is still up. Buying
// it has to clear both the sign and the lock on the row already on screen.
TEST_F(ShopScreen, ThePreselectedShirtBoughtLosesItsNewMarkThoughNeverTapped) {
    open();
    tab("shirt");
    ASSERT_EQ(shop().selectedId(), "shirt01");
    ASSERT_TRUE(row(0, "new")->visible);
    ud()["diamonds"] = 1000;
    ASSERT_TRUE(h.tapAt(kDetail + "buy.bg"));
    h.runMs(100);
    EXPECT_FALSE(row(0, "new")->visible);
    EXPECT_FALSE(row(0, "lock")->visible);
}

TEST_F(ShopScreen, EquippingASkaterChangesTheTagAndOnlyTheCloseSavesIt) {
    // Ownership is set before the shop opens, so that the rows are built from it. The shop order
    // is skater01, skater07, skater02, skater03, which puts skater03 in row 3.
    ud()["shop"]["skater"] = "skater01,skater03";
    open();
    pick(3);
    ASSERT_EQ(shop().selectedId(), "skater03");
    ASSERT_TRUE(h.tapAt(kDetail + "equip"));
    h.runMs(200);
    EXPECT_EQ(ud()["skater"], "skater03");
    EXPECT_EQ(std::static_pointer_cast<plat::Image>(h.find(kShop + "tag.img"))->path, "images/shop/tags/tag_skater03.png");
    EXPECT_EQ(saved()["skater"], "skater01");
    ASSERT_TRUE(h.tapAt(kShop + "back"));
    h.runMs(500);
    EXPECT_EQ(saved()["skater"], "skater03");
}

TEST_F(ShopScreen, LeavesByItsOriginMenuBaseOrTheCasino) {
    auto& casino = test::standIn(g(), "casino");
    auto& recap = test::standIn(g(), "recap");
    struct Case {
        const char* what;
        std::string menuBase;
        bool viaCasino;
        const char* opened;  // casino, recap or title
        std::string menuBaseAfter;
    } cases[] = {
        {"back from the title", "", false, "title", ""},
        {"back after the wheel of a recap", "recap", false, "recap", ""},
        {"CASINO keeps the way home", "title", true, "casino", "title"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The title is still up from SetUp or from the first case. It is closed here so that
        // finding it built at the end can only come from leaving the shop.
        g().screens.killModule("title");
        g().screens.open("shop", "");
        h.runMs(2300);
        g().menuBase = c.menuBase;
        // The origin lists grow over all the cases, so each case compares against the sizes from
        // before its own tap.
        const size_t casinos = casino.origins.size(), recaps = recap.origins.size();
        ASSERT_TRUE(h.tapAt(kShop + (c.viaCasino ? "menu.casino" : "back")));
        h.runMs(700);
        EXPECT_FALSE(shop().isBuilt());
        EXPECT_EQ(casino.origins.size() - casinos, std::string(c.opened) == "casino" ? 1u : 0u);
        EXPECT_EQ(recap.origins.size() - recaps, std::string(c.opened) == "recap" ? 1u : 0u);
        EXPECT_EQ(g().screens.isBuilt("title"), std::string(c.opened) == "title");
        EXPECT_EQ(g().menuBase, c.menuBaseAfter);
    }
    EXPECT_EQ(casino.origins.back(), "shop");
}

TEST_F(ShopScreen, ForceEquipOpensOnThatKindWithTheEquippedItem) {
    ud()["shop"]["pants"] = "pants07,pants03";
    ud()["pants"] = "pants03";
    // The request is used up by the first opening: the shop starts on pants instead of skaters and
    // empties the field, so a later visit is not affected.
    shopOf(g())->forceEquip("pants");
    open();
    EXPECT_EQ(shop().currentKind(), "pants");
    EXPECT_EQ(shop().selectedId(), "pants03");
    EXPECT_TRUE(g().forceEquip.empty());
}

TEST_F(ShopScreen, DamagedGearListsNeverStopTheShop) {
    // The damage covers a number in place of a list, empty, repeated and path-like ids, five
    // thousand bare commas, and an array where a string belongs.
    ud()["shop"] = {{"skater", 7}, {"board", "board06,,../../x,board06"}, {"shirt", std::string(5000, ',')}};
    ud()["viewedInShop"] = Json::array({1, 2});
    open();
    // Skater comes last on purpose for the final check: row 0 is then skater01, which shows a lock
    // because the number 7 names no owned skater.
    for (const char* kind : {"board", "shirt", "pants", "skater"}) tab(kind);
    EXPECT_TRUE(shop().isBuilt());
    EXPECT_TRUE(row(0, "lock")->visible) << "an unreadable skater list owns nothing";
}
