#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/common/owned_gear.h"
#include "src/common/profile.h"
#include "src/menus/casino/casino_data.h"
#include "src/menus/casino/casino_screen.h"
#include "src/menus/title.h"
#include "tests/menus/menus_fixture.h"
#include "tests/support/stand_in.h"

using menus_test::textOf;
using menus_test::toTitle;
using test::Harness;
using Json = nlohmann::ordered_json;

namespace {

const std::string kMain = "layer_menus.grp_main.main.";
const std::string kWin = "layer_menus.grp_main.win.panel.";

// A game past its title with the wheel opened from there; the first-visit card is seen.
class Casino : public ::testing::Test {
protected:
    void SetUp() override { boot(); }
    void boot(Harness::Options o = {}) {
        h = std::make_unique<Harness>(o);
        toTitle(*h);
        g().screens.get<Title>()->killModule();
        g().userdata["tutorials"]["casino"] = true;
    }
    Game& g() { return h->game(); }
    CasinoScreen& wheel() { return *g().screens.get<CasinoScreen>(); }
    CasinoData& data() { return *casinoDataOf(g()); }
    int64_t now() { return g().platform.clock().epochSeconds(); }
    void open(const std::string& origin = "title") {
        g().screens.open("casino", origin);
        h->runMs(1800);  // in place, input on
    }
    void tapSpin() { ASSERT_TRUE(h->tapAt(kMain + "spinbtn.hit")); }
    // Spin, wait for the wheel to rest and the popup to open with all its parts.
    void spinToPopup() {
        tapSpin();
        h->runMs(CasinoScreen::kSpinMs + CasinoScreen::kPayMs + 1400);
    }
    void closePopup() {
        ASSERT_TRUE(h->tapAt(kWin + "close"));
        h->runMs(400);
    }
    const wheel::Prize& won() { return wheel().wedges()[static_cast<size_t>(*wheel().wonWedge() - 1)]; }
    Json saved() { return Json::parse(h->readFile("userdata.json"), nullptr, false); }

    std::unique_ptr<Harness> h;
};

} // namespace

TEST_F(Casino, ANewPlayersFirstSpinIsFreeLandsOnWedgeTwoAndRenewsWithThePrize) {
    open();
    EXPECT_TRUE(wheel().freeLook());
    EXPECT_EQ(textOf(*h, kMain + "spinbtn.txt_free"), "FREE");
    EXPECT_FALSE(h->find(kMain + "spinbtn.disc.txt_price")->visible);
    const int64_t cash = g().userdata["cash"].get<int64_t>();
    spinToPopup();
    ASSERT_EQ(wheel().wonWedge(), 2);
    // At rest, within one turn, with wedge 2 on the reading line.
    EXPECT_GE(wheel().wheelRotation(), 0);
    EXPECT_LT(wheel().wheelRotation(), 360);
    EXPECT_EQ(wheel::wedgeAt(wheel().wheelRotation()), 2);
    EXPECT_EQ(g().userdata["cash"], cash);  // free
    const Json file = saved();
    EXPECT_EQ(file["totalSpins"], 1);
    EXPECT_TRUE(gear::owns(file, won().type, won().id)) << won().id;
    // Renewed in the prize's save: quitting at the popup leaves no second free spin.
    EXPECT_NEAR(file["nextFreeSpin"].get<double>(), static_cast<double>(now() + CasinoScreen::kFreeSpinEvery), 2);
    EXPECT_TRUE(h->find("layer_menus.grp_main.win")->visible);

    closePopup();
    EXPECT_FALSE(wheel().freeLook());
    EXPECT_EQ(textOf(*h, kMain + "spinbtn.txt_free"), "UNTIL FREE");
    EXPECT_EQ(textOf(*h, kMain + "spinbtn.txt_countdown"), wheel::countdownText(file["nextFreeSpin"].get<int64_t>() - now()));
    EXPECT_EQ(textOf(*h, kMain + "spinbtn.txt_countdown").substr(0, 4), "23:5");
    EXPECT_FALSE(wheel().spinLocked());
}

