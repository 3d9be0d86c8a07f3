/*
 * Checks the ways into and out of a pause: the button, a suspend from the system, and hidePause
 * and showPause called directly. A pause clears isInGame and stops the engine at once, while the
 * panel opens and the button slides over the following milliseconds, so the tests check the first
 * directly and wait for the rest. The fixture counts pauseEngine calls in pauses and lists opened
 * panels in panels.
 */
#include <functional>

#include "tests/hud/hud_fixture.h"

using hudtest::HudTest;

namespace {

// Turns the centre of the button's hit area into window coordinates, so the touch takes the normal
// input path. Both phases are queued before one step, which makes a complete tap in that frame.
void touchButton(HudTest& t, test::Harness& h) {
    auto hit = t.gui->root()->findPath("pause.hit");
    float wx, wy;
    plat::App::toWindow(*hit, 0, 0, wx, wy);
    h.game().app.queueTouch(plat::TouchPhase::Began, wx, wy);
    h.game().app.queueTouch(plat::TouchPhase::Ended, wx, wy);
    h.step();
}

} // namespace

TEST_F(HudTest, SuspendForcesThePauseOnlyDuringARun) {
    h->system(plat::SystemEventType::Suspend);
    runMs(50);
    EXPECT_EQ(pauses, 0);
    EXPECT_TRUE(panels.empty());

    gui->showGUI();
    runMs(700);
    EXPECT_TRUE(game().isInGame);
    h->system(plat::SystemEventType::Suspend);
    // No frame runs before this check: the engine has to stop inside the suspend event itself, and
    // the panel may follow later.
    EXPECT_EQ(pauses, 1);
    EXPECT_FALSE(game().isInGame);
    runMs(20);
    EXPECT_EQ(panels, std::vector<std::string>{"pause"});
    h->system(plat::SystemEventType::Suspend);  // the panel is up: nothing more
    runMs(50);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(panels.size(), 1u);
}

// Wherever the run stands, a suspend pauses it exactly when the button is shown.
TEST_F(HudTest, SuspendPausesExactlyWhileTheButtonIsShown) {
    struct Case {
        const char* state;
        std::function<void()> reach;
        // Serves twice: as the expected isInGame before the suspend, and as whether the suspend
        // pauses.
        bool pauses;
    };
    const Case cases[] = {
        {"built, before the run starts", [] {}, false},
        {"run started", [this] { gui->showGUI(); }, true},
        {"knocked out", [this] { gui->showGUI(), gui->hidePause(); }, false},
        {"revived", [this] { gui->showGUI(), gui->hidePause(), gui->showPause(); }, true},
        {"torn down mid-run", [this] { gui->showGUI(), gui->killModule(); }, false},
        {"rebuilt after the run", [this] { gui->showGUI(), rebuild(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        // The case before may have torn the HUD down or left a run going, so every case starts
        // from a new build with cleared records.
        rebuild();
        pauses = 0;
        panels.clear();
        c.reach();
        // 700 ms let the button finish sliding, so the suspend meets a settled state.
        runMs(700);
        EXPECT_EQ(game().isInGame, c.pauses);
        h->system(plat::SystemEventType::Suspend);
        runMs(50);
        EXPECT_EQ(pauses, c.pauses ? 1 : 0);
        EXPECT_EQ(panels.size(), c.pauses ? 1u : 0u);
    }
}

TEST_F(HudTest, ThePauseButtonPausesAndOpensThePanel) {
    gui->showGUI();
    runMs(700);
    // The run start fades the world's dimmer out; here the HUD starts on its own.
    if (auto black = game().layer_modal->field("black")) black->alpha = 0;
    touchButton(*this, *h);
    EXPECT_EQ(pauses, 1);
    EXPECT_FALSE(game().isInGame);
    runMs(250);
    EXPECT_EQ(panels, std::vector<std::string>{"pause"});
    EXPECT_FLOAT_EQ(find("pause")->alpha, 0);

    // Hidden: a touch where it was does nothing.
    touchButton(*this, *h);
    EXPECT_EQ(pauses, 1);
    gui->showPause();
    // The run counts as in progress as soon as showPause is called, before the button has slid
    // back.
    EXPECT_TRUE(game().isInGame);
    runMs(250);
    EXPECT_FLOAT_EQ(find("pause")->x, 673);
    EXPECT_FLOAT_EQ(find("pause")->alpha, 1);
    touchButton(*this, *h);
    EXPECT_EQ(pauses, 2);
}

TEST_F(HudTest, APauseTouchUnderADimmerDoesNothing) {
    gui->showGUI();
    runMs(700);
    auto black = std::make_shared<plat::Group>();
    black->alpha = 0.7f;
    game().layer_modal->setField("black", black);
    touchButton(*this, *h);
    EXPECT_EQ(pauses, 0);
    EXPECT_TRUE(game().isInGame);
    // The same group at alpha 0 no longer blocks the button, so what counts is the dimmer's
    // opacity and not its presence.
    black->alpha = 0;
    touchButton(*this, *h);
    EXPECT_EQ(pauses, 1);
}

TEST_F(HudTest, HidingWhileTheTweensStandStillStillSlidesOutIn200Ms) {
    gui->showGUI();
    runMs(700);
    auto other = find("hud");
    ASSERT_TRUE(other);
    plat::TweenParams p;
    p.time = 200;
    p.to.alpha = 0;
    game().app.tweens().to(other, p);  // a run tween, which the pause holds
    game().app.tweens().pauseAll();    // what the run's pause does first
    gui->hidePause();
    // Halfway through the 200 ms the button lies between its shown place at 673 and its hidden one
    // at 973, although the other tweens are held.
    runMs(100);
    auto pause = find("pause");
    EXPECT_GT(pause->x, 673);
    EXPECT_LT(pause->x, 973);
    EXPECT_GT(pause->alpha, 0);
    EXPECT_LT(pause->alpha, 1);
    runMs(120);
    EXPECT_FLOAT_EQ(pause->x, 973);
    EXPECT_FLOAT_EQ(pause->alpha, 0);
    // The run's tween has not moved, so hiding the button must not resume the tweens as a whole.
    EXPECT_FLOAT_EQ(other->alpha, 1);
    game().app.tweens().resumeAll();
    gui->showPause();
    runMs(220);
    EXPECT_FLOAT_EQ(pause->x, 673);
    EXPECT_FLOAT_EQ(pause->alpha, 1);
    EXPECT_FLOAT_EQ(other->alpha, 0);  // and the held tween ran on after the resume
}
