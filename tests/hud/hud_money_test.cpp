/*
 * Checks the money side of the HUD: the multiplier's arithmetic first, then bills, gems and
 * muggings through the built HUD. A pickup is credited at once to the run's total and to the
 * stored one, while its picture flies separately and returns to its pool later. Waits such as
 * runMs(400) let those flights end, so that the pool counts after them start from a full pool.
 */
#include <cmath>

#include "src/game/gui/multiplier.h"
#include "tests/hud/hud_fixture.h"

using hudtest::HudTest;

TEST(GuiMultiplier, TenthsPayoutsAndDiceAreExact) {
    using nlohmann::ordered_json;
    // A stored multiplier becomes whole tenths, rounded, so 4.6000000001 gives 46. Strings, null
    // and numbers outside the dice range, such as 0.5 or 7.2, give 0, which means no multiplier.
    struct Case {
        ordered_json stored;
        int tenths;
    } cases[] = {
        {0, 0}, {1.1, 11}, {3.4, 34}, {6.6, 66}, {4.6000000001, 46}, {"3.4", 0}, {nullptr, 0}, {0.5, 0},
        {7.2, 0}, {-3.4, 0}, {1e300, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(gui::multiplierTenths(c.stored), c.tenths) << c.stored.dump();

    // Binary fractions would floor 45 x 1.4 to 62 and 10 x 1.1 to 11 only by luck.
    EXPECT_EQ(gui::applyMultiplier(45, 14), 63);
    EXPECT_EQ(gui::applyMultiplier(10, 11), 11);
    // The amount is multiplied by the tenths, divided by ten and the rest dropped: 25 x 34 / 10 =
    // 85, while 1 x 66 / 10 = 6.6 pays 6.
    EXPECT_EQ(gui::applyMultiplier(25, 34), 85);
    EXPECT_EQ(gui::applyMultiplier(1, 66), 6);
    EXPECT_EQ(gui::applyMultiplier(1, 19), 1);
    // 0 tenths leaves the amount as it is instead of paying nothing.
    EXPECT_EQ(gui::applyMultiplier(7, 0), 7);
    EXPECT_GT(gui::applyMultiplier(std::numeric_limits<int64_t>::max(), 66), 0) << "no overflow";
    EXPECT_EQ(gui::diceFaces(34), (std::pair<int, int>{3, 4}));
    // The tens and the units are the two dice: 61 shows a 6 and a 1.
    EXPECT_EQ(gui::diceFaces(61), (std::pair<int, int>{6, 1}));
}

TEST_F(HudTest, ABillGivesTheWholePartOfTheMultiplier) {
    struct Case {
        double curMulti;
        int64_t perBill;
    } cases[] = {{0, 1}, {1.1, 1}, {1.6, 1}, {3.4, 3}, {6.1, 6}, {6.6, 6}};
    for (const auto& c : cases) {
        userdata()["curMulti"] = c.curMulti;
        userdata()["cash"] = 1000;
        rebuild();
        gui->giveCash(0, 0);
        gui->giveCash(0, 0);
        // The fraction is dropped per bill, not on the sum: two bills at 1.6 pay 1 + 1 = 2, where
        // 3.2 would have paid 3.
        EXPECT_EQ(gui->runCash(), 2 * c.perBill) << c.curMulti;
        EXPECT_EQ(userdata()["cash"], 1000 + 2 * c.perBill);
        EXPECT_EQ(textOf("hud.txt_cash"), std::to_string(2 * c.perBill));
    }
    using P = std::pair<std::string, int64_t>;
    EXPECT_EQ(counted.back(), (P{"cash", 1})) << "the statistic counts bills, not cash";
}

TEST_F(HudTest, TheDiceShowTheMultipliersDigitsBesideTheCash) {
    userdata()["curMulti"] = 3.4;
    rebuild();
    auto dice = std::dynamic_pointer_cast<plat::Group>(find("hud.dice"));
    ASSERT_TRUE(dice);
    EXPECT_EQ(std::dynamic_pointer_cast<plat::Image>(dice->field("die1"))->path, "images/title/die3.png");
    EXPECT_EQ(std::dynamic_pointer_cast<plat::Image>(dice->field("die2"))->path, "images/title/die4.png");
    for (int i = 0; i < 1234; ++i) gui->giveCash(0, 0);
    auto cash = text("hud.txt_cash");
    // 1234 bills at 3 each make 3,702; the longer number also pushes the dice to the right.
    EXPECT_EQ(cash->text(), "3,702");
    EXPECT_FLOAT_EQ(dice->x, cash->x + cash->width() + 60);

    // A multiplier that ran out leaves the dice up; bills now give 1.
    userdata()["curMulti"] = 0;
    gui->giveCash(0, 0);
    EXPECT_EQ(gui->runCash(), 3703);
    EXPECT_TRUE(find("hud.dice")->visible);
    // The next run start hides them.
    gui->showGUI();
    EXPECT_FALSE(find("hud.dice")->visible);

    userdata()["curMulti"] = 0;
    rebuild();
    // Without a multiplier the build makes no dice at all, and a later showGUI has to create them.
    EXPECT_EQ(find("hud.dice"), nullptr);
    userdata()["curMulti"] = 2.5;
    gui->showGUI();
    EXPECT_TRUE(find("hud.dice"));
}

TEST_F(HudTest, BillsFlyToThePanelAndBackToTheirPool) {
    gui->giveCash(100, 50);
    ASSERT_EQ(gui->poolCount("cash"), 99u);
    // The one bill in flight is the group's only child. Holding it here lets the test read where
    // it ended after it is back in the pool.
    auto bill = std::dynamic_pointer_cast<plat::Group>(find("cash"))->children().front();
    runMs(310);
    EXPECT_EQ(gui->poolCount("cash"), 100u);
    EXPECT_FLOAT_EQ(bill->x, -433);
    EXPECT_FLOAT_EQ(bill->y, -314);
    // An empty pool still credits the bill.
    for (int i = 0; i < 150; ++i) gui->giveCash(0, 0);
    EXPECT_EQ(gui->runCash(), 151);
}

TEST_F(HudTest, GemsAreNeverMultiplied) {
    userdata()["curMulti"] = 6.6;
    userdata()["diamonds"] = 5;
    gui->setVariables(300, 0.02, 2);
    rebuild();
    gui->giveDiamond(0, 0);
    gui->giveDiamond(0, 0);
    // Two gems worth 2 each give 4, although the multiplier stands at 6.6.
    EXPECT_EQ(gui->runDiamonds(), 4);
    EXPECT_EQ(userdata()["diamonds"], 9);
    EXPECT_EQ(textOf("hud.txt_diamond"), "4");
    EXPECT_EQ(gui->getResulsData()[3], 4);
}

TEST_F(HudTest, AMuggingTakesHalfTheRunsCashAndBurstsBills) {
    for (int i = 0; i < 11; ++i) gui->giveCash(0, 0);
    runMs(400);  // the flying bills are back
    userdata()["cash"] = 3;  // spent elsewhere: the record never goes below 0
    plat::GroupPtr street = std::make_shared<plat::Group>();
    // The victim sits inside a shifted group, so the loss text has to use its place on screen:
    // -200 + 100 = -100.
    street->x = -200;
    auto body = std::make_shared<plat::Circle>(64);
    body->x = 100;
    body->y = 50;
    street->insert(body);

    // Half of 11 is rounded down, so 5 are lost and 6 stay. The stored cash of 3 cannot cover the
    // 5 and stops at 0.
    EXPECT_EQ(gui->halfCash(body), 6);
    EXPECT_EQ(userdata()["cash"], 0);
    auto loss = text("txt_loss");
    ASSERT_TRUE(loss);
    EXPECT_EQ(loss->text(), "-$5");
    EXPECT_FLOAT_EQ(loss->x, -100);
    // A burst takes ten pictures, and the second one brings the pool to 80 before they all return.
    EXPECT_EQ(gui->poolCount("cash"), 90u);
    runMs(60);
    EXPECT_EQ(gui->poolCount("cash"), 80u) << "a second burst 50 ms later";
    runMs(1500);
    EXPECT_EQ(gui->poolCount("cash"), 100u);
    EXPECT_TRUE(loss->removed());
}

TEST_F(HudTest, AMuggingOfOneBillOrADodgeLosesNothing) {
    gui->giveCash(0, 0);
    runMs(400);
    auto body = std::make_shared<plat::Circle>(64);
    EXPECT_EQ(gui->halfCash(body), 1);
    EXPECT_EQ(textOf("txt_loss"), "-$0");
    EXPECT_EQ(gui->poolCount("cash"), 100u) << "no bills burst for a loss of 0";

    for (int i = 0; i < 9; ++i) gui->giveCash(0, 0);
    runMs(400);
    // dodgeTotal 2: icons c1 and c2 lit; the highest lit one goes first.
    EXPECT_EQ(find("dodge.c2.on")->alpha, 1.f);
    EXPECT_EQ(gui->halfCash(body, true), 10);
    // The second dodge comes before any frame has run, while c2 is still going out, so it has to
    // pick c1 rather than c2 again.
    EXPECT_EQ(gui->halfCash(body, true), 10);
    runMs(1500);
    EXPECT_EQ(find("dodge.c2.on")->alpha, 0.f);
    EXPECT_EQ(find("dodge.c1.on")->alpha, 0.f) << "two quick dodges use two icons";
    EXPECT_EQ(find("dodge.c3.on")->alpha, 0.f);
    EXPECT_EQ(gui->halfCash(body, true), 10) << "no icon left: nothing blinks, nothing breaks";
}
