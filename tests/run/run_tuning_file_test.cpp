// The tuning file as start-up reads it: a missing key keeps its start value, a
// missing or damaged file keeps them all, with one console line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "src/game/engine/engine.h"
#include "src/game/gui/gui.h"
#include "src/main/game.h"
#include "tests/support/harness.h"
#include "tests/support/resource_copy.h"

namespace fs = std::filesystem;

namespace {


// The shipped resources with our own tuning file (none when text is empty).
void linkResources(const fs::path& to, const std::optional<std::string>& text) {
    // The same relative path serves to leave the shipped file out and to write ours in its place.
    const fs::path json = fs::path("game") / "info" / "json" / "variables.json";
    test::linkResourcesExcept(to, {json});
    // A text that is present but empty still creates a file of zero bytes; std::nullopt creates
    // none. The last two cases differ just here.
    if (text) std::ofstream(to / json) << *text;
}

// A line holding the word twice counts once, so the result is a number of console lines, not of
// mentions.
size_t countLines(const std::string& text, const std::string& word) {
    std::istringstream in(text);
    size_t n = 0;
    for (std::string line; std::getline(in, line);) n += line.find(word) != std::string::npos;
    return n;
}

} // namespace

TEST(RunTuningFile, MissingKeysAndDamagedFilesKeepTheStartValues) {
    struct Case {
        const char* what;
        std::optional<std::string> text;
        double lowSpeed, specialTime;
        size_t lines;
    };
    const engine::Tuning start;
    // Multiplying by 1.0 yields a double whatever the field's own type, as braces refuse to narrow
    // a non-constant integer to double.
    const Case cases[] = {
        {"one key only", R"([{"variable": "BASE_SPEED_LOW", "value": 900}])", 900, start.SPECIAL_TIME * 1.0, 0},
        {"not JSON", "[{\"variable\": ", start.BASE_SPEED_LOW, start.SPECIAL_TIME * 1.0, 1},
        {"not a list", R"({"BASE_SPEED_LOW": 900})", start.BASE_SPEED_LOW, start.SPECIAL_TIME * 1.0, 1},
        {"empty file", "", start.BASE_SPEED_LOW, start.SPECIAL_TIME * 1.0, 1},
        {"no file", std::nullopt, start.BASE_SPEED_LOW, start.SPECIAL_TIME * 1.0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir res;
        linkResources(res.path() / "r", c.text);
        test::Harness::Options o;
        o.launchType = "Apple";
        o.resourceDir = res.path() / "r";
        // Capture starts before the harness exists, so whatever start-up prints is in it. It is
        // read before the harness goes away, which keeps shutdown output out of the count.
        testing::internal::CaptureStderr();
        std::string err;
        {
            test::Harness h(o);
            h.runMs(3000);  // the loading screen reads the table at 2.5 s
            err = testing::internal::GetCapturedStderr();
            const auto& t = h.game().engine->tuning();
            EXPECT_EQ(t.BASE_SPEED_LOW, c.lowSpeed);
            EXPECT_EQ(t.SPECIAL_TIME, c.specialTime);
            // None of the cases names these two keys, so even the file that loads must leave them
            // at their start values.
            EXPECT_EQ(t.BASE_SPEED_HIGH, start.BASE_SPEED_HIGH);
            EXPECT_EQ(t.RAIL_DAMAGE, start.RAIL_DAMAGE);
            EXPECT_DOUBLE_EQ(h.game().gui->getFeetScale(), 0.02);
        }
        EXPECT_EQ(countLines(err, "variables.json"), c.lines) << err;
    }
}
