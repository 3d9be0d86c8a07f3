// The panel as the run's pause menu: RESUME, QUIT, the close button, their timings,
// the lock, and the suspend that opens it.
#include <gtest/gtest.h>

#include "platform/display/node.h"
#include "tests/support/stand_in.h"
#include "src/menus/options.h"
#include "src/menus/continue_screen.h"
#include "src/menus/recap.h"
#include "tests/options/options_fixture.h"

using namespace options_test;
using test::Harness;

namespace {

// Counts the resumes while still resuming the run.
struct ResumeCounter {
    std::shared_ptr<int> count = std::make_shared<int>(0);
    void install(Game& g) {
        auto original = g.links.resumeEngine;
        auto c = count;
        g.links.resumeEngine = [c, original] {
            ++*c;
            if (original) original();
        };
    }
    int operator()() const { return *count; }
};

} // namespace

TEST(OptionsPause, ThePauseButtonOpensThePanelWithTheRunsControlsOnly) {
    Harness h;
    ASSERT_TRUE(openInRun(h));
    Game& g = h.game();
    EXPECT_TRUE(g.engine->runPaused);
    // No dimmer of its own: the paused run's dimming stands, the panel's does not block.
    EXPECT_FALSE(part(g, "black")->visible);
    EXPECT_FALSE(touchable(h, part(g, "black")));
    EXPECT_NEAR(part(g, "main")->alpha, 1, 1e-4);  // it moved although the run's tweens stand still
    EXPECT_EQ(label(g, "main.resume.txt_value"), "RESUME");
    EXPECT_EQ(label(g, "main.quit.txt_value"), "QUIT");
    for (const char* shown : {"main.resume", "main.quit", "main.close", "main.music.hit", "main.sfx.hit"})
        EXPECT_TRUE(touchable(h, part(g, shown))) << shown;
    for (const char* other : {"main.connect", "main.help"}) {
        EXPECT_FLOAT_EQ(part(g, other)->alpha, 0) << other;
        EXPECT_FALSE(touchable(h, part(g, other))) << other;
        EXPECT_FALSE(touchable(h, part(g, std::string(other) + (std::string(other) == "main.help" ? ".icon" : ".bg"))))
            << other;
    }
}

// Escape is the desktop's pause key: in a run it does what the pause button does, on the
// title and over the pause panel it does nothing, and it never leaves the game.
TEST(OptionsPause, EscapePausesARunAsTheButtonDoesAndDoesNothingElsewhere) {
    Harness h;
    Game& g = h.game();
    menus_test::toTitle(h);
    const auto title = g.layer_menus->field("grp_main");
    const auto nodes = plat::countNodes(*g.app.root());
    h.key("escape");
    h.runMs(500);
    EXPECT_FALSE(h.platform().quitRequested());
    EXPECT_FALSE(g.screens.get<Options>()->isBuilt());
    EXPECT_EQ(g.layer_menus->field("grp_main"), title);
    EXPECT_EQ(plat::countNodes(*g.app.root()), nodes);

    auto pause = playUntilPauseShows(h);
    ASSERT_TRUE(pause);
    h.key("escape");
    EXPECT_TRUE(g.engine->runPaused);
    EXPECT_FALSE(g.isInGame);
    h.runMs(200 + kShownMs);
    EXPECT_TRUE(g.screens.get<Options>()->isBuilt());
    EXPECT_EQ(g.screens.get<Options>()->context(), "pause");
    EXPECT_FLOAT_EQ(pause->alpha, 0);

    const auto panel = g.screens.get<Options>()->root();
    h.key("escape");
    h.runMs(500);
    EXPECT_EQ(g.screens.get<Options>()->root(), panel);
    EXPECT_FALSE(g.screens.get<Options>()->inputLocked());
    EXPECT_TRUE(g.engine->runPaused);
    EXPECT_FALSE(h.platform().quitRequested());
}

TEST(OptionsPause, ResumeActs550MsAfterThePressAndTwoQuickTapsResumeOnce) {
    Harness h;
    ASSERT_TRUE(openInRun(h));
    Game& g = h.game();
    ResumeCounter resumes;
    resumes.install(g);

    touchPart(h, "main.resume");
    EXPECT_TRUE(g.screens.get<Options>()->inputLocked());
    EXPECT_EQ(g.screens.get<Options>()->nextStep(), "resume");
    h.runMs(50);
    touchPart(h, "main.resume");  // the second quick tap
    touchPart(h, "main.music.hit");  // and the switches are locked too
    EXPECT_TRUE(switchOn(g, "music"));
    h.runMs(150);  // 233 ms after the press
    EXPECT_NEAR(part(g, "main")->alpha, 1, 1e-4);  // the close starts at 250 ms
    h.runMs(300);  // 533 ms
    EXPECT_EQ(resumes(), 0);
    EXPECT_TRUE(g.engine->runPaused);
    EXPECT_LT(part(g, "main")->alpha, 0.01f);  // the panel has gone out meanwhile
    h.runMs(50);  // 583 ms
    EXPECT_EQ(resumes(), 1);
    EXPECT_FALSE(g.engine->runPaused);
    h.runMs(500);
    EXPECT_EQ(resumes(), 1);
    EXPECT_FALSE(g.screens.get<Options>()->isBuilt());
    EXPECT_TRUE(g.isInGame);  // the pause button is back
}

