// Screenshots of a run with its HUD for review (<build>/screenshots/hud_*.png).
#include <gtest/gtest.h>

#include "src/game/engine/engine.h"
#include "src/game/gui/gui.h"
#include "src/game/supers/supers.h"
#include "src/main/game.h"
#include "tests/support/harness.h"

namespace {

// Plays one run at the given window size and takes its pictures in sequence, so each stage starts
// from what the one before left on screen.
void shootRun(int w, int h) {
    test::Harness::Options o;
    o.width = w;
    o.height = h;
    o.launchType = "Apple";
    test::Harness harness(o);
    harness.runMs(10000);  // past the loading screen
    Game& game = harness.game();
    if (game.layer_menus) game.layer_menus->visible = false;
    // A failure here only leaves this helper, but the calling test still counts as failed.
    ASSERT_TRUE(game.engine && game.gui);
    // The stored values are set before loadData and buildModule, so that both already find them.
    game.userdata["curMulti"] = 3.4;
    game.userdata["bestRun"] = 12345;
    game.engine->loadData();
    game.engine->buildModule();
    game.gui->buildModule();
    // Makes the black field of the modal layer transparent, so it cannot cover the pictures.
    if (auto black = game.layer_modal->field("black")) black->alpha = 0;
    game.engine->beginRun();
    game.gui->showGUI();
    harness.runMs(1500);
    for (int i = 0; i < 37; ++i) game.gui->giveCash(0, 0);
    game.gui->giveDiamond(0, 0);
    game.gui->increaseSpecial();
    game.gui->increaseSpecial();
    harness.runMs(800);
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    EXPECT_TRUE(harness.screenshot("hud_normal_" + size));
    game.gui->halfCash(game.engine->player().node);
    harness.runMs(250);
    EXPECT_TRUE(harness.screenshot("hud_mugged_" + size));
    harness.runMs(1500);

    std::vector<std::string> combo;
    for (const char* word : {"rail", "trick", "bird", "rail", "rail", "bird", "trick"}) {
        // The combo grows by one word, and the whole list so far is passed each time, as in a real
        // run.
        combo.push_back(word);
        game.gui->updateCombo(combo);
    }
    harness.runMs(300);
    EXPECT_TRUE(harness.screenshot("hud_combo_" + size));
    game.gui->tallyCombo(combo);
    harness.runMs(400);
    EXPECT_TRUE(harness.screenshot("hud_tally_" + size));

    game.userdata["shoes"]["skater07"] = 1;
    game.gui->showShoes({"gold", "skater07", "tovan"});
    harness.runMs(400);
    EXPECT_TRUE(harness.screenshot("hud_banner_" + size));
    harness.runMs(3000);  // the banner has parked

    // Super mode with each skater's vehicle, the rider held mid-air as he cruises.
    for (int i = 1; i <= 7; ++i) {
        const std::string skater = "skater0" + std::to_string(i);
        // Chosen before buildVehicle, so the vehicle is built for this skater.
        game.userdata["skater"] = skater;
        game.supers->buildVehicle(game.engine->world());
        game.engine->setToSpecial();
        auto& rider = game.engine->player();
        // Without gravity the rider stays at height 120 for the 900 ms before the picture; x is
        // left as it was.
        rider.body->setGravityScale(0);
        rider.body->placeAt(rider.body->x(), 120);
        harness.runMs(900);
        EXPECT_TRUE(harness.screenshot("hud_super_" + skater + "_" + size)) << skater;
        // Ended and given 600 ms, so the next skater starts from a normal run.
        game.engine->endSpecialMode();
        harness.runMs(600);
    }
}

} // namespace

// The size is part of each file name, so the three tests do not overwrite one another's pictures.
TEST(HudLook, Standard4to3) { shootRun(1024, 768); }
TEST(HudLook, Wide16to9) { shootRun(1366, 768); }
TEST(HudLook, Ultrawide21to9) { shootRun(2560, 1080); }
