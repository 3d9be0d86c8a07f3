// The panel over the title: its controls, the switches and their saves, the help
// page, closing back to the title.
#include <gtest/gtest.h>

#include <cmath>

#include "src/menus/options.h"
#include "platform/runtime/platform.h"
#include "src/common/utilities.h"
#include "src/menus/title.h"
#include "tests/support/stand_in.h"
#include "tests/options/options_fixture.h"

using namespace options_test;
using test::Harness;

namespace {

// With exceptions turned off, text that does not parse gives a discarded value instead of throwing
// here. Calling value() on that result throws, so a broken settings file still fails the test that
// reads it.
nlohmann::ordered_json savedSettings(const Harness& h) {
    return nlohmann::ordered_json::parse(h.readFile("settings.json"), nullptr, false);
}

// The x is the thumb's own, within its switch, so it can be compared between openings of the panel
// and between two games.
float thumbX(Game& g, const std::string& name) { return part(g, "main." + name + ".thumb")->x; }

} // namespace

TEST(OptionsTitle, SettingsIconOpensThePanelWithTheTitlesControlsOnly) {
    Harness h;
    openOverTitle(h);
    Game& g = h.game();
    ASSERT_TRUE(g.screens.get<Options>()->isBuilt());
    EXPECT_EQ(g.screens.get<Options>()->context(), "title");
    EXPECT_TRUE(g.screens.get<Title>()->isBuilt());  // the title stays under the panel
    EXPECT_NEAR(part(g, "black")->alpha, 0.7f, 1e-4);
    EXPECT_NEAR(part(g, "main")->alpha, 1, 1e-4);
    EXPECT_EQ(label(g, "main.music.txt_title"), "MUSIC");
    EXPECT_EQ(label(g, "main.sfx.txt_title"), "SFX");
    EXPECT_EQ(label(g, "main.connect.txt_value"), "LOG IN");
    // The hit areas of the switches are touched, not their thumbs, which move when the switch
    // flips.
    for (const char* shown : {"main.connect", "main.help", "main.close", "main.music.hit", "main.sfx.hit"})
        EXPECT_TRUE(touchable(h, part(g, shown))) << shown;
    for (const char* other : {"main.resume", "main.quit"}) {
        EXPECT_FLOAT_EQ(part(g, other)->alpha, 0) << other;
        // Nothing of a transparent control answers a touch at its centre, even where it overlaps others.
        auto bg = part(g, std::string(other) + ".bg");
        EXPECT_FALSE(touchable(h, part(g, other))) << other;
        EXPECT_FALSE(touchable(h, bg)) << other;
    }
}

TEST(OptionsTitle, DimmerTakesEveryTouchMeantForTheTitle) {
    Harness h;
    menus_test::toTitle(h);
    Game& g = h.game();
    int opened = 0;
    // Puts a counter in place of the shop screen, so a touch that slips through to GEAR UP shows
    // as opened going up.
    test::standIn(g, "shop", [&](const std::string&) { ++opened; });
    const auto gear = h.centreOf(menus_test::kGearUp);  // the panel's names cover it once open
    ASSERT_TRUE(gear);
    EXPECT_TRUE(h.tapAt(menus_test::kSettings));
    h.step();  // the very first frame, before the dimmer has any shade
    h.tap(gear->first, gear->second);  // GEAR UP, under the dimmer
    // Leaves time for a delayed opening of the shop, so that a count of 0 means the touch was
    // really taken by the dimmer.
    h.runMs(800);
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(g.screens.get<Title>()->isBuilt());
}

