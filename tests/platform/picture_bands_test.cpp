// Decoding a picture a band of rows at a time: every kind of PNG gives the
// bytes libpng's whole-picture reader gives, whatever the band, and a file
// damaged part-way stops the bands with one line.
#include <gtest/gtest.h>

#include <SDL.h>
#include <png.h>

#include <cstdio>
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

// The default width of 37 makes rows of 1, 2 and 4 bit samples end inside a byte: 37 one-bit
// pixels take 5 bytes with 3 bits left over. The height of 23 leaves a short last band for bands
// of 2 and 7.
struct Kind {
    const char* name;
    int colorType;
    int bitDepth;
    bool interlaced = false;
    bool transparentEntry = false;  // a tRNS chunk
    double gamma = 0;               // a gAMA chunk when not zero
    int width = 37, height = 23;
};

// Samples from a running hash, so neither a swapped byte nor a dropped row can
// hide, and the compressed file is as large as the picture.
struct Noise {
    // Unsigned arithmetic wraps by definition, so a given seed yields the same bytes on every
    // platform.
    std::uint32_t state;
    std::uint8_t next() {
        state = state * 1664525u + 1013904223u;
        // The top byte is used because the low bits of such a generator repeat quickly; the lowest
        // one merely alternates.
        return static_cast<std::uint8_t>(state >> 24);
    }
};

// Writes a picture of the given kind from fixed seeds, so a kind has the same pixels on every run.
// It returns void because the ASSERT macros need that.
void writePng(const std::filesystem::path& file, const Kind& k) {
    FILE* out = std::fopen(file.string().c_str(), "wb");
    ASSERT_NE(out, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports a write error by jumping back here, where setjmp then returns non-zero and
    // the assertion leaves the function.
    ASSERT_FALSE(setjmp(png_jmpbuf(png)));
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(k.width), static_cast<png_uint_32>(k.height), k.bitDepth, k.colorType,
                 k.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // A palette has one entry per possible sample: 2 at 1 bit, 16 at 4 bits, 256 at 8. Random
    // samples are therefore always valid indices. The cap keeps 16-bit kinds from asking for 65536
    // entries they do not use.
    const int entries = 1 << std::min(k.bitDepth, 8);
    std::vector<png_color> palette(static_cast<size_t>(entries));
    std::vector<png_byte> alphas(static_cast<size_t>(entries));
    Noise noise{7};
    for (int i = 0; i < entries; ++i) {
        // Braced initialisers are evaluated left to right, so the order of the three calls is
        // fixed.
        palette[i] = {noise.next(), noise.next(), noise.next()};
        alphas[i] = noise.next();
    }
    if (k.colorType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette.data(), entries);
    // A palette gets one alpha per entry, while gray and RGB pictures name a single colour that is
    // fully transparent.
    if (k.transparentEntry) {
        png_color_16 key{};
        key.index = 1;
        // The key is gray 3, or red 3 without green and blue, to match the bytes 3, 0, 0 planted
        // every 17 bytes below. An RGB row is 111 bytes, so a planting is a whole pixel when its
        // offset divides by 3, which is every 51 bytes.
        key.gray = key.red = 3;
        key.green = key.blue = 0;
        if (k.colorType == PNG_COLOR_TYPE_PALETTE) png_set_tRNS(png, info, alphas.data(), entries, nullptr);
        else png_set_tRNS(png, info, nullptr, 1, &key);
    }
    if (k.gamma > 0) png_set_gAMA(png, info, k.gamma);
    png_write_info(png, info);
    // Rounded up to whole bytes for packed samples, and twice as large for 16-bit ones, so it
    // cannot be worked out from the width alone.
    const size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<png_byte> rows(rowBytes * static_cast<size_t>(k.height));
    Noise pixels{static_cast<std::uint32_t>(k.width * 131 + k.colorType)};
    for (auto& b : rows) b = pixels.next();
    // Small samples often hit the transparent key, so that it matters.
    if (k.transparentEntry && k.bitDepth == 8 && k.colorType != PNG_COLOR_TYPE_PALETTE)
        for (size_t i = 0; i + 3 <= rows.size(); i += 17) rows[i] = 3, rows[i + 1] = 0, rows[i + 2] = 0;
    std::vector<png_bytep> pointers;
    for (int y = 0; y < k.height; ++y) pointers.push_back(rows.data() + rowBytes * static_cast<size_t>(y));
    // This call runs the Adam7 passes itself from the full rows, so interlaced kinds need no loop
    // of their own.
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Closing flushes what stdio still holds; the file is opened again by name right after this
    // returns.
    std::fclose(out);
}

// libpng's own whole-picture reader, asked for the layouts the game uses.
std::vector<Uint8> byLibpng(const std::filesystem::path& file, bool& alpha) {
    png_image image{};
    // The simplified reader refuses an image whose version is not set.
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_file(&image, file.string().c_str())) << image.message;
    // Has to be read before format is overwritten below. A tRNS chunk sets the flag too, so keyed
    // and see-through palette kinds count as having alpha.
    alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_BGRA;
    std::vector<Uint8> out(PNG_IMAGE_SIZE(image));
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) << image.message;
    // libpng fills the fourth byte of an opaque picture with 255, while the decoder under test
    // leaves it 0, so it is cleared to make the buffers comparable.
    if (!alpha)
        for (size_t i = 3; i < out.size(); i += 4) out[i] = 0;
    return out;
}

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a sink was handed: the pixel rows packed end to end, and the first row and row count of
// each band.
struct Bands {
    std::vector<Uint8> rows;
    std::vector<int> firsts, counts;
};

