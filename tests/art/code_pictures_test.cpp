// Every picture path written out in the game's code must ship, decode and come with its
// "@2x" at twice the pixels. The hand-kept list in picture_paths.h cannot notice a path
// that code gains later; reading the code can.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <string>

#include "tests/art/png_size.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRes = KR_SOURCE_RESOURCES;

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Literal paths under images/ and spine-orlix/ outside comments; templates such as
// "billboard%02d.png" or "icon-<id>.png" are built at run time and skipped.
std::set<std::string> picturePathsInCode() {
    static const std::regex literal(R"re("((?:images|spine-orlix)/[^"%<>{}]*\.png)")re");
    std::set<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(kRes.parent_path() / "src")) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            const auto first = line.find_first_not_of(" \t");
            if (first == std::string::npos || line.compare(first, 2, "//") == 0) continue;
            for (std::sregex_iterator m(line.begin(), line.end(), literal), end; m != end; ++m) out.insert((*m)[1]);
        }
    }
    return out;
}

TEST(ArtPictures, EveryPicturePathInTheCodeShipsWithItsDoubleSize) {
    const auto paths = picturePathsInCode();
    // The run's sheets alone are seven: an empty scan means the scan broke, not the art.
    ASSERT_GE(paths.size(), 7u);
    for (const auto& p : paths) {
        const fs::path file = kRes / p;
        Surface one(IMG_Load(file.string().c_str()));
        ASSERT_TRUE(one) << p << ": " << IMG_GetError();
        Surface two(IMG_Load(art_test::twoX(file).string().c_str()));
        ASSERT_TRUE(two) << art_test::twoX(file) << ": " << IMG_GetError();
        EXPECT_EQ(two->w, 2 * one->w) << p;
        EXPECT_EQ(two->h, 2 * one->h) << p;
    }
}

} // namespace
