// Equipped ids in the saved record are the player's to edit: whatever they hold,
// the game opens nothing outside its resources and its data folder, and an id it
// does not know gives way to the default item with one line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/common/profile.h"
#include "tests/support/game_binary.h"
#include "tests/support/harness.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRes = KR_SOURCE_RESOURCES;

// The game's stderr after a headless start (past the world build at 2.5 s, which
// dresses the rider and builds the super-mode vehicle) with every opened file logged.
std::string runLoggingOpens(const fs::path& data, const fs::path& errFile) {
    const int code = test::launchGame({"--headless", "--frames", "160", "--resources", kRes.string(), "--data-dir",
                                       data.string()},
                                      errFile, errFile, {"KR_LOG_OPENS=1"});
    EXPECT_EQ(code, 0) << test::readWholeFile(errFile);
    return test::readWholeFile(errFile);
}

std::vector<std::string> linesWith(const std::string& text, const std::string& word) {
    std::istringstream in(text);
    std::vector<std::string> found;
    for (std::string line; std::getline(in, line);)
        if (line.find(word) != std::string::npos) found.push_back(line);
    return found;
}

bool inside(const fs::path& file, const fs::path& dir) {
    const auto rel = fs::weakly_canonical(file).lexically_relative(fs::weakly_canonical(dir));
    return !rel.empty() && *rel.begin() != "..";
}

} // namespace

TEST(HostileIds, AnIdFromTheRecordNeverChoosesAFileOutsideTheGame) {
    test::TempDir tmp;
    // A picture outside the game that a climbing id could reach.
    const fs::path outside = tmp.path() / "outside";
    fs::create_directories(outside);
    fs::copy_file(kRes / "images/purchase/board06.png", outside / "evil.png");
    const std::string climb = (fs::relative(outside, kRes / "images/purchase") / "evil").string();

    struct Case {
        const char* what;
        const char* field;
        nlohmann::ordered_json id;
    };
    const Case cases[] = {
        {"climbing with ..", "board", climb},
        {"an absolute path", "board", (outside / "evil").string()},
        {"a separator inside", "board", "board06/../board06"},
        {"a backslash", "board", "..\\board06"},
        {"a NUL cutting the extension", "board", climb + ".png" + std::string(1, '\0')},
        {"over-long", "board", std::string(5000, 'b')},
        {"unknown", "board", "board99"},
        {"another kind's id", "board", "shirt02"},
        {"not a text", "board", 6},
        {"unknown skater", "skater", "skater08"},
        {"climbing skater", "skater", "../skater01"},
        {"climbing shirt", "shirt", "../../shirt02"},
        {"climbing pants", "pants", "pants07/.."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path data = tmp.path() / "data";
        fs::remove_all(data);
        fs::create_directories(data);
        plat::VirtualClock clock{1798675200};
        plat::Storage storage(kRes, data, {});
        Loadsave loadsave(storage);
        nlohmann::ordered_json preferences, userdata;
        Profile profile(loadsave, clock, preferences, userdata);
        userdata = profile.defaultUserData();
        userdata[c.field] = c.id;
        std::ofstream(data / "userdata.json", std::ios::binary) << userdata.dump();

        const std::string err = runLoggingOpens(data, tmp.path() / "stderr.txt");
        const auto opened = linesWith(err, "files: opened ");
        EXPECT_GT(opened.size(), 10u) << "the start opened its pictures and tables";
        for (const auto& line : opened) {
            const fs::path file = line.substr(line.find("files: opened ") + 14);
            EXPECT_TRUE(inside(file, kRes) || inside(file, data)) << line;
        }
        EXPECT_TRUE(linesWith(err, "files: refused").empty()) << err;
        // One line on the record: the id gives way to the default (a field that is no
        // text at all is reset as any wrongly typed field is).
        std::size_t said = 0;
        for (const auto& line : linesWith(err, "userdata.json: "))
            said += line.find(std::string(" ") + c.field) != std::string::npos;
        EXPECT_EQ(said, 1u) << err;
    }
}
