// Seeded headless games replayed through the game binary and compared byte for byte
// with what they did when they were recorded: the sound device's log, the display
// tree at chosen frames and the record saved at the end. Each folder here holds one
// game: play.txt (what the player does) and the recorded results. play.txt lines are
// "seed N", "frames N", "tap FRAME PATH" (a button by its dotted name path), "tap
// FRAME X,Y" (stage coordinates), "taps FROM BEFORE EVERY X,Y" (a steady beat of jumps
// anywhere on the run) and "dump FRAME NAME". Every game starts from userdata.json
// here: a first-launch record with 1000 diamonds, so each revive offer it pays for
// is affordable.
//
// A change that alters behaviour on purpose re-records them and says why:
//     KR_RECORD_GOLDEN=1 build/release/unit_tests --gtest_filter='RecordedPlay*'
// (tests/golden/record does the same).
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/game_binary.h"
#include "tests/support/harness.h"

namespace {

using Json = nlohmann::json;

const std::filesystem::path kGoldenDir = std::filesystem::path(KR_SOURCE_RESOURCES).parent_path() / "tests" / "golden";

bool recording() {
    const char* v = std::getenv("KR_RECORD_GOLDEN");
    return v && *v && std::string(v) != "0";
}

// A game's command line and the tree dumps it takes, from its play.txt.
struct Script {
    std::vector<std::string> args;
    std::vector<std::string> dumps;  // names, in frame order
    std::string error;
};

Script readScript(const std::filesystem::path& file, const std::filesystem::path& out) {
    Script s;
    std::istringstream in(test::readWholeFile(file));
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string verb, a, b, c, d;
        words >> verb >> a >> b >> c >> d;
        if (verb == "seed" || verb == "frames") {
            s.args.insert(s.args.end(), {"--" + verb, a});
        } else if (verb == "tap") {
            const bool atPoint = b.find(',') != std::string::npos;
            s.args.insert(s.args.end(), {atPoint ? "--tap" : "--tap-at", a + ":" + b});
        } else if (verb == "taps") {  // from, before, every, where
            const int every = std::atoi(c.c_str());
            if (every <= 0) s.error = file.string() + ":" + std::to_string(lineNo) + ": taps needs a beat";
            for (int f = std::atoi(a.c_str()); every > 0 && f < std::atoi(b.c_str()); f += every)
                s.args.insert(s.args.end(), {"--tap", std::to_string(f) + ":" + d});
        } else if (verb == "dump") {
            s.args.insert(s.args.end(), {"--dump-tree", a + ":" + (out / (b + ".json")).string()});
            s.dumps.push_back(b);
        } else {
            s.error = file.string() + ":" + std::to_string(lineNo) + ": unknown line '" + line + "'";
        }
    }
    return s;
}

// Floats print as the shortest text that reads back the same; whole numbers without ".0".
std::string number(const Json& v) {
    if (!v.is_number_float()) return v.dump();
    const double d = v.get<double>();
    char buf[64];
    const auto f = static_cast<float>(d);
    const auto end = static_cast<double>(f) == d ? std::to_chars(buf, buf + sizeof buf, f).ptr
                                                  : std::to_chars(buf, buf + sizeof buf, d).ptr;
    return std::string(buf, end);
}

// The dump as one line a node, indented by depth, with what every node has by default
// left out: a tenth of the JSON's size and a diff that reads as the tree.
std::string compactTree(const Json& dump) {
    std::string out;
    for (const auto& n : dump) {
        const std::string path = n.value("path", "");
        const auto dot = path.rfind('.');
        const std::string name = dot == std::string::npos ? path : path.substr(dot + 1);
        std::string line(static_cast<size_t>(std::count(path.begin(), path.end(), '.')), ' ');
        line += name + " " + n.value("kind", "");
        if (n.value("id", "") != name) line += " id=" + n.value("id", "");
        line += " " + number(n["x"]) + "," + number(n["y"]);
        if (n.value("xScale", 1.0) != 1 || n.value("yScale", 1.0) != 1)
            line += " scale=" + number(n["xScale"]) + "," + number(n["yScale"]);
        if (n.value("rotation", 0.0) != 0) line += " rot=" + number(n["rotation"]);
        if (n.value("alpha", 1.0) != 1) line += " alpha=" + number(n["alpha"]);
        if (!n.value("visible", true)) line += " hidden";
        if (n.contains("text")) line += " text=" + n["text"].dump();
        if (n.contains("file")) line += " " + n["file"].get<std::string>();
        if (n.contains("frame")) line += "#" + number(n["frame"]);
        // Whatever the dump gains later is compared too.
        for (const auto& [key, value] : n.items())
            if (key != "path" && key != "kind" && key != "id" && key != "x" && key != "y" && key != "xScale" &&
                key != "yScale" && key != "rotation" && key != "alpha" && key != "visible" && key != "text" &&
                key != "file" && key != "frame")
                line += " " + key + "=" + value.dump();
        out += line + "\n";
    }
    return out;
}

