// Decoding a picture straight into pixels its caller owns: the same bytes SDL's
// own loader and conversion give, rows laid where the caller says, and damaged,
// cut or oversized files refused with one line.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/storage/picture_file.h"
#include "tests/support/harness.h"

using namespace plat;

namespace {

// Every channel varies, alpha from clear to opaque, so a swapped or dropped byte shows.
void writeNoisyPng(const std::filesystem::path& file, int w, int h, bool alpha) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, alpha ? 32 : 24, alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(s, nullptr);
    const int bpp = alpha ? 4 : 3;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Uint8 v[4] = {static_cast<Uint8>(x * 7 + y * 3), static_cast<Uint8>(x * y * 5 + 11),
                                static_cast<Uint8>(255 - x * 6), static_cast<Uint8>((x * 29 + y * 17) % 256)};
            std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * bpp, v, bpp);
        }
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0);
    SDL_FreeSurface(s);
}

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What SDL's loader makes of the file, in the layout asked for, rows packed.
std::vector<Uint8> bySdl(const std::filesystem::path& file, Uint32 format) {
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    EXPECT_NE(raw, nullptr);
    if (!raw) return {};
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, format, 0);
    SDL_FreeSurface(raw);
    std::vector<Uint8> out;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        out.insert(out.end(), row, row + s->w * 4);
    }
    SDL_FreeSurface(s);
    return out;
}

} // namespace

TEST(PictureDecode, DecodesIntoTheCallersRowsAsSdlWouldLoadThem) {
    test::TempDir dir;
    struct Case {
        const char* name;
        bool alpha;
        Uint32 format;
        int padding;  // bytes the caller keeps after each row
    } cases[] = {
        {"rgba.png", true, SDL_PIXELFORMAT_RGBA32, 0},
        {"rgba-padded.png", true, SDL_PIXELFORMAT_RGBA32, 12},
        {"rgb.png", false, SDL_PIXELFORMAT_RGB888, 0},
        {"rgb-padded.png", false, SDL_PIXELFORMAT_RGB888, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int w = 37, h = 23;
        writeNoisyPng(dir.path() / c.name, w, h, c.alpha);
        std::vector<std::string> logged;
        auto pic = openPicture(dir.path() / c.name, {}, [&](std::string_view l) { logged.emplace_back(l); });
        ASSERT_TRUE(pic.has_value());
        EXPECT_EQ(pic->width(), w);
        EXPECT_EQ(pic->height(), h);
        EXPECT_EQ(pic->hasAlpha(), c.alpha);
        EXPECT_EQ(pic->sdlFormat(), c.format);

        const int pitch = w * 4 + c.padding;
        std::vector<Uint8> room(static_cast<size_t>(pitch) * h, 0xA5);
        ASSERT_TRUE(pic->decodeInto(room.data(), pitch));
        std::vector<Uint8> rows;
        for (int y = 0; y < h; ++y) {
            rows.insert(rows.end(), room.begin() + y * pitch, room.begin() + y * pitch + w * 4);
            for (int i = w * 4; i < pitch; ++i) EXPECT_EQ(room[y * pitch + i], 0xA5) << "row " << y << " spilt into the padding";
        }
        EXPECT_EQ(rows, bySdl(dir.path() / c.name, c.format));
        EXPECT_TRUE(logged.empty());

        // The surface loader decodes the same way.
        const SurfacePtr s = loadPicture(dir.path() / c.name, {}, nullptr);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->format->format, c.format);
        EXPECT_EQ(std::memcmp(s->pixels, rows.data(), rows.size()), 0);
    }
}

TEST(PictureDecode, RefusesDamagedCutAndOversizedFilesWithOneLine) {
    test::TempDir dir;
    writeNoisyPng(dir.path() / "good.png", 64, 48, true);
    const std::string good = readAll(dir.path() / "good.png");
    ASSERT_GT(good.size(), 200u);
    std::string badCrc = good;
    badCrc[29] = static_cast<char>(badCrc[29] ^ 0x40);  // the header chunk's checksum
    struct Case {
        const char* what;
        std::string bytes;
        PictureLimits limits;
        bool opens;  // the header is fine, the damage shows only while decoding
    } cases[] = {
        {"damaged after a valid header", good.substr(0, 33) + std::string(300, '\x5a'), {}, false},
        {"cut in half", good.substr(0, good.size() / 2), {}, true},
        {"its last compressed bytes gone", good.substr(0, good.size() - 30), {}, true},
        {"a header whose checksum fails", badCrc, {}, false},
        {"cut inside its header", good.substr(0, 20), {}, false},
        {"not a picture at all", "just some text, not a PNG", {}, false},
        {"empty", "", {}, false},
        {"wider than allowed", good, {32, 16384, 1u << 30}, false},
        {"more pixels than allowed", good, {16384, 16384, 64u * 48u * 4u - 1}, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = dir.path() / ("bad" + std::to_string(++n) + ".png");
        std::ofstream(file, std::ios::binary) << c.bytes;
        std::vector<std::string> logged;
        const LogSink log = [&](std::string_view l) { logged.emplace_back(l); };
        auto pic = openPicture(file, c.limits, log);
        EXPECT_EQ(pic.has_value(), c.opens);
        if (pic) {
            std::vector<Uint8> room(static_cast<size_t>(pic->width()) * pic->height() * 4);
            EXPECT_FALSE(pic->decodeInto(room.data(), pic->width() * 4, log));
            // Once is all a picture decodes: a second try fails without touching libpng.
            EXPECT_FALSE(pic->decodeInto(room.data(), pic->width() * 4, nullptr));
        }
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find(file.filename().string()), std::string::npos) << logged[0];
        EXPECT_EQ(loadPicture(file, c.limits, nullptr), nullptr);
    }
    // Too little room for the rows is refused before anything is written.
    auto pic = openPicture(dir.path() / "good.png");
    ASSERT_TRUE(pic.has_value());
    std::vector<Uint8> room(64 * 48 * 4);
    EXPECT_FALSE(pic->decodeInto(room.data(), 64 * 4 - 4, nullptr));
}