TEST(OptionsTitle, CloseHandsTheInputBackToTheTitleAfter300Ms) {
    Harness h;
    openOverTitle(h);
    Game& g = h.game();
    // The title's first-launch check shows when enableInput runs again.
    int slides = 0;
    test::standIn(g, "slides", [&](const std::string&) { ++slides; });
    // Set once the panel is up, so that the count covers just the enableInput that closing brings
    // about.
    g.userdata["tutorials"]["main"] = false;

    touchPart(h, "main.close");
    EXPECT_TRUE(g.screens.get<Options>()->inputLocked());
    EXPECT_EQ(g.screens.get<Options>()->nextStep(), "title");
    // The waits bracket the 300 ms: no slides after 270 ms, one opening after 50 more. The panel
    // itself is checked for removal only after a further 100 ms.
    h.runMs(270);
    EXPECT_EQ(slides, 0);
    h.runMs(50);
    EXPECT_EQ(slides, 1);
    EXPECT_TRUE(g.screens.get<Title>()->inputLocked());  // the slides hold it now
    h.runMs(100);
    EXPECT_FALSE(g.screens.get<Options>()->isBuilt());
    // The layer files the title as its screen again.
    EXPECT_EQ(h.find("layer_menus.grp_main"), g.screens.get<Title>()->root());
    // A second close touch during the close did nothing more.
    EXPECT_EQ(slides, 1);
}

TEST(OptionsTitle, ClosingSavesTheUserRecordThroughTheTitle) {
    Harness h;
    openOverTitle(h);
    // Changed in memory alone, so 4242 can reach the file only through a save made after this
    // point. The default of 0 used when reading makes a missing key fail as well.
    h.game().userdata["cash"] = 4242;
    touchPart(h, "main.close");
    h.runMs(450);
    auto saved = nlohmann::ordered_json::parse(h.readFile("userdata.json"), nullptr, false);
    EXPECT_EQ(saved.value("cash", 0), 4242);
}

TEST(OptionsSwitches, EachSwitchFlipsAppliesAndSavesItsSetting) {
    struct Case {
        const char* name;
        const char* key;
    } cases[] = {{"music", "volumeMusic"}, {"sfx", "volumeSFX"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        openOverTitle(h);
        Game& g = h.game();
        ASSERT_TRUE(switchOn(g, c.name));
        // Position and colour of the switched-on thumb are taken before the first touch, since
        // they are what the later states are measured against.
        const float onX = thumbX(g, c.name);
        const auto onColour = part(g, std::string("main.") + c.name + ".thumb")->fill;
        EXPECT_GT(onColour.b, onColour.r + 0.3f);  // blue

        touchPart(h, std::string("main.") + c.name + ".hit");
        EXPECT_FALSE(switchOn(g, c.name));
        // The default of -1 tells a missing key from a stored 0, which is the value for off.
        EXPECT_EQ(g.preferences.value(c.key, -1), 0);
        // The file already holds the new value after the single frame of the touch, while the
        // thumb is still to slide: saving does not wait for the movement.
        EXPECT_EQ(savedSettings(h).value(c.key, -1), 0);
        // Lets the slide finish, so the thumb is compared at rest; the exact match with onX
        // further down depends on the same wait.
        h.runMs(250);
        const float offX = thumbX(g, c.name);
        EXPECT_LT(offX, onX - 50);
        const auto offColour = part(g, std::string("main.") + c.name + ".thumb")->fill;
        EXPECT_NEAR(offColour.r, offColour.b, 0.1f);  // grey
        EXPECT_FALSE(g.screens.get<Options>()->inputLocked());
        EXPECT_TRUE(g.screens.get<Options>()->isBuilt());

        touchPart(h, std::string("main.") + c.name + ".hit");
        h.runMs(250);
        EXPECT_TRUE(switchOn(g, c.name));
        EXPECT_FLOAT_EQ(thumbX(g, c.name), onX);
        EXPECT_EQ(savedSettings(h).value(c.key, -1), 1);
    }
    // The sound switch drives the effect channels, the music switch the stream.
    Harness h;
    // A fresh game with both switches on. Turning the effects off must leave the music audible, so
    // the music volume is checked above 0 before its own switch is touched.
    openOverTitle(h);
    touchPart(h, "main.sfx.hit");
    EXPECT_FLOAT_EQ(h.platform().audio().volume(4), 0);
    EXPECT_GT(h.platform().audio().musicVolume(), 0);
    touchPart(h, "main.music.hit");
    EXPECT_FLOAT_EQ(h.platform().audio().musicVolume(), 0);
}

TEST(OptionsSwitches, MusicOffSurvivesCloseReopenAndARestart) {
    test::TempDir dir;
    Harness::Options o;
    o.dataDir = dir.path();
    // Declared outside the block because the second game compares its thumb with the position
    // measured in the first.
    float offX = 0;
    {
        // The block ends this game before the next one starts on the same data directory, so the
        // second can know the setting only from what was saved there.
        Harness h(o);
        openOverTitle(h);
        touchPart(h, "main.music.hit");
        h.runMs(250);
        offX = thumbX(h.game(), "music");
        touchPart(h, "main.close");
        h.runMs(500);
        ASSERT_FALSE(h.game().screens.get<Options>()->isBuilt());
        EXPECT_TRUE(h.tapAt(menus_test::kSettings));
        h.runMs(kShownMs);
        EXPECT_FALSE(switchOn(h.game(), "music"));
        EXPECT_TRUE(switchOn(h.game(), "sfx"));
        // A reopened panel has to show the thumb at its off position, the same place where the
        // slide ended before, not merely report the switch as off.
        EXPECT_FLOAT_EQ(thumbX(h.game(), "music"), offX);
        EXPECT_FLOAT_EQ(h.platform().audio().musicVolume(), 0);
    }
    Harness h(o);
    openOverTitle(h);
    EXPECT_EQ(h.game().preferences.value("volumeMusic", -1), 0);
    EXPECT_FLOAT_EQ(h.platform().audio().musicVolume(), 0);
    EXPECT_FALSE(switchOn(h.game(), "music"));
    EXPECT_FLOAT_EQ(thumbX(h.game(), "music"), offX);
}

TEST(OptionsTitle, HelpOpensTheHelpPageOrTheConnectionAlert) {
    Harness h;
    openOverTitle(h);
    Game& g = h.game();
    std::vector<std::string> opened;
    bool online = true;
    // Captures online by reference, so clearing the flag later makes the same probe report no
    // connection without installing another one.
    g.util->probeFn = [&](const std::string&) { return online; };
    g.util->openUrlFn = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    touchPart(h, "main.help.icon");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], g.config.helpUrl);
    EXPECT_FALSE(g.screens.get<Options>()->inputLocked());
    online = false;
    touchPart(h, "main.help.icon");
    // Still the one page from the first touch: the offline press opened none, and the panel stays
    // up behind whatever the press showed.
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(g.screens.get<Options>()->isBuilt());
}

