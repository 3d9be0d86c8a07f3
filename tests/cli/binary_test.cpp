/*
 * Runs the built game as a separate process and judges it by its exit code, its output and the
 * files it leaves: screenshots, tree dumps, saved records and the audio log. Each test works in
 * its own temporary folder, and runGame gathers a run's code and both output streams into one
 * value. Input is scripted through arguments of the form frame:what, so the frame numbers in a
 * test have to agree with each other and with the total number of frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/game_binary.h"
#include "tests/support/harness.h"

namespace {

// The code starts at -1, so a Run that was never filled in does not look like a success.
struct Run {
    int code = -1;
    std::string out, err;
};

using test::readWholeFile;

// Runs the built game as a child process with its output in files.
Run runGame(const std::vector<std::string>& args, const std::filesystem::path& scratch) {
    // Fixed names, so runs that share a scratch folder share these files; the text is read back
    // before another run can replace it.
    const auto outFile = scratch / "stdout.txt", errFile = scratch / "stderr.txt";
    Run r;
    r.code = test::launchGame(args, outFile, errFile);
    r.out = readWholeFile(outFile);
    r.err = readWholeFile(errFile);
    return r;
}

// Width and height from a PNG's header, or zeros when it is not a PNG.
std::pair<uint32_t, uint32_t> pngSize(const std::string& bytes) {
    // A PNG has an 8-byte signature, then a 4-byte length, a 4-byte type, and width and height of
    // 4 bytes each, so 24 bytes are needed. The letters start at index 1, after a non-text byte.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    // Reads four bytes with the highest first: 00 00 05 56 gives 1366. The cast to unsigned char
    // keeps a byte of 0x80 or more from being extended with sign bits.
    auto be = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return {be(16), be(20)};
}

} // namespace

TEST(GameBinary, AHeadlessRunWritesTheScreenshotAndTheTreeDump) {
    test::TempDir tmp;
    const auto data = tmp.path() / "data";
    const auto r = runGame({"--headless", "--frames", "30", "--data-dir", data.string(), "--screenshot",
                            "10:" + (tmp.path() / "a.png").string(), "--dump-tree",
                            "10:" + (tmp.path() / "t.json").string()},
                           tmp.path());
    ASSERT_EQ(r.code, 0) << r.err;
    // No --window was given, so this is also the check of the default size.
    EXPECT_EQ(pngSize(readWholeFile(tmp.path() / "a.png")), (std::pair<uint32_t, uint32_t>{1366, 768}));
    // Bad text gives a discarded value instead of an exception, and that is not an array, so the
    // next line catches it.
    const auto dump = nlohmann::json::parse(readWholeFile(tmp.path() / "t.json"), nullptr, false);
    ASSERT_TRUE(dump.is_array());
    // More than the root and its seven layers, so some content must be in the dump as well.
    ASSERT_GT(dump.size(), 8u);
    for (const auto& e : dump)
        for (const char* key : {"path", "kind", "id", "x", "y", "alpha", "visible"})
            ASSERT_TRUE(e.contains(key)) << key << " missing in " << e.dump();
    std::vector<std::string> paths;
    for (const auto& e : dump) paths.push_back(e["path"]);
    for (const char* layer : {"root.layer_bg", "root.layer_menus", "root.layer_loader", "root.layer_letterbox"})
        EXPECT_NE(std::find(paths.begin(), paths.end(), layer), paths.end()) << layer;
    // The first launch saved both records in the given directory.
    EXPECT_TRUE(std::filesystem::exists(data / "settings.json"));
    EXPECT_TRUE(std::filesystem::exists(data / "userdata.json"));
}

TEST(GameBinary, ABadArgumentExitsWithOneLine) {
    test::TempDir tmp;
    // The fifth case asks for a picture at frame 9 of a run of 5, which could never be taken. The
    // last has a line break inside the value, which must not split the message into two lines.
    const std::vector<std::vector<std::string>> cases = {
        {"--window", "10x10"}, {"--tap", "5:abc"}, {"--frames", "-1"}, {"--no-such-flag"},
        {"--headless", "--frames", "5", "--screenshot", "9:a.png"}, {"--window", "1\n2"},
    };
    for (const auto& args : cases) {
        const auto r = runGame(args, tmp.path());
        EXPECT_NE(r.code, 0) << args[0];
        // One newline in total and, by the next check, at the very end: a single complete line.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args[0] << ": " << r.err;
        EXPECT_FALSE(r.err.empty() || r.err.back() != '\n') << args[0];
        EXPECT_EQ(r.out, "") << args[0];
    }
}

TEST(GameBinary, AMissingResourcesFolderExitsWithOneLine) {
    test::TempDir tmp;
    const auto r = runGame({"--headless", "--frames", "3", "--data-dir", (tmp.path() / "data").string(), "--resources",
                            (tmp.path() / "nothing-here").string()},
                           tmp.path());
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("nothing-here"), std::string::npos) << r.err;
    // The failure must come before anything is saved, so a wrong path leaves no user record
    // behind.
    EXPECT_FALSE(std::filesystem::exists(tmp.path() / "data" / "userdata.json")) << "nothing is booted";
}

TEST(GameBinary, HelpPrintsTheUsage) {
    test::TempDir tmp;
    const auto r = runGame({"--help"}, tmp.path());
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("--screenshot"), std::string::npos);
    EXPECT_EQ(r.err, "");
}

TEST(GameBinary, ATapOnANamePathWithNothingThereFailsTheRun) {
    test::TempDir tmp;
    // The node named by --tap-at has to exist at that frame, and the message must contain the path
    // so the failing step of a script can be found.
    const auto r = runGame({"--headless", "--frames", "4", "--data-dir", (tmp.path() / "data").string(), "--tap-at",
                            "2:layer_menus.no_such_button"},
                           tmp.path());
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("no_such_button"), std::string::npos) << r.err;
}

TEST(GameBinary, APressIfShownWithNothingThereLetsTheRunPass) {
    test::TempDir tmp;
    // The same missing path as in the test above, but --tap-if treats an absent node as nothing to
    // do and does not mention it.
    const auto r = runGame({"--headless", "--frames", "4", "--data-dir", (tmp.path() / "data").string(), "--tap-if",
                            "2:layer_menus.no_such_button"},
                           tmp.path());
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err.find("no_such_button"), std::string::npos) << r.err;
}

TEST(GameBinary, AScreenshotThatCannotBeWrittenFailsTheRun) {
    test::TempDir tmp;
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // game starts. A path below a plain file cannot be created, whatever the user's permissions.
    std::ofstream(tmp.path() / "file") << "x";  // a file where a folder would have to be
    const auto r = runGame({"--headless", "--frames", "3", "--data-dir", (tmp.path() / "data").string(),
                            "--screenshot", "2:" + (tmp.path() / "file" / "a.png").string()},
                           tmp.path());
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("a.png"), std::string::npos) << r.err;
}

// The null device's log, one JSON object per line, on the virtual clock; a log
// that cannot be written fails the run.
TEST(GameBinary, TheAudioLogHoldsWhatPlayedAndWhen) {
    test::TempDir tmp;
    const auto log = tmp.path() / "audio.jsonl";
    // The run has to go past the longer voice delay of 7000 ms; at 60 frames a second, 440 frames
    // are about 7333 ms.
    const auto r = runGame({"--headless", "--frames", "440", "--data-dir", (tmp.path() / "data").string(),
                            "--audio-log", log.string()},
                           tmp.path());
    ASSERT_EQ(r.code, 0) << r.err;
    std::ifstream in(log);
    std::string line;
    int lines = 0;
    // Stays at -1 if the voice never plays, and the time check below then fails.
    double voiceAt = -1;
    while (std::getline(in, line)) {
        ++lines;
        const auto e = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(e.is_object()) << line;
        for (const char* key : {"t", "event", "name", "channel", "volume"}) EXPECT_TRUE(e.contains(key)) << line;
        // value() with a default does not throw on a missing key, so an odd line is reported by
        // the checks above and not by an exception.
        if (e.value("event", "") == "play" && e.value("name", "") == "loader") {
            voiceAt = e["t"].get<double>();
            EXPECT_EQ(e["channel"], 4);
        }
    }
    EXPECT_GT(lines, 60) << "both banks load and the menu track opens";
    // The delay depends on the launch type the tests were built with: 500 ms for one, 7000 ms
    // otherwise. The 17 ms of tolerance is about one frame at 60 a second.
    const double voiceDelay = std::string(KR_LAUNCH_TYPE) == "Apple" ? 500 : 7000;
    EXPECT_NEAR(voiceAt, voiceDelay, 17) << "the welcome voice starts at the build's voice delay";

    // The log's folder does not exist, and the game must report that rather than run without a
    // log.
    const auto bad = runGame({"--headless", "--frames", "3", "--data-dir", (tmp.path() / "data").string(),
                              "--audio-log", (tmp.path() / "no-such-dir" / "a.jsonl").string()},
                             tmp.path());
    EXPECT_NE(bad.code, 0);
    EXPECT_NE(bad.err.find("audio log"), std::string::npos) << bad.err;
}

// The same seed and the same taps play the same run, launch after launch:
// headless, and in a window whose clock steps with its frames; a window without
// OpenGL is drawn by the same software renderer, so it shows the same pixels.
TEST(GameBinary, ASeededRunReplaysExactlyHeadlessAndInAWindowOnAVirtualClock) {
    test::TempDir tmp;
    std::vector<std::string> shots;
    for (const char* mode : {"--headless", "--virtual-clock"}) {
        auto play = [&](const std::string& name) {
            // Each launch gets a folder of its own, such as "a--headless", so it starts without
            // saved records. Sharing one would let the first launch change what the second loads.
            const auto dir = tmp.path() / (name + mode);
            std::filesystem::create_directories(dir);
            std::vector<std::string> args{mode, "--seed", "42", "--window", "320x180", "--frames", "1700",
                                          "--data-dir", (dir / "data").string(), "--dump-tree",
                                          "1700:" + (dir / "t.json").string(), "--screenshot",
                                          "1690:" + (dir / "s.png").string(), "--tap", "1150:20,40"};
            // Nine taps, from frame 1400 in steps of 37 up to 1696, given alike to each launch.
            for (int f = 1400; f < 1700; f += 37) args.insert(args.end(), {"--tap", std::to_string(f) + ":0,0"});
            const auto outFile = dir / "stdout.txt";
            // Both streams go into one file, since they are needed only to explain a failure. The
            // dummy drivers let the windowed mode run on a machine without display or sound.
            const int code = test::launchGame(args, outFile, outFile, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
            EXPECT_EQ(code, 0) << mode << ": " << readWholeFile(outFile);
            return std::pair{readWholeFile(dir / "t.json"), readWholeFile(dir / "s.png")};
        };
        const auto first = play("a"), second = play("b");
        // Two missing dumps would both read as empty and compare equal, so this must hold before
        // the comparison means anything.
        ASSERT_FALSE(first.first.empty()) << mode;
        // The hud shows that play has begun; without this check two identical menus would pass as
        // a replay.
        EXPECT_NE(first.first.find("root.layer_gui.gui.hud"), std::string::npos) << mode << ": the run never started";
        // Compared with == inside EXPECT_TRUE, so a difference does not print two whole dumps; the
        // pictures below are compared the same way.
        EXPECT_TRUE(first.first == second.first) << mode << ": two launches with one seed built different worlds";
        EXPECT_EQ(pngSize(first.second), (std::pair<uint32_t, uint32_t>{320, 180})) << mode;
        EXPECT_TRUE(first.second == second.second) << mode << ": two launches with one seed drew different pictures";
        shots.push_back(first.second);
    }
    // Entry 0 is the headless picture and entry 1 the windowed one, in the order of the mode list.
    EXPECT_TRUE(shots[0] == shots[1]) << "the window drew other pixels than the offscreen game";
}

// A scripted swipe is a drag, as a finger makes it: three turn three of the
// first-launch slides, and one past the last closes them onto the title.
TEST(GameBinary, SwipesTurnTheFirstLaunchSlidesAndOnePastTheLastClosesThem) {
    test::TempDir tmp;
    const auto mid = tmp.path() / "mid.json", end = tmp.path() / "end.json";
    std::vector<std::string> args{"--headless", "--seed", "7", "--window", "320x180", "--frames", "1400",
                                  "--data-dir", (tmp.path() / "data").string(), "--dump-tree", "1240:" + mid.string(),
                                  "--dump-tree", "1400:" + end.string()};
    // Five swipes, at frames 1100, 1150, 1200, 1250 and 1300. The dump at 1240 falls after the
    // third, and the one at 1400 after the last has had 100 frames to settle.
    for (int f = 1100; f <= 1300; f += 50) args.insert(args.end(), {"--swipe", std::to_string(f) + ":300,0,-300,0"});
    const auto r = runGame(args, tmp.path());
    ASSERT_EQ(r.code, 0) << r.err;
    // Gives a null value when the path is not in the dump, so one helper serves both for a node
    // that must be there and for one that must be gone.
    auto find = [](const std::string& dump, const std::string& path) {
        for (const auto& n : nlohmann::json::parse(dump))
            if (n.value("path", "") == path) return n;
        return nlohmann::json();
    };
    const auto strip = find(readWholeFile(mid), "root.layer_menus.grp_main.main.sliderB");
    ASSERT_TRUE(strip.is_object()) << "the slides were not up";
    // Pages lie 1366 units apart, so after three turns the strip stands at -4098.
    EXPECT_FLOAT_EQ(strip.value("x", 0.f), -3 * 1366.f) << "three swipes should show the fourth page";
    const std::string last = readWholeFile(end);
    EXPECT_TRUE(find(last, "root.layer_menus.grp_main.main.sliderB").is_null()) << "the slides are still up";
    EXPECT_TRUE(find(last, "root.layer_menus.grp_main.main.settings").is_object()) << "the title is not up";
}
