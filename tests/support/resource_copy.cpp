/*
 * Builds a tree of symlinks to the game's resources with chosen paths missing, creating real
 * directories only where something beneath them is left out.
 */
#include "tests/support/resource_copy.h"

namespace test {
namespace fs = std::filesystem;

namespace {

void mirror(const fs::path& from, const fs::path& into, const std::vector<fs::path>& leftOut) {
    fs::create_directories(into);
    for (const auto& e : fs::directory_iterator(from)) {
        const auto name = e.path().filename();
        bool skip = false;
        std::vector<fs::path> below;
        for (const auto& p : leftOut) {
            if (p.empty() || *p.begin() != name) continue;
            // Leaving out "a/b.png": at "a" the rest is "b.png", so "a" becomes a real directory,
            // and the recursion skips the file there.
            const fs::path rest = p.lexically_relative(name);
            if (rest == ".") skip = true;
            else below.push_back(rest);
        }
        if (skip) continue;
        if (below.empty()) fs::create_symlink(e.path(), into / name);
        else mirror(e.path(), into / name, below);
    }
}

} // namespace

void linkResourcesExcept(const fs::path& to, const std::vector<fs::path>& leftOut) {
    mirror(KR_SOURCE_RESOURCES, to, leftOut);
}

} // namespace test