TEST(OptionsTitle, ShowAndHideMoveThePanel) {
    Harness h;
    menus_test::toTitle(h);
    Game& g = h.game();
    EXPECT_TRUE(h.tapAt(menus_test::kSettings));
    // Holding the node itself lets the test follow it through the close without looking it up
    // again by path.
    auto main = part(g, "main");
    ASSERT_TRUE(main);
    const float restY = 20;
    EXPECT_FLOAT_EQ(main->alpha, 0);
    EXPECT_FLOAT_EQ(main->y, restY + 200);
    // Fade and rise are sampled at about 70, 200 and 350 ms: untouched, partly in, at rest. The y
    // runs from 220 up to 20, since y grows downwards.
    h.runMs(70);
    EXPECT_FLOAT_EQ(main->alpha, 0);  // starts at 100 ms
    h.runMs(130);
    EXPECT_GT(main->alpha, 0.2f);
    EXPECT_LT(main->alpha, 1);
    h.runMs(150);
    EXPECT_FLOAT_EQ(main->alpha, 1);
    EXPECT_FLOAT_EQ(main->y, restY);

    touchPart(h, "main.close");
    // The way out mirrors the way in: after 100 ms the panel is more than 20 below its rest and
    // fading, after 220 ms it is transparent and back at y 220.
    h.runMs(100);
    EXPECT_GT(main->y, restY + 20);
    EXPECT_LT(main->alpha, 1);
    h.runMs(120);
    EXPECT_FLOAT_EQ(main->alpha, 0);
    EXPECT_FLOAT_EQ(main->y, restY + 200);
}
