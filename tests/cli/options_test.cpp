/*
 * Feeds argument lists to the command-line parser and checks the options or the error text that
 * come back, without starting the game. Good input must leave the error empty and fill the
 * options; bad input must give a short, single-line error that names the culprit. Scripted actions
 * are also held against the frame limit, so that one which could never happen is refused at the
 * start. The last test ties the usage text to the flags.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/main/options.h"

namespace {

// Takes the arguments by value so a test can write them as a brace list. The list starts at the
// first real argument, with no program name before it, and `{}` stands for a start without
// arguments.
ParseResult parse(std::vector<std::string> args) { return parseOptions(args); }

} // namespace

TEST(Options, GoodArguments) {
    // The frames agree with each other: the limit is 300, the last screenshot sits exactly on it
    // and every input comes earlier. The seed is the largest 32-bit value; one more is refused in
    // the table of bad arguments. --audio-log is accepted here because --headless is given too.
    const auto r = parse({"--headless", "--data-dir", "save dir", "--resources", "res", "--window", "800x600",
                          "--seed", "4294967295", "--frames", "300", "--screenshot", "10:shots/a.png",
                          "--screenshot", "300:b.png", "--dump-tree", "5:t.json", "--tap", "7:-120.5,64",
                          "--tap-at", "8:layer_menus.grp_main.main.play", "--tap-if", "11:layer_menus.carousel.close", "--key", "9:escape", "--swipe", "12:300,0,-300.5,10", "--event", "20:suspend", "--event", "21:resume", "--audio-log",
                          "audio.jsonl", "--fullscreen", "--virtual-clock"});
    // Fatal on purpose: after a parse error the lists below may be empty, and indexing them would
    // be undefined. The size checks before each index are fatal for the same reason.
    ASSERT_EQ(r.error, "");
    const auto& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_TRUE(o.virtualClock);
    EXPECT_FALSE(o.help);
    EXPECT_EQ(o.dataDir, "save dir");
    EXPECT_EQ(o.resources, "res");
    EXPECT_EQ(o.windowWidth, 800);
    EXPECT_EQ(o.windowHeight, 600);
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.frames, 300);
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[0].frame, 10);
    EXPECT_EQ(o.screenshots[0].file, "shots/a.png");
    ASSERT_EQ(o.treeDumps.size(), 1u);
    EXPECT_EQ(o.treeDumps[0].file, "t.json");
    // --tap, --tap-at and --tap-if fill one list in command-line order. A tap by coordinates has
    // an empty path, one by path carries its node path, and ifShown alone tells --tap-if from
    // --tap-at.
    ASSERT_EQ(o.taps.size(), 3u);
    EXPECT_FLOAT_EQ(o.taps[0].x, -120.5f);
    EXPECT_FLOAT_EQ(o.taps[0].y, 64);
    EXPECT_EQ(o.taps[0].path, "");
    EXPECT_EQ(o.taps[1].frame, 8);
    EXPECT_EQ(o.taps[1].path, "layer_menus.grp_main.main.play");
    EXPECT_FALSE(o.taps[1].ifShown);
    EXPECT_EQ(o.taps[2].frame, 11);
    EXPECT_EQ(o.taps[2].path, "layer_menus.carousel.close");
    EXPECT_TRUE(o.taps[2].ifShown);
    ASSERT_EQ(o.swipes.size(), 1u);
    EXPECT_EQ(o.swipes[0].frame, 12);
    EXPECT_FLOAT_EQ(o.swipes[0].x, 300);
    // A swipe reads as frame:x,y,toX,toY, so "12:300,0,-300.5,10" ends at -300.5,10.
    EXPECT_FLOAT_EQ(o.swipes[0].toX, -300.5f);
    EXPECT_FLOAT_EQ(o.swipes[0].toY, 10);
    ASSERT_EQ(o.keys.size(), 1u);
    EXPECT_EQ(o.keys[0].key, "escape");
    ASSERT_EQ(o.events.size(), 2u);
    EXPECT_EQ(o.events[1].type, "resume");
    EXPECT_EQ(o.audioLog, "audio.jsonl");
}

TEST(Options, OnlineAddressesEndInASlash) {
    const auto r = parse({"--graph", "http://127.0.0.1:5000/graph", "--web", "https://api.example.com/v1/", "--app-id", "42"});
    ASSERT_EQ(r.error, "");
    // The missing slash is added to the first address, while the second already ends in one and
    // must not get another.
    EXPECT_EQ(r.options.graphUrl, "http://127.0.0.1:5000/graph/");
    EXPECT_EQ(r.options.webUrl, "https://api.example.com/v1/");
    EXPECT_EQ(r.options.appId, "42");
    // An address that was not given stays unset and does not fail the parse.
    EXPECT_FALSE(r.options.dialogUrl);
}

TEST(Options, DefaultsWithoutArguments) {
    const auto r = parse({});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.windowWidth, 1366);
    EXPECT_EQ(r.options.windowHeight, 768);
    EXPECT_FALSE(r.options.headless);
    EXPECT_FALSE(r.options.virtualClock);
    // Frames and seed have no default number: they test false until their flag is given.
    EXPECT_FALSE(r.options.frames);
    EXPECT_FALSE(r.options.seed);
    EXPECT_TRUE(parse({"-h"}).options.help);
    EXPECT_TRUE(parse({"--help"}).options.help);
}

// Every bad argument gives one line naming what was wrong.
TEST(Options, BadArgumentsGiveOneLine) {
    struct Case {
        std::vector<std::string> args;
        // Text the error must contain: usually the flag, but "--headless" where that flag is what
        // the arguments lack, and the cleaned or shortened argument for hostile text.
        // "--bad\noption\r" must come out as "--bad?option?", each line break turned into a
        // question mark.
        const char* mentions;
    } cases[] = {
        {{"--window", "10x10"}, "--window"},
        {{"--window", "800"}, "--window"},
        {{"--window", "800x600x"}, "--window"},
        {{"--window", "x600"}, "--window"},
        {{"--window", "99999x600"}, "--window"},
        {{"--window"}, "--window"},
        {{"--tap", "5:abc"}, "--tap"},
        {{"--tap", "5:1"}, "--tap"},
        {{"--tap", "5:1,2,3"}, "--tap"},
        {{"--tap", "5:nan,1"}, "--tap"},
        {{"--tap", "5:1e400,1"}, "--tap"},
        {{"--tap", "x:1,2"}, "--tap"},
        {{"--tap", "-1:1,2"}, "--tap"},
        {{"--tap-at", "5:"}, "--tap-at"},
        {{"--tap-at", "5:main.play button"}, "--tap-at"},
        {{"--tap-at", "5:main..play"}, "--tap-at"},
        {{"--tap-at", "5:.main"}, "--tap-at"},
        {{"--tap-at", "layer_menus"}, "--tap-at"},
        {{"--tap-if", "5:main..play"}, "--tap-if"},
        {{"--tap-if", "5:"}, "--tap-if"},
        {{"--frames", "-1"}, "--frames"},
        {{"--frames", "ten"}, "--frames"},
        {{"--frames", "1e3"}, "--frames"},
        {{"--frames"}, "--frames"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "4294967296"}, "--seed"},
        {{"--screenshot", "10"}, "--screenshot"},
        {{"--screenshot", "10:"}, "--screenshot"},
        {{"--screenshot", "0:a.png"}, "--screenshot"},  // taken after a frame: never at 0
        {{"--dump-tree", ":t.json"}, "--dump-tree"},
        {{"--key", "3"}, "--key"},
        {{"--swipe", "3:1,2,3"}, "--swipe"},
        {{"--swipe", "3:1,2,3,4,5"}, "--swipe"},
        {{"--swipe", "3:1,2,,4"}, "--swipe"},
        {{"--swipe", "3:1,2,3,nan"}, "--swipe"},
        {{"--swipe", "1,2,3,4"}, "--swipe"},
        {{"--headless", "--frames", "30", "--swipe", "30:0,0,9,9"}, "--swipe"},
        {{"--event", "3:explode"}, "--event"},
        {{"--data-dir"}, "--data-dir"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--audio-log", "a.jsonl"}, "--headless"},
        {{"--frobnicate"}, "--frobnicate"},
        {{"--graph", "graph.example.com"}, "--graph"},
        {{"--web"}, "--web"},
        {{"--dialog", "ftp://x/"}, "--dialog"},
        {{"--app-id", ""}, "--app-id"},
        {{"level7"}, "level7"},
        // Scripted past the end it would never happen.
        {{"--headless", "--frames", "30", "--screenshot", "31:a.png"}, "--screenshot"},
        {{"--headless", "--frames", "30", "--dump-tree", "40:t.json"}, "--dump-tree"},
        {{"--headless", "--frames", "30", "--tap", "30:0,0"}, "--tap"},
        {{"--headless", "--frames", "30", "--tap-at", "31:main.play"}, "--tap"},
        {{"--headless", "--frames", "30", "--tap-if", "30:main.play"}, "--tap"},
        {{"--headless", "--frames", "30", "--key", "30:s"}, "--key"},
        {{"--headless", "--frames", "30", "--event", "99:suspend"}, "--event"},
        // Hostile text in an argument stays on the one line.
        {{"--window", "10\nx10"}, "--window"},
        {{"--bad\noption\r"}, "--bad?option?"},
        {{std::string(5000, 'z')}, "zzz..."},
    };
    for (const auto& c : cases) {
        const auto r = parse(c.args);
        std::string shown;
        // Labels a failing row; the cut to 20 characters keeps the 5000-character argument from
        // flooding the test output.
        for (const auto& a : c.args) shown += a.substr(0, 20) + " ";
        EXPECT_NE(r.error, "") << shown;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << shown;
        EXPECT_EQ(r.error.find('\r'), std::string::npos) << shown;
        // Bounds the whole message, so a long argument has to be shortened before it is quoted.
        EXPECT_LT(r.error.size(), 200u) << shown;
        // A substring match, which is why rows for --tap-at and --tap-if can expect just "--tap".
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << shown << "-> " << r.error;
    }
}

TEST(Options, TheLastFrameIsStillInReach) {
    // With 30 frames, inputs reach frame 29 at most, while screenshots and tree dumps, taken after
    // a frame, may still name 30. The table of bad arguments holds the other side of both limits:
    // a tap at 30 and a screenshot at 31 are refused.
    const auto r = parse({"--headless", "--frames", "30", "--screenshot", "30:a.png", "--dump-tree", "30:t.json",
                          "--tap", "29:0,0", "--key", "29:s", "--event", "29:suspend"});
    EXPECT_EQ(r.error, "");
    // Without a frame limit any frame is reachable.
    EXPECT_EQ(parse({"--screenshot", "1000000:a.png"}).error, "");
}

TEST(Options, UsageNamesEveryOption) {
    const std::string usage = usageText();
    // This list is kept by hand: a new option is checked against the usage text only once its flag
    // is added here.
    for (const char* flag : {"--help", "--data-dir", "--resources", "--window", "--fullscreen", "--headless",
                             "--virtual-clock", "--seed", "--frames", "--screenshot", "--dump-tree", "--tap", "--tap-at", "--tap-if", "--swipe", "--key",
                             "--event", "--audio-log", "--graph", "--dialog", "--web", "--app-id"})
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}
