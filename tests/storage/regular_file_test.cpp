/*
 * Checks how plat refuses or reads files that must be regular and bounded, how it gets a picture's
 * size from the first bytes of a PNG, and how that size is held against limits. The file tests
 * make real entries in a temporary directory, pass them through the check and the readers, and
 * compare the reported problem, the bytes and the collected log lines. The header and limit tests
 * work on in-memory values alone. The same hand-built PNG prefix feeds both the parser and the
 * test that reads a picture from a file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/storage/image_header.h"
#include "platform/storage/regular_file.h"
#include "tests/storage/temp_dir.h"

namespace fs = std::filesystem;
using plat::FileProblem;

namespace {

void writeBytes(const fs::path& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the code under test opens it.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Most significant byte first, as PNG stores its integers: 640 is 0x280 and becomes 00 00 02 80.
std::string be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// The first bytes of a PNG up to its width and height.
std::string pngHeader(std::uint32_t w, std::uint32_t h) {
    // Signature at bytes 0-7, chunk length at 8-11, type at 12-15, width at 16-19, height at
    // 20-23, then the five remaining IHDR bytes as zeros. The length 13 is 4 + 4 + 5. No checksum
    // follows, so these tests expect the size without one.
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(w) + be32(h) + std::string(5, '\0');
}

class RegularFileTest : public ::testing::Test {
protected:
    testing_support::TempDir tmp;
    std::vector<std::string> lines;
    plat::LogSink log = [this](std::string_view l) { lines.emplace_back(l); };
};

TEST_F(RegularFileTest, RefusesWhatIsNotABoundedRegularFileWithOneLineAndWaitsOnNothing) {
    writeBytes(tmp.path() / "ok.bin", "12345");
    writeBytes(tmp.path() / "big.bin", std::string(11, 'x'));
    // A plain open of a FIFO for reading blocks until a writer comes, and none does here, so code
    // that opens before it checks would hang the test.
    ASSERT_EQ(::mkfifo((tmp.path() / "fifo").c_str(), 0600), 0);
    fs::create_directory(tmp.path() / "dir");
    // /dev/zero never reaches an end. The expected reason is "a device", so the type judged is
    // that of the link's target, not of the link.
    fs::create_symlink("/dev/zero", tmp.path() / "zero");
    struct Case {
        const char* name;
        FileProblem problem;
        const char* why; // in the log line; nullptr for no line
    };
    const Case cases[] = {
        {"ok.bin", FileProblem::None, nullptr},
        {"missing.bin", FileProblem::Missing, nullptr},
        {"big.bin", FileProblem::TooLarge, "11 bytes is over the limit of 10"},
        {"fifo", FileProblem::NotRegular, "a FIFO"},
        {"dir", FileProblem::NotRegular, "a directory"},
        {"zero", FileProblem::NotRegular, "a device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = tmp.path() / c.name;
        // The check alone and the full read must give the same problem and the same log line for
        // each entry.
        for (int way = 0; way < 2; ++way) {
            lines.clear();
            FileProblem problem = FileProblem::None;
            if (way == 0) {
                problem = plat::checkRegularFile(path, 10, log);
            } else {
                const auto bytes = plat::readRegularFile(path, 10, log, &problem);
                EXPECT_EQ(bytes.has_value(), c.problem == FileProblem::None);
                if (bytes) {
                    EXPECT_EQ(*bytes, "12345");
                }
            }
            EXPECT_EQ(problem, c.problem);
            if (c.why) {
                // An assertion that stops the test, because the next line indexes the first
                // element.
                ASSERT_EQ(lines.size(), 1u);
                EXPECT_EQ(lines[0], "files: refused " + path.string() + ": " + c.why);
            } else {
                EXPECT_TRUE(lines.empty());
            }
        }
    }
}

TEST_F(RegularFileTest, PrefixReadStopsAtTheCountButStillRefusesAnOverLargeFile) {
    // Eight bytes: a count of 3 gives "abc" and a count of 30 gives the whole file. With a limit
    // of 4 the file is refused though only 3 bytes were asked for, since the limit applies to the
    // file's size and not to the count.
    writeBytes(tmp.path() / "f", "abcdefgh");
    EXPECT_EQ(plat::readRegularFilePrefix(tmp.path() / "f", 3, 100, log), "abc");
    EXPECT_EQ(plat::readRegularFilePrefix(tmp.path() / "f", 30, 100, log), "abcdefgh");
    EXPECT_FALSE(plat::readRegularFilePrefix(tmp.path() / "f", 3, 4, log));
    EXPECT_EQ(lines.size(), 1u);
}

TEST(ImageHeader, ReadsTheSizeOfAPngAndRejectsAnythingElse) {
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<std::pair<int, int>> size;
    };
    std::string notIhdr = pngHeader(4, 4);
    // Offset 12 is the chunk type, after the 8 signature bytes and the 4 length bytes.
    notIhdr.replace(12, 4, "IDAT");
    std::string badSignature = pngHeader(4, 4);
    badSignature[1] = 'J';
    // Cutting at 22 leaves two of the four height bytes. The JPEG sample has 24 bytes, enough to
    // reach the end of a PNG's height, so its length alone does not rule it out.
    const Case cases[] = {
        {"plain", pngHeader(3634, 2032), std::pair{3634, 2032}},
        {"one pixel", pngHeader(1, 1), std::pair{1, 1}},
        {"largest the format allows", pngHeader(0x7fffffff, 2), std::pair{0x7fffffff, 2}},
        {"zero wide", pngHeader(0, 5), std::nullopt},
        {"zero tall", pngHeader(5, 0), std::nullopt},
        {"past 2^31 - 1", pngHeader(0x80000000u, 5), std::nullopt},
        {"cut in the height", pngHeader(4, 4).substr(0, 22), std::nullopt},
        {"empty", "", std::nullopt},
        {"other signature", badSignature, std::nullopt},
        {"first chunk not IHDR", notIhdr, std::nullopt},
        {"a JPEG", std::string("\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\x00\x00\x00\x00", 24),
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto size = plat::parseImageHeader(c.bytes);
        ASSERT_EQ(size.has_value(), c.size.has_value());
        if (size) {
            EXPECT_EQ(std::pair(size->width, size->height), *c.size);
        }
    }
}

TEST_F(RegularFileTest, ImageSizeFromAFileGoesThroughTheRegularFileCheck) {
    // The 1000 bytes after the header are no valid chunk, so the size has to come from the prefix
    // alone.
    writeBytes(tmp.path() / "a.png", pngHeader(640, 480) + std::string(1000, 'z'));
    writeBytes(tmp.path() / "text.png", "hello, not a picture at all");
    ASSERT_EQ(::mkfifo((tmp.path() / "fifo.png").c_str(), 0600), 0);
    const auto size = plat::readImageSize(tmp.path() / "a.png", log);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 640);
    EXPECT_EQ(size->height, 480);
    EXPECT_TRUE(lines.empty());
    for (const char* name : {"text.png", "fifo.png", "missing.png"}) EXPECT_FALSE(plat::readImageSize(tmp.path() / name, log));
    ASSERT_EQ(lines.size(), 2u); // the missing one is the caller's to report
    // The order of the names in the loop above fixes which line comes first.
    EXPECT_NE(lines[0].find("not a PNG picture"), std::string::npos);
    EXPECT_NE(lines[1].find("a FIFO"), std::string::npos);
}

TEST(PictureLimits, RefusesPicturesWiderTallerOrLargerDecodedThanAllowed) {
    const plat::PictureLimits limits{4096, 2048, 16u * 1024u * 1024u};
    struct Case {
        int w, h;
        const char* why; // nullptr when within
    };
    // At four bytes a pixel, 4096 x 1024 is 16777216 bytes, just the limit of 16 MiB, and one more
    // row goes 16384 bytes over it. A picture that breaks the side limits must be reported for its
    // sides, even when its decoded size is too large as well.
    const Case cases[] = {
        {4096, 1024, nullptr},          // exactly the decoded limit
        {4097, 1, "larger than the largest texture"},
        {1, 2049, "larger than the largest texture"},
        {4096, 1025, "bytes decoded"},
        {100000, 100000, "larger than the largest texture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const auto why = plat::pictureOverLimits({c.w, c.h}, limits);
        if (c.why) {
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
        } else {
            EXPECT_EQ(why, "");
        }
    }
}

} // namespace