TEST_F(Casino, PaidSpinsCostThePriceAndTooLittleCashOpensTheFundsPopup) {
    auto& funds = test::standIn(g(), "lessMoney");
    g().userdata["totalSpins"] = 3;
    g().userdata["nextFreeSpin"] = now() + 3600;
    const int64_t price = data().spinPrice();
    ASSERT_EQ(price, 2500);  // the run's tuning
    struct Case {
        int64_t cash;
        bool spins;
    } cases[] = {{price - 1, false}, {price, true}, {price * 3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cash);
        g().userdata["cash"] = c.cash;
        funds.origins.clear();
        open();
        EXPECT_FALSE(wheel().freeLook());
        EXPECT_EQ(textOf(*h, kMain + "spinbtn.disc.txt_price"), "2,500");
        tapSpin();
        if (!c.spins) {
            EXPECT_EQ(funds.origins, std::vector<std::string>{""});
            EXPECT_FALSE(wheel().spinLocked());
            h->runMs(8000);
            EXPECT_FALSE(wheel().wonWedge());
            EXPECT_EQ(g().userdata["cash"], c.cash);
            EXPECT_EQ(g().userdata["totalSpins"], 3);
            continue;
        }
        EXPECT_TRUE(funds.origins.empty());
        EXPECT_EQ(g().userdata["cash"], c.cash - price);
        EXPECT_EQ(textOf(*h, kMain + "bank.txt_value"), g().util->formatEndScoring(c.cash - price));
        tapSpin();  // locked while it turns
        EXPECT_EQ(g().userdata["cash"], c.cash - price);
        h->runMs(CasinoScreen::kSpinMs + CasinoScreen::kPayMs + 100);
        const Json file = saved();
        const int64_t prize = won().type == "cash" ? won().value : 0;
        EXPECT_EQ(file["cash"], c.cash - price + prize);
        EXPECT_EQ(file["totalSpins"], 4);
        EXPECT_EQ(file["nextFreeSpin"], g().userdata["nextFreeSpin"]);  // a paid spin renews nothing
        g().userdata["totalSpins"] = 3;
        wheel().killModule();
    }
}

TEST_F(Casino, OwnedGearIsNeverWonAndNothingToWinRefusesBeforeThePrice) {
    g().userdata["totalSpins"] = 1;
    // Everything of the table owned: only currency may come up.
    for (const auto& p : data().prizes())
        if (p.isGear()) gear::acquire(g().userdata, p.type, p.id);
    for (int i = 0; i < 4; ++i) {
        g().userdata["nextFreeSpin"] = now();
        open();
        spinToPopup();
        EXPECT_FALSE(won().isGear()) << won().id;
        closePopup();
        wheel().killModule();
    }
    // A table of owned gear only: the spin is refused with one line and costs nothing.
    std::vector<wheel::Prize> gearOnly;
    for (const auto& p : data().prizes())
        if (p.isGear()) gearOnly.push_back(p);
    data().setPrizes(gearOnly);
    g().userdata["cash"] = 99999;
    g().userdata["nextFreeSpin"] = now() + 600;
    open();
    const size_t lines = g().console.count("casino:");
    tapSpin();
    h->runMs(8000);
    EXPECT_FALSE(wheel().wonWedge());
    EXPECT_EQ(g().userdata["cash"], 99999);
    EXPECT_FALSE(wheel().spinLocked());
    EXPECT_EQ(g().console.count("casino:"), lines + 1);
}

TEST_F(Casino, TheFreeSpinComesBackADayAfterItWasUsedAcrossRestarts) {
    test::TempDir dir;
    Harness::Options o;
    o.dataDir = dir.path();
    boot(o);
    open();
    spinToPopup();
    const int64_t renewedAt = saved()["nextFreeSpin"].get<int64_t>();
    // The game ends with the popup up, then starts again later on the device clock.
    struct Case {
        int64_t later;  // seconds after the first start
        bool free;
    } cases[] = {{3600, false}, {86400 - 120, false}, {86400 + 60, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.later);
        o.epochStart = Harness::Options{}.epochStart + c.later;
        boot(o);
        open();
        EXPECT_EQ(wheel().freeLook(), c.free);
        if (!c.free) {
            const int64_t left = renewedAt - now();
            EXPECT_EQ(textOf(*h, kMain + "spinbtn.txt_countdown"), wheel::countdownText(left));
            // The button turns free on its own when the time comes.
            h->runMs(static_cast<double>(left) * 1000 + 1100);
            EXPECT_TRUE(wheel().freeLook());
        }
    }
}

