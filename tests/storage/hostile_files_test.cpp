// Files a hostile player or a broken install puts where the game expects its own:
// the start never waits on them, never reads them whole, and says once what it
// does without them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/runtime/platform.h"
#include "src/main/game.h"
#include "tests/support/harness.h"
#include "tests/support/resource_copy.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRes = KR_SOURCE_RESOURCES;

std::string be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// A PNG that claims w x h in its header; what follows would never decode.
std::string claimingPng(std::uint32_t w, std::uint32_t h) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(w) + be32(h) + std::string(4096, '\x7f');
}

std::string head(const fs::path& file, std::size_t bytes) {
    std::ifstream in(file, std::ios::binary);
    std::string s(bytes, '\0');
    in.read(s.data(), static_cast<std::streamsize>(bytes));
    s.resize(static_cast<std::size_t>(in.gcount()));
    return s;
}

std::size_t linesWith(const std::string& text, const std::string& word, const std::string& also = "") {
    std::istringstream in(text);
    std::size_t n = 0;
    for (std::string line; std::getline(in, line);)
        n += line.find(word) != std::string::npos && line.find(also) != std::string::npos;
    return n;
}

// The loading screen hands over to the title at 0.5 s + 9.2 s on this build; its intro takes 1.7 s.
constexpr double kTitleAtMs = 500 + 9200 + 2000;

} // namespace

TEST(HostileFiles, FifosAndOversizedPicturesAndFontsInTheResourcesNeitherHangNorBlankTheStart) {
    struct Planted {
        const char* path;
        enum { Fifo, Bytes } kind;
        std::string bytes;
        const char* said;  // in the one line about it
    };
    const std::vector<Planted> planted{
        {"images/title/loader.png", Planted::Fifo, "", "a FIFO"},
        {"images/title/bg-best.png", Planted::Bytes, claimingPng(12000, 12000), "bytes decoded"},
        {"images/title/btn-play.png", Planted::Bytes, claimingPng(100000, 100000), "larger than the largest texture"},
        {"images/title/tovan.png", Planted::Bytes, std::string(64u << 20, 'x'), "over the limit"},
        {"fonts/PTMono-Bold.ttf", Planted::Fifo, "", "a FIFO"},
        {"fonts/Oswald-Bold.ttf", Planted::Bytes, head(kRes / "fonts/Oswald-Bold.ttf", 20000), "draws nothing"},
        {"audio/ios/welcome_128.mp3", Planted::Fifo, "", "a FIFO"},
        {"game/info/json/variables.json", Planted::Fifo, "", "a FIFO"},
        {"spine-orlix/character.json", Planted::Fifo, "", "a FIFO"},
        {"spine-orlix/sheets/spine_half_01.json", Planted::Fifo, "", "a FIFO"},
    };
    test::TempDir tmp;
    const fs::path res = tmp.path() / "res";
    std::vector<fs::path> paths;
    for (const auto& p : planted) paths.emplace_back(p.path);
    test::linkResourcesExcept(res, paths);
    for (const auto& p : planted) {
        if (p.kind == Planted::Fifo) ASSERT_EQ(::mkfifo((res / p.path).c_str(), 0600), 0) << p.path;
        else std::ofstream(res / p.path, std::ios::binary) << p.bytes;
    }

    test::Harness::Options o;
    o.launchType = "Apple";
    o.resourceDir = res;
    o.render = true;
    testing::internal::CaptureStderr();
    std::string err;
    {
        test::Harness h(o);
        h.game().userdata["tutorials"]["main"] = true;  // the title, not the slides over it
        h.runMs(kTitleAtMs);
        err = testing::internal::GetCapturedStderr();
        EXPECT_NE(h.find("layer_menus.grp_main.main.play"), nullptr) << "the title is up";
        // Texts in the broken faces still draw, in the fallback face.
        auto& fonts = *h.platform().fonts();
        EXPECT_EQ(fonts.lineWidth("oswald", 40, "PLAY"), fonts.lineWidth("native", 40, "PLAY"));
        EXPECT_EQ(fonts.lineWidth("ptmonobold", 28, "SHOP"), fonts.lineWidth("native", 28, "SHOP"));
        EXPECT_GT(fonts.lineWidth("oswald", 40, "PLAY"), 0);
    }
    // One line for each, naming it (by its path without the extension, as the
    // sheet tables are named) and saying what is wrong with it.
    for (const auto& p : planted) {
        SCOPED_TRACE(p.path);
        const std::string stem = (fs::path(p.path).parent_path() / fs::path(p.path).stem()).string();
        EXPECT_EQ(linesWith(err, stem, p.said), 1u) << err;
    }
    EXPECT_EQ(linesWith(err, "fonts: cannot use \"oswald\""), 1u) << err;
    EXPECT_EQ(linesWith(err, "fonts: cannot use \"ptmonobold\""), 1u) << err;
}

TEST(HostileFiles, ASocialProfileThatIsADeviceOrAFifoIsRefusedUnread) {
    for (const char* kind : {"fifo", "zero", "large"}) {
        SCOPED_TRACE(kind);
        test::TempDir data;
        const auto file = data.path() / "userData.text";
        if (std::string(kind) == "fifo") ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        else if (std::string(kind) == "zero") fs::create_symlink("/dev/zero", file);
        else std::ofstream(file) << "{\"id\":\"" << std::string((1u << 20) + 1, '7') << "\"}";
        test::Harness::Options o;
        o.dataDir = data.path();
        testing::internal::CaptureStderr();
        test::Harness h(o);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(h.game().fbUserData.is_object());
        EXPECT_TRUE(h.game().fbUserData.empty());
        EXPECT_EQ(linesWith(err, "files: refused " + file.string()), 1u) << err;
    }
}
