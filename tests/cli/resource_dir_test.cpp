#include <gtest/gtest.h>

#include <filesystem>

#include "src/main/session.h"
#include "tests/support/harness.h"

namespace fs = std::filesystem;

// A binary finds its resources beside itself (a build or an unpacked folder), else where an
// install puts them from its bin folder, else the fallback (the source tree's).
TEST(ResourceDir, BesideTheBinaryThenTheInstalledShareThenTheFallback) {
    struct Case {
        const char* what;
        bool beside, besideHasFonts, installed;
        const char* expected;  // from the scratch root; "" for the fallback
    } cases[] = {
        {"beside the binary", true, true, true, "bin/resources"},
        {"installed", false, false, true, "share/krewz/resources"},
        {"a stray folder beside it without fonts", true, false, true, "share/krewz/resources"},
        {"nowhere", false, false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir root;
        const fs::path bin = root.path() / "bin";
        fs::create_directories(bin);
        if (c.beside) fs::create_directories(bin / "resources" / (c.besideHasFonts ? "fonts" : "images"));
        if (c.installed) fs::create_directories(root.path() / "share/krewz/resources/fonts");
        const fs::path fallback = root.path() / "source/resources";
        const fs::path got = resourceDirFor(bin, fallback);
        EXPECT_EQ(got, *c.expected ? (root.path() / c.expected).lexically_normal() : fallback);
    }
    EXPECT_EQ(resourceDirFor({}, "fallback"), fs::path("fallback"));
}