// The lines of a text (without their ends); a last line without an end counts as one.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Empty when equal; otherwise the first line that differs, both ways, and for a tree
// the node's path, since the line holds only its name.
std::string firstDifference(const std::string& recorded, const std::string& now, const Json* dump) {
    if (recorded == now) return "";
    const auto a = linesOf(recorded), b = linesOf(now);
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    std::string where = "line " + std::to_string(i + 1);
    if (dump && i < dump->size()) where += " (" + (*dump)[i].value("path", "") + ")";
    return where + "\n  recorded: " + (i < a.size() ? a[i] : "<end>") + "\n  now:      " + (i < b.size() ? b[i] : "<end>");
}

class RecordedPlay : public testing::TestWithParam<std::string> {};

TEST_P(RecordedPlay, PlaysAsRecorded) {
    const auto golden = kGoldenDir / GetParam();
    test::TempDir tmp;
    const auto data = tmp.path() / "data";
    std::filesystem::create_directories(data);
    std::filesystem::copy_file(kGoldenDir / "userdata.json", data / "userdata.json");
    const Script script = readScript(golden / "play.txt", tmp.path());
    ASSERT_EQ(script.error, "");

    std::vector<std::string> args = {"--headless", "--window", "320x180", "--data-dir", data.string(),
                                     "--audio-log", (tmp.path() / "audio.jsonl").string()};
    args.insert(args.end(), script.args.begin(), script.args.end());
    const auto console = tmp.path() / "console.txt";
    ASSERT_EQ(test::launchGame(args, console, console), 0) << test::readWholeFile(console);

    // What is compared: the recording's file name, the text it holds now and, for a
    // tree, the dump it was made from.
    struct Result {
        std::string file, now;
        Json dump;
    };
    std::vector<Result> results = {
        {"audio.jsonl", test::readWholeFile(tmp.path() / "audio.jsonl"), {}},
        {"userdata.json", test::readWholeFile(data / "userdata.json"), {}},
    };
    for (const auto& name : script.dumps) {
        auto dump = Json::parse(test::readWholeFile(tmp.path() / (name + ".json")), nullptr, false);
        ASSERT_TRUE(dump.is_array()) << "no tree dump " << name;
        results.push_back({name + ".tree", compactTree(dump), std::move(dump)});
    }
    if (recording()) {
        // Dumps the play no longer takes must not linger as recordings.
        for (const auto& e : std::filesystem::directory_iterator(golden))
            if (e.path().extension() == ".tree") std::filesystem::remove(e.path());
    }
    for (const auto& [file, now, dump] : results) {
        if (recording()) {
            std::ofstream(golden / file, std::ios::binary) << now;
            continue;
        }
        ASSERT_TRUE(std::filesystem::exists(golden / file)) << file << " was never recorded";
        const std::string diff = firstDifference(test::readWholeFile(golden / file), now, dump.is_array() ? &dump : nullptr);
        EXPECT_EQ(diff, "") << GetParam() << "/" << file << " differs from its recording at " << diff;
    }
}

std::vector<std::string> recordedGames() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(kGoldenDir, ec))
        if (std::filesystem::exists(e.path() / "play.txt")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Games, RecordedPlay, testing::ValuesIn(recordedGames()),
                         [](const testing::TestParamInfo<std::string>& i) { return i.param; });

} // namespace
