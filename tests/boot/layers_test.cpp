/*
 * Reads the source tree itself and fails if a folder includes a header from a part it must not
 * depend on. includesOf collects the offending lines of one folder, and the test runs it for each
 * rule in a table.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Every include of a folder that names one of the given prefixes, as "file: include".
std::vector<std::string> includesOf(const fs::path& folder, const std::vector<std::string>& banned) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            // Matches quoted includes that start at the first column; indented ones and those in
            // angle brackets are passed over.
            if (line.rfind("#include \"", 0) != 0) continue;
            // The text before the path, up to and including the quote, is ten characters long, so
            // the comparison starts at index 10.
            for (const auto& prefix : banned)
                if (line.compare(10, prefix.size(), prefix) == 0)
                    found.push_back(fs::relative(entry.path(), folder.parent_path()).string() + ": " + line);
        }
    }
    return found;
}

} // namespace

TEST(Layers, NoFolderIncludesWhatItMustNotKnow) {
    // The source root is taken as the parent of the resources folder, whose path is set at build
    // time.
    const fs::path root = fs::path(KR_SOURCE_RESOURCES).parent_path();
    struct Rule {
        const char* folder;
        std::vector<std::string> banned;
    } rules[] = {
        {"platform", {"src/"}},
        {"src/game", {"src/menus/"}},
        {"src/common", {"src/game/", "src/menus/"}},
        {"src/audio", {"src/game/", "src/menus/"}},
    };
    // Comparing with an empty list makes a failure print the offending files and lines. A folder
    // that no longer exists makes the directory iterator throw, so a rename cannot turn a rule
    // into a silent pass.
    for (const auto& r : rules) EXPECT_EQ(includesOf(root / r.folder, r.banned), std::vector<std::string>{}) << r.folder;
}