TEST(OptionsPause, CloseInARunResumesAfter300Ms) {
    Harness h;
    ASSERT_TRUE(openInRun(h));
    Game& g = h.game();
    ResumeCounter resumes;
    resumes.install(g);
    touchPart(h, "main.close");
    EXPECT_EQ(g.screens.get<Options>()->nextStep(), "resume");
    h.runMs(280);
    EXPECT_EQ(resumes(), 0);
    h.runMs(40);
    EXPECT_EQ(resumes(), 1);
    EXPECT_FALSE(g.engine->runPaused);
    h.runMs(100);
    EXPECT_FALSE(g.screens.get<Options>()->isBuilt());
}

TEST(OptionsPause, QuitEndsTheRunAtTheRecapWithoutTheReviveOffer) {
    Harness h;
    ASSERT_TRUE(openInRun(h));
    Game& g = h.game();
    ResumeCounter resumes;
    resumes.install(g);
    auto& achievements = test::achievements(g);

    touchPart(h, "main.quit");
    EXPECT_EQ(g.screens.get<Options>()->nextStep(), "reset");
    h.runMs(520);
    EXPECT_FALSE(g.screens.get<Recap>()->isBuilt());
    h.runMs(70);
    EXPECT_TRUE(g.screens.get<Recap>()->isBuilt());
    EXPECT_FALSE(g.screens.get<ContinueScreen>()->isBuilt());
    EXPECT_EQ(resumes(), 0);
    EXPECT_TRUE(g.engine->runPaused);  // the run itself stays stopped behind the recap
    // The recap's entrance runs and its buttons take input after it.
    h.runMs(1700);
    EXPECT_FALSE(g.screens.get<Recap>()->inputLocked());
    EXPECT_FALSE(g.screens.get<Options>()->isBuilt());
    EXPECT_FALSE(g.screens.get<ContinueScreen>()->isBuilt());
    EXPECT_EQ(achievements.carousels, 0);
    EXPECT_FALSE(g.isInGame);
}

TEST(OptionsPause, SwitchesWorkOverThePausedRun) {
    Harness h;
    ASSERT_TRUE(openInRun(h));
    Game& g = h.game();
    const float onX = part(g, "main.sfx.thumb")->x;
    touchPart(h, "main.sfx.hit");
    h.runMs(250);
    EXPECT_FALSE(switchOn(g, "sfx"));
    EXPECT_LT(part(g, "main.sfx.thumb")->x, onX - 50);  // the thumb slid while every tween stands still
    EXPECT_EQ(g.preferences.value("volumeSFX", -1), 0);
    EXPECT_TRUE(g.engine->runPaused);
}

TEST(OptionsPause, SuspendDuringARunOpensThePausePanel) {
    Harness h;
    menus_test::toTitle(h);
    EXPECT_TRUE(h.tapAt(menus_test::kPlay));
    for (int i = 0; i < 200 && !h.game().isInGame; ++i) h.runMs(100);
    ASSERT_TRUE(h.game().isInGame);
    h.system(plat::SystemEventType::Suspend);
    h.runMs(50 + kShownMs);
    ASSERT_TRUE(h.game().screens.get<Options>()->isBuilt());
    EXPECT_EQ(h.game().screens.get<Options>()->context(), "pause");
    EXPECT_TRUE(h.game().engine->runPaused);
    touchPart(h, "main.resume");
    h.runMs(600);
    EXPECT_FALSE(h.game().engine->runPaused);
}

TEST(OptionsPause, AfterQuitTheRecapLeadsIntoAFreshRunThatPlaysAndPausesAgain) {
    Harness h;
    ASSERT_TRUE(openInRun(h));
    Game& g = h.game();
    touchPart(h, "main.quit");
    h.runMs(600 + 1700);
    ASSERT_TRUE(g.screens.get<Recap>()->isBuilt());
    ASSERT_FALSE(g.screens.get<Recap>()->inputLocked());
    EXPECT_TRUE(h.tapAt(menus_test::kPlay));  // PLAY AGAIN!
    for (int i = 0; i < 150 && !g.isInGame; ++i) h.runMs(100);
    ASSERT_TRUE(g.isInGame);
    EXPECT_FALSE(g.engine->runPaused);
    EXPECT_FALSE(g.app.tweens().paused());
    EXPECT_FALSE(g.screens.get<Recap>()->isBuilt());
    const int tick = g.engine->getFrameTick();
    h.runMs(500);
    EXPECT_GT(g.engine->getFrameTick(), tick);  // the new run moves
    h.system(plat::SystemEventType::Suspend);
    h.runMs(50 + kShownMs);
    EXPECT_TRUE(g.engine->runPaused);
    EXPECT_EQ(g.screens.get<Options>()->context(), "pause");
}