// The sink holds a reference, so got must outlive the decode. Calls append, so a fresh Bands is
// needed for a fresh comparison.
PendingPicture::BandSink collectInto(Bands& got, int width) {
    return [&got, width](int first, int rows, std::uint8_t* pixels, int pitch) {
        got.firsts.push_back(first);
        got.counts.push_back(rows);
        // Steps by pitch but copies only width * 4 bytes, which drops any padding after a row.
        for (int y = 0; y < rows; ++y) got.rows.insert(got.rows.end(), pixels + y * pitch, pixels + y * pitch + width * 4);
        return true;
    };
}

} // namespace

TEST(PictureBands, EveryKindOfPngDecodesToTheWholeReadersBytesWhateverTheBand) {
    test::TempDir dir;
    const Kind kinds[] = {
        {"gray1", PNG_COLOR_TYPE_GRAY, 1},
        {"gray2", PNG_COLOR_TYPE_GRAY, 2},
        {"gray4", PNG_COLOR_TYPE_GRAY, 4},
        {"gray8", PNG_COLOR_TYPE_GRAY, 8},
        {"gray16", PNG_COLOR_TYPE_GRAY, 16},
        {"gray8-keyed", PNG_COLOR_TYPE_GRAY, 8, false, true},
        {"gray-alpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        {"gray-alpha16", PNG_COLOR_TYPE_GRAY_ALPHA, 16},
        {"rgb8", PNG_COLOR_TYPE_RGB, 8},
        {"rgb16", PNG_COLOR_TYPE_RGB, 16},
        {"rgb8-keyed", PNG_COLOR_TYPE_RGB, 8, false, true},
        {"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8},
        {"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16},
        {"palette1", PNG_COLOR_TYPE_PALETTE, 1},
        {"palette4", PNG_COLOR_TYPE_PALETTE, 4},
        {"palette8", PNG_COLOR_TYPE_PALETTE, 8},
        {"palette8-see-through", PNG_COLOR_TYPE_PALETTE, 8, false, true},
        {"rgb8-linear-gamma", PNG_COLOR_TYPE_RGB, 8, false, false, 1.0},
        {"rgba16-gamma", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false, 0.45455},
        {"rgba8-dark-gamma", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, 0.8},
        {"rgba8-interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true},
        {"palette4-interlaced", PNG_COLOR_TYPE_PALETTE, 4, true, true},
        {"rgb8-interlaced", PNG_COLOR_TYPE_RGB, 8, true},
        // Larger than one read of the file, so the decode reads it in pieces.
        {"rgba8-large", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, 0, 301, 257},
        {"rgb8-one-row", PNG_COLOR_TYPE_RGB, 8, false, false, 0, 50, 1},
        {"rgba8-one-column", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, 0, 1, 40},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        const auto file = dir.path() / (std::string(k.name) + ".png");
        writePng(file, k);
        bool alpha = false;
        const std::vector<Uint8> expected = byLibpng(file, alpha);
        ASSERT_EQ(expected.size(), static_cast<size_t>(k.width) * k.height * 4);

        std::vector<std::string> logged;
        const LogSink log = [&](std::string_view l) { logged.emplace_back(l); };
        {
            // A picture decodes only once, so the whole decode and each band size open the file
            // anew.
            auto pic = openPicture(file, {}, log);
            ASSERT_TRUE(pic.has_value());
            EXPECT_EQ(pic->hasAlpha(), alpha);
            std::vector<Uint8> whole(expected.size());
            ASSERT_TRUE(pic->decodeInto(whole.data(), k.width * 4, log));
            EXPECT_TRUE(whole == expected) << "the whole decode differs";
        }
        // These include a last band of a single row, exactly one full band, and bands taller than
        // the picture. For the one-row kind, height - 1 is 0 and is skipped.
        for (const int band : {1, 2, 7, k.height - 1, k.height, k.height + 5, 100000}) {
            if (band < 1) continue;
            SCOPED_TRACE("band of " + std::to_string(band));
            auto pic = openPicture(file, {}, log);
            ASSERT_TRUE(pic.has_value());
            Bands got;
            ASSERT_TRUE(pic->decodeBands(band, collectInto(got, k.width), log));
            EXPECT_TRUE(got.rows == expected) << "the bands differ";
            int next = 0;
            for (size_t i = 0; i < got.firsts.size(); ++i) {
                EXPECT_EQ(got.firsts[i], next);
                // Only the last band may be short: 23 rows in bands of 7 come as 7, 7, 7 and 2.
                EXPECT_EQ(got.counts[i], std::min(band, k.height - next));
                next += got.counts[i];
            }
            EXPECT_EQ(next, k.height);
            // Once is all a picture decodes.
            EXPECT_FALSE(pic->decodeBands(band, collectInto(got, k.width), nullptr));
        }
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // vector.
        EXPECT_TRUE(logged.empty()) << logged.front();
    }
}

TEST(PictureBands, AFileDamagedPartWayStopsTheBandsWithOneLine) {
    test::TempDir dir;
    const Kind big{"big", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, 0, 200, 300};
    writePng(dir.path() / "good.png", big);
    const std::string good = readAll(dir.path() / "good.png");
    // The raw pixels take 200 * 300 * 4 = 240000 bytes, and noise hardly compresses. A file this
    // large puts its middle well inside the pixel data, so the damage below spares the header.
    ASSERT_GT(good.size(), 200000u);
    std::string flipped = good;
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x10);
    // Of the 30 bytes cut in the last case, 12 are the closing IEND chunk and 4 the checksum
    // before it, so compressed data is lost as well.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a byte flipped half-way", flipped},
        {"cut half-way", good.substr(0, good.size() / 2)},
        {"its last compressed bytes gone", good.substr(0, good.size() - 30)},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = dir.path() / ("bad" + std::to_string(++n) + ".png");
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before it is opened.
        std::ofstream(file, std::ios::binary) << c.bytes;
        for (const int band : {1, 16, 1000}) {
            SCOPED_TRACE("band of " + std::to_string(band));
            std::vector<std::string> logged;
            const LogSink log = [&](std::string_view l) { logged.emplace_back(l); };
            auto pic = openPicture(file, {}, log);
            // Opening succeeds because the header is intact; the damage only shows while rows are
            // decoded.
            ASSERT_TRUE(pic.has_value());
            Bands got;
            EXPECT_FALSE(pic->decodeBands(band, collectInto(got, big.width), log));
            // Some bands came before the damage; never the whole picture.
            int rows = 0;
            for (int r : got.counts) rows += r;
            // With a band of 1000 the first band would be all 300 rows, so there this means that
            // no band arrives.
            EXPECT_LT(rows, big.height);
            ASSERT_EQ(logged.size(), 1u);
            EXPECT_NE(logged[0].find(file.filename().string()), std::string::npos) << logged[0];
            // The second try fails silently even with a log given: the count below stays at one.
            EXPECT_FALSE(pic->decodeBands(band, collectInto(got, big.width), log));
            EXPECT_EQ(logged.size(), 1u);
        }
    }
    // A sink that stops the decode is told nothing more, and nothing is logged:
    // its reason is its own to tell.
    auto pic = openPicture(dir.path() / "good.png");
    ASSERT_TRUE(pic.has_value());
    int calls = 0;
    std::vector<std::string> logged;
    // Returns true for the first two bands and false for the third. The full picture would have
    // taken 30 bands of 10 rows, so a count of 3 shows that the decode really stopped.
    EXPECT_FALSE(pic->decodeBands(10, [&](int, int, std::uint8_t*, int) { return ++calls < 3; },
                                  [&](std::string_view l) { logged.emplace_back(l); }));
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(logged.empty());
}