TEST_F(Casino, DamagedFreeSpinTimesNeverStopTheWheel) {
    struct Case {
        Json stored;
        bool free;
    } cases[] = {{"tomorrow", true}, {-50, true}, {nullptr, true}, {Json(1e300), false}, {Json::array(), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.dump());
        g().userdata["nextFreeSpin"] = c.stored;
        open();
        EXPECT_EQ(wheel().freeLook(), c.free);
        // Far-off times are brought within a day.
        if (!c.free) {
            EXPECT_EQ(textOf(*h, kMain + "spinbtn.txt_countdown").substr(0, 5), "23:59");
        }
        wheel().killModule();
    }
}

TEST_F(Casino, EquipPutsTheWonItemOnAndOpensTheShopOnItsKind) {
    auto& shop = test::standIn(g(), "shop");
    // Only the currency and one board left to win; spin until the board comes up.
    for (const auto& p : data().prizes())
        if (p.isGear() && p.id != "board03") gear::acquire(g().userdata, p.type, p.id);
    g().userdata["totalSpins"] = 1;
    g().userdata["cash"] = 1'000'000;
    open();
    for (int i = 0; i < 60 && (!wheel().wonWedge() || won().id != "board03"); ++i) {
        if (wheel().wonWedge()) closePopup();
        spinToPopup();
    }
    ASSERT_EQ(won().id, "board03");
    EXPECT_TRUE(h->find(kWin + "equip")->visible);
    EXPECT_FALSE(h->find(kWin + "share")->visible);  // share posts are off in this build
    EXPECT_EQ(h->find(kWin + "equip")->x, 0);
    ASSERT_TRUE(h->tapAt(kWin + "equip"));
    EXPECT_EQ(g().userdata["board"], "board03");
    EXPECT_EQ(g().forceEquip, "board");
    h->runMs(400);
    EXPECT_TRUE(wheel().spinLocked());  // stays on until the screen is gone
    h->runMs(600);
    EXPECT_EQ(shop.origins, std::vector<std::string>{""});
    h->runMs(100);
    EXPECT_FALSE(wheel().getCasino());
}

TEST_F(Casino, WaysOut) {
    auto& title = test::standIn(g(), "title");
    auto& recap = test::standIn(g(), "recap");
    auto& billboard = test::standIn(g(), "billboard");
    std::vector<std::string> intros, resets;
    g().links.startIntro = [&](const std::string& o) { intros.push_back(o); };
    g().links.resetGame = [&](const std::string& m) { resets.push_back(m); };
    // Back, by origin.
    for (const auto& [origin, screen] : std::initializer_list<std::pair<const char*, test::StandInScreen*>>{{"title", &title}, {"recap", &recap}}) {
        open(origin);
        ASSERT_TRUE(h->tapAt(kMain + "back.hit"));
        h->runMs(CasinoScreen::kNextScreenMs - 50);
        EXPECT_TRUE(screen->origins.empty());
        h->runMs(100);
        EXPECT_EQ(screen->origins, std::vector<std::string>{"casino"});
        h->runMs(100);
        EXPECT_FALSE(wheel().getCasino());
    }
    // PLAY from the funds popup: straight into the intro before any run, else the billboard.
    open();
    g().screens.hideMenu("casino", "play");
    h->runMs(550);
    EXPECT_FALSE(wheel().getCasino());
    EXPECT_TRUE(intros.empty());
    h->runMs(100);
    EXPECT_EQ(intros, std::vector<std::string>{"casino"});
    EXPECT_TRUE(billboard.origins.empty());
    EXPECT_EQ(wheel().liveWork(), 0u);
}
