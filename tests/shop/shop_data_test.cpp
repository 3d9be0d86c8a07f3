/*
 * Checks the shop's rules without its screen: catalogue text goes straight to the parser, while
 * ownership, new marks, buying and equipping run inside a game started by the harness. The tests
 * change the player's record in memory and then question the shop, so that record is the state
 * shared by the tests, the shop and the run's trick list. Owned gear of one kind is a single
 * comma-separated string with new ids added at the end, and the tests compare it exactly. The last
 * test writes its own catalogue and record to disk before the game starts, because both are read
 * during start-up.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "src/common/record.h"
#include "src/game/engine/engine.h"
#include "src/main/game.h"
#include "src/menus/shop/shop_data.h"
#include "tests/support/harness.h"
#include "tests/support/resource_copy.h"

namespace {

using Json = nlohmann::ordered_json;

// Keeps the order of the items, so a comparison checks the shop order as well as which rows were
// kept.
std::vector<std::string> idsOf(const std::vector<ShopItem>& items) {
    std::vector<std::string> out;
    for (const auto& i : items) out.push_back(i.id);
    return out;
}

// Builds one catalogue row as raw JSON text. The active value is pasted in with its own quotes, so
// a case can pass either the string "true" or the bare boolean; extra holds whole members and gets
// its comma here.
std::string row(const std::string& id, const std::string& type, const std::string& extra = "",
                const std::string& active = "\"TRUE\"") {
    return R"({"id":")" + id + R"(","type":")" + type + R"(","active":)" + active + R"(,"name":"N")" +
           (extra.empty() ? "" : "," + extra) + "}";
}

// GoogleTest builds a new fixture for each test, so record changes made through ud() stay inside
// the test that made them.
class ShopDataTest : public ::testing::Test {
protected:
    void SetUp() override { h.runMs(2600); }  // modules and tables load at 2.5 s
    Game& g() { return h.game(); }
    ShopData& shop() { return *shopOf(h.game()); }
    Json& ud() { return h.game().userdata; }
    test::Harness h;
};

} // namespace

TEST(ShopCatalogue, KeepsActiveRowsAndMendsOrDropsDamagedOnes) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> kept;
        size_t lines;
    } cases[] = {
        {"only exactly TRUE is active",
         "[" + row("board01", "board") + "," + row("board02", "board", "", "\"true\"") + "," +
             row("board03", "board", "", "true") + R"(,{"id":"board04","type":"board","name":"N"}])",
         {"board01"}, 0},
        {"rows that cannot be used, one line each",
         "[3," + row("board01", "kite") + "," + row("board1", "board") + "," + row("shirt01", "board") + "," +
             row("board05", "board") + "," + row("board05", "board") + "," + row("../x01", "pants") + "]",
         {"board05"}, 6},
        {"damaged fields are mended, one line for the row",
         "[" + row("shirt01", "shirt", R"("abilities":"damage=7","diamonds":-5,"detailLine2":4)") + "," +
             row("board01", "board", R"("abilities":"trick ff; rm","diamonds":"20")") + "]",
         {"shirt01", "board01"}, 2},
        {"a cut-off file keeps its whole rows", "[" + row("pants01", "pants") + "," + row("pants02", "pants").substr(0, 20),
         {"pants01"}, 1},
        {"not a list", row("pants01", "pants"), {}, 1},
    };
    // In the second case six of the seven rows cost a line: the number 3 is no object, kite is no
    // kind, board1 lacks a digit, shirt01 does not fit the type board, the second board05 is a
    // duplicate, and ../x01 is no id. The first board05 stays. In the third case shirt01 has three
    // damaged fields but still costs one line, which with board01 makes two.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines;
        const auto items = shop::parseCatalogue(c.text, [&](const std::string& l) { lines.push_back(l); });
        EXPECT_EQ(idsOf(items), c.kept);
        EXPECT_EQ(lines.size(), c.lines);
        // These checks hold in every case, since the rows without damaged fields carry no ability
        // or price at all.
        for (const auto& item : items) {
            EXPECT_TRUE(item.abilities.empty()) << "a damaged ability never reaches the run";
            EXPECT_FALSE(item.diamonds) << "a damaged price sells nothing";
        }
    }
}

// The whole text has to match: "damage=12" gives no ability instead of being cut to its first
// digit, and an unknown name, a missing number or an amount of 0 gives none either.
TEST(ShopCatalogue, ReadsAbilitiesOnlyInTheirExactForm) {
    using K = shop::Ability::Kind;
    struct Case {
        const char* text;
        std::optional<K> kind;
        int amount;
    } cases[] = {{"damage=3", K::Health, 3}, {"mug=1", K::Dodge, 1}, {"", {}, 0},       {"damage=4", {}, 0},
                 {"mug=0", {}, 0},          {"damage=12", {}, 0},   {"speed=2", {}, 0}, {"mug=", {}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto a = shop::abilityOf(c.text);
        // Has to be fatal, because the block below reads c.kind as soon as the parsed ability
        // exists.
        ASSERT_EQ(a.has_value(), c.kind.has_value());
        if (a) {
            EXPECT_EQ(a->kind, *c.kind);
            EXPECT_EQ(a->amount, c.amount);
        }
    }
}

TEST_F(ShopDataTest, ShippedCatalogueHoldsSevenSkatersInShopOrderAndPricedGear) {
    EXPECT_EQ(idsOf(shop().getItemsOfKind("skater")),
              (std::vector<std::string>{"skater01", "skater07", "skater02", "skater03", "skater04", "skater05", "skater06"}));
    for (const char* kind : {"board", "shirt", "pants"}) {
        const auto items = shop().getItemsOfKind(kind);
        EXPECT_GE(items.size(), 10u) << kind;
        for (const auto& item : items) {
            EXPECT_TRUE(shop::priceOf(item)) << item.id << " has no price";
            EXPECT_FALSE(item.name.empty()) << item.id;
            if (item.type == "board") {
                EXPECT_FALSE(item.detailLine2.empty()) << item.id << " has no trick line";
            }
        }
    }
    for (const auto& skater : shop().getItemsOfKind("skater")) EXPECT_FALSE(shop::priceOf(skater)) << skater.id;
    EXPECT_EQ(g().shopData.size(), shop().items().size());
}

// The starting gear counts as seen without a tap, so on a fresh record owned, equipped and not new
// fall on the same four items.
TEST_F(ShopDataTest, AFreshRecordOwnsAndHasSeenOnlyTheStartingGear) {
    for (const auto& item : shop().items()) {
        const bool starting = item.id == "skater01" || item.id == "board06" || item.id == "shirt02" || item.id == "pants07";
        EXPECT_EQ(shop().isOwned(item.id), starting) << item.id;
        EXPECT_EQ(shop().isNew(item), !starting) << item.id;
        EXPECT_EQ(shop().isEquipped(item), starting) << item.id;
    }
}

TEST_F(ShopDataTest, NewMarksGoOnceAndNeverShowOnOwnedGear) {
    // A copy taken before the item is viewed. It still reads as not new afterwards, because the
    // mark comes from the record and not from the item.
    const auto board = *shop().getItemById("board01");
    EXPECT_TRUE(shop().markViewed("board01"));
    EXPECT_FALSE(shop().markViewed("board01"));
    EXPECT_EQ(ud()["viewedInShop"], "skater01,board06,pants07,shirt02,board01");
    EXPECT_FALSE(shop().isNew(board));

    // Ownership alone clears the mark: shirt05 is missing from viewedInShop and still is not new,
    // so markViewed has nothing to change and returns false, as it does for an unknown id.
    ud()["shop"]["shirt"] = "shirt02,shirt05";  // owned, never looked at
    EXPECT_FALSE(shop().isNew(*shop().getItemById("shirt05")));
    EXPECT_FALSE(shop().markViewed("shirt05"));
    EXPECT_FALSE(shop().markViewed("nothing"));
}

TEST_F(ShopDataTest, BuyingPaysOnceWithEnoughDiamonds) {
    const int64_t price = *shop().getItemById("board01")->diamonds;
    using R = ShopData::BuyResult;
    struct Case {
        const char* what;
        std::string id;
        int64_t diamonds;
        R result;
        int64_t left;
        std::string boards;
    } cases[] = {
        {"exactly the price", "board01", price, R::Bought, 0, "board06,board01"},
        {"one diamond short", "board01", price - 1, R::TooFewDiamonds, price - 1, "board06"},
        {"owned already: no second charge", "board06", 1000, R::Owned, 1000, "board06"},
        {"skaters are never sold", "skater02", 1000, R::NotForSale, 1000, "board06"},
        {"not in the catalogue", "board99", 1000, R::Unknown, 1000, "board06"},
    };
    // Diamonds and boards are set again on each pass, otherwise the purchase in the first case
    // would make board01 owned in the second.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ud()["diamonds"] = c.diamonds;
        ud()["shop"]["board"] = "board06";
        EXPECT_EQ(shop().buy(c.id), c.result);
        EXPECT_EQ(ud()["diamonds"], c.left);
        EXPECT_EQ(ud()["shop"]["board"], c.boards);
        EXPECT_EQ(ud()["shop"]["skater"], "skater01");
    }
    // With ten times the price in hand a second charge would be affordable, so the nine prices
    // left show that ownership stopped it and not a lack of diamonds.
    ud()["diamonds"] = 10 * price;
    ud()["shop"]["board"] = "board06";
    EXPECT_EQ(shop().buy("board01"), R::Bought);
    EXPECT_EQ(shop().buy("board01"), R::Owned);
    EXPECT_EQ(ud()["diamonds"], 9 * price);
    EXPECT_EQ(ud()["shop"]["board"], "board06,board01");
}

TEST_F(ShopDataTest, EquipsOnlyOwnedCatalogueGear) {
    EXPECT_FALSE(shop().equipItem("shirt05")) << "not owned";
    EXPECT_FALSE(shop().equipItem("shirt77")) << "not in the catalogue";
    EXPECT_EQ(ud()["shirt"], "shirt02");
    ASSERT_TRUE(shop().acquireItem("shirt05"));
    // Repeated or unknown ids return false and leave the list alone, which is why shirt05 appears
    // in it only once below.
    EXPECT_FALSE(shop().acquireItem("shirt05"));
    EXPECT_FALSE(shop().acquireItem("shirt77"));
    EXPECT_TRUE(shop().equipItem("shirt05"));
    EXPECT_EQ(ud()["shirt"], "shirt05");
    EXPECT_EQ(ud()["shop"]["shirt"], "shirt02,shirt05");

    shop().forceEquip("pants");
    EXPECT_EQ(g().forceEquip, "pants");
    // An unknown kind is ignored and the earlier request for pants stays in place.
    shop().forceEquip("../../x");
    EXPECT_EQ(g().forceEquip, "pants");
}

TEST_F(ShopDataTest, TheRunTricksWithTheEquippedBoardFirstThenTheOtherOwnedOnes) {
    auto& engine = *g().engine;
    engine.buildTrickList();
    EXPECT_EQ(engine.trickList(), (std::vector<std::string>{"trick_star", "trick_ng", "trick_tg", "trick_flip"}));
    ud()["diamonds"] = 1000;
    ASSERT_EQ(shop().buy("board01"), ShopData::BuyResult::Bought);
    ASSERT_TRUE(shop().equipItem("board01"));
    // The list is built from the record at the moment of the call, so it is built again after
    // equipping. The trick of board01 then moves to the front, and the four of the still owned
    // board06 follow in their old order.
    engine.buildTrickList();
    EXPECT_EQ(engine.trickList(),
              (std::vector<std::string>{"trick_ff", "trick_star", "trick_ng", "trick_tg", "trick_flip"}));
}

TEST(ShopLoad, GearTheCatalogueLacksFallsBackToTheDefaultWithOneLineEach) {
    test::TempDir resources, data;
    // The catalogue is left out of the linked resources so that the altered one can be written
    // under its name.
    test::linkResourcesExcept(resources.path(), {ShopData::kCatalogue});
    // board07 switched off, shirt rows cut short.
    auto catalogue = Json::parse(test::readWholeFile(std::filesystem::path(KR_SOURCE_RESOURCES) / ShopData::kCatalogue));
    Json kept = Json::array();
    for (auto r : catalogue) {
        if (r["id"] == "board07") r["active"] = "FALSE";
        kept.push_back(r);
    }
    std::ofstream(resources.path() / ShopData::kCatalogue) << kept.dump();
    // Two of the four ids cannot be used: board07 is switched off above and pants7 lacks a digit.
    // They fall back to board06 and pants07, while shirt10 and skater07 are in the catalogue and
    // stay.
    Json user = {{"board", "board07"}, {"shirt", "shirt10"}, {"pants", "pants7"}, {"skater", "skater07"}};
    std::ofstream(data.path() / "userdata.json") << user.dump();

    test::Harness::Options o;
    o.resourceDir = resources.path();
    o.dataDir = data.path();
    test::Harness h(o);
    h.runMs(2600);
    auto& ud = h.game().userdata;
    EXPECT_EQ(ud["board"], "board06");
    EXPECT_EQ(ud["shirt"], "shirt10");
    EXPECT_EQ(ud["pants"], "pants07");
    EXPECT_EQ(ud["skater"], "skater07");
    EXPECT_FALSE(shopOf(h.game())->getItemById("board07"));
    EXPECT_EQ(h.game().console.count("board07"), 1u);
}
