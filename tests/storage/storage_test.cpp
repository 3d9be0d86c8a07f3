/*
 * Checks JSON storage against a real temporary directory: what is written comes back the same,
 * while bad names, bad locations, and damaged or oversized data are refused and leave a good file
 * as it was. The fixture gives the storage its own resource and documents folders and collects its
 * log lines, so a test can compare the result, the bytes on disk and how often something was
 * logged. The last fixture covers the choice of the documents directory from a flag or from
 * KR_DATA_DIR.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "platform/storage/storage.h"
#include "tests/storage/temp_dir.h"

namespace fs = std::filesystem;
using nlohmann::ordered_json;
using plat::Dir;

namespace {

void writeBytes(const fs::path& path, const std::string& bytes) {
    // An output stream does not create missing folders, and the fixture itself does not create
    // docs or res.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string, so a comparison with expected bytes fails
// instead of throwing.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> filesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted to compare as a list.
    std::sort(names.begin(), names.end());
    return names;
}

class StorageTest : public ::testing::Test {
protected:
    // Declaration order matters: docs and res are built from tmp, and storage from all of the
    // members above it. Destruction runs backwards, so the storage is gone before its directory is
    // removed.
    testing_support::TempDir tmp;
    fs::path docs = tmp.path() / "docs";
    fs::path res = tmp.path() / "res";
    std::vector<std::string> lines;
    plat::Storage storage{res, docs, [this](std::string_view l) { lines.emplace_back(l); }};
};

TEST_F(StorageTest, RoundTripKeepsValuesAndFieldOrderInEveryWritableLocation) {
    // The keys are not in alphabetical order, so a container that sorts them would change the
    // dump.
    const auto table = ordered_json::parse(R"({"z":1,"a":[],"m":{"y":true,"b":"t"},"f":2.5,"n":null})");
    for (Dir dir : {Dir::Documents, Dir::Caches, Dir::Temporary}) {
        ASSERT_TRUE(storage.writeJson(table, "rec.json", dir));
        const auto back = storage.readJson("rec.json", dir);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->dump(), table.dump());
        // The file must hold the compact dump byte for byte, with no indentation or final newline.
        EXPECT_EQ(readBytes(*storage.resolve("rec.json", dir)), table.dump());
    }
    EXPECT_NE(*storage.directory(Dir::Caches), *storage.directory(Dir::Documents));
    EXPECT_NE(*storage.directory(Dir::Temporary), *storage.directory(Dir::Caches));
    EXPECT_TRUE(lines.empty());
}

TEST_F(StorageTest, ResourcesAreReadButNeverWritten) {
    writeBytes(res / "game/info/json/shop.json", R"([{"id":"board01"}])");
    const auto shop = storage.readJson("game/info/json/shop.json", Dir::Resource);
    ASSERT_TRUE(shop.has_value());
    EXPECT_EQ((*shop)[0]["id"], "board01");

    EXPECT_FALSE(storage.writeJson(ordered_json::array(), "game/info/json/shop.json", Dir::Resource));
    EXPECT_EQ(readBytes(res / "game/info/json/shop.json"), R"([{"id":"board01"}])");
    EXPECT_FALSE(storage.keepAside("game/info/json/shop.json", Dir::Resource));
}

TEST_F(StorageTest, InvalidLocationsResolveToNothing) {
    for (Dir dir : {Dir::Invalid, static_cast<Dir>(42)}) {
        EXPECT_FALSE(plat::isValidDir(dir));
        EXPECT_FALSE(storage.directory(dir).has_value());
        EXPECT_FALSE(storage.writeJson(ordered_json::object(), "a.json", dir));
        EXPECT_FALSE(storage.readJson("a.json", dir).has_value());
    }
    // A fallback to the documents folder for an unknown location would leave a file here.
    EXPECT_FALSE(fs::exists(docs / "a.json"));
}

TEST_F(StorageTest, NamesThatLeaveTheirDirectoryAreRefused) {
    // Both relative names end up at outside.json beside docs: the second enters a, steps back to
    // docs, then leaves it. One existence check after the loop therefore covers both.
    for (const char* name : {"../outside.json", "a/../../outside.json", "/abs.json", ""}) {
        lines.clear();
        EXPECT_FALSE(storage.resolve(name, Dir::Documents).has_value()) << name;
        EXPECT_FALSE(storage.writeJson(ordered_json::object(), name, Dir::Documents)) << name;
        EXPECT_FALSE(lines.empty()) << name;
    }
    EXPECT_FALSE(fs::exists(tmp.path() / "outside.json"));
}

TEST_F(StorageTest, DamagedFilesReadAsNothingWithOneLine) {
    std::string deep(600, '[');
    deep += std::string(600, ']');
    std::string wide = "{";
    // Writes "k0":0 up to "k10000":0, which is 10001 fields, with a comma before each one but the
    // first.
    for (int i = 0; i < 10001; ++i) wide += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
    wide += "}";
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The garbage sample passes its length, since a plain literal would end at its leading zero
    // byte. In the UTF-8 sample, c3 opens a two-byte character but 28 cannot continue it. 1e400 is
    // beyond the largest double, about 1.8e308.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"truncated", R"({"cash":12,"badges":["a)"},
        {"garbage", std::string("\x00\xff\xfe garbage", 12)},
        {"invalid UTF-8 in a text", "{\"name\":\"\xc3\x28\"}"},
        {"two values", "{} {}"},
        {"out-of-range number", R"({"cash":1e400})"},
        {"nested too deep", deep},
        {"object too wide", wide},
    };
    for (const auto& c : cases) {
        writeBytes(docs / "bad.json", c.bytes);
        lines.clear();
        EXPECT_FALSE(storage.readJson("bad.json", Dir::Documents).has_value()) << c.what;
        EXPECT_EQ(lines.size(), 1u) << c.what;
    }
}

TEST_F(StorageTest, MissingFileReadsAsNothingSilently) {
    // Silence is what tells a missing file from a damaged one: both read as nothing, but the
    // damaged one logs a line.
    EXPECT_FALSE(storage.readJson("none.json", Dir::Documents).has_value());
    EXPECT_FALSE(storage.readJson("none.json", Dir::Resource).has_value());
    EXPECT_TRUE(lines.empty());
}

TEST_F(StorageTest, DeepButAllowedNestingStillDecodes) {
    // 500 levels pass here and 600 are refused among the damaged files, so the default depth limit
    // lies between them.
    std::string deep(500, '[');
    deep += std::string(500, ']');
    writeBytes(docs / "deep.json", deep);
    EXPECT_TRUE(storage.readJson("deep.json", Dir::Documents).has_value());
    // Brackets inside texts are not nesting.
    writeBytes(docs / "text.json", "{\"t\":\"" + std::string(2000, '[') + "\\\"{\"}");
    // The text also holds an escaped quote followed by a brace. A depth scan that took that quote
    // for the end of the text would start counting there.
    EXPECT_TRUE(storage.readJson("text.json", Dir::Documents).has_value());
}

TEST_F(StorageTest, FilesOverTheSizeLimitAreRefusedWithOneLine) {
    // Sparse, so the test does not write 16 MiB.
    writeBytes(docs / "huge.json", "{}");
    fs::resize_file(docs / "huge.json", 16u * 1024u * 1024u + 1u);
    EXPECT_FALSE(storage.readJson("huge.json", Dir::Documents).has_value());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("limit"), std::string::npos);

    storage.setLimits({.maxBytes = 10});
    // This text is 10 bytes and the next one 11, so the limit itself is still allowed.
    writeBytes(docs / "ten.json", R"({"a":1234})");
    EXPECT_TRUE(storage.readJson("ten.json", Dir::Documents).has_value());
    writeBytes(docs / "eleven.json", R"({"a":12345})");
    EXPECT_FALSE(storage.readJson("eleven.json", Dir::Documents).has_value());
}

TEST_F(StorageTest, WhatIsWrittenIsWhatTheNextReadAcceptsAndAnythingMoreKeepsTheOldFile) {
    storage.setLimits({.maxBytes = 40, .maxDepth = 3, .maxMembers = 4});
    // Six bytes before the digits, 32 digits and two bytes after them make 40.
    const auto kept = ordered_json::parse(R"({"a":"01234567890123456789012345678901"})");
    ASSERT_EQ(kept.dump().size(), 40u);  // exactly at the limit: written and read back
    ASSERT_EQ(storage.write(kept, "rec.json", Dir::Documents), plat::WriteResult::Written);
    EXPECT_EQ(storage.readJson("rec.json", Dir::Documents), kept);
    struct Case {
        const char* what;
        // Each entry breaks one limit only: the first is 41 bytes long, the second has four nested
        // objects in 20 bytes, and the third has five fields in 31 bytes.
        const char* json;
    } cases[] = {
        {"one byte over", R"({"a":"012345678901234567890123456789012"})"},
        {"nested too deep", R"({"a":{"b":{"c":{}}}})"},
        {"too many fields", R"({"a":1,"b":2,"c":3,"d":4,"e":5})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        // The label serves as the file name, so no earlier file exists under it and the check
        // below shows that a refused save creates none.
        for (int save = 0; save < 3; ++save)
            EXPECT_EQ(storage.write(ordered_json::parse(c.json), c.what, Dir::Documents), plat::WriteResult::TooLarge);
        ASSERT_EQ(lines.size(), 1u);  // said once however often the game saves
        EXPECT_NE(lines[0].find("not saved"), std::string::npos) << lines[0];
        EXPECT_FALSE(storage.exists(c.what, Dir::Documents));
        // The same refused value, now aimed at a name that already holds a good file, which must
        // survive.
        EXPECT_EQ(storage.write(ordered_json::parse(c.json), "rec.json", Dir::Documents), plat::WriteResult::TooLarge);
        EXPECT_EQ(storage.readJson("rec.json", Dir::Documents), kept);
    }
}

TEST_F(StorageTest, DirectoryInPlaceOfTheFileIsNeitherReadNorReplaced) {
    // The inner folder would vanish if a save cleared rec.json out of its way.
    fs::create_directories(docs / "rec.json" / "inside");
    EXPECT_FALSE(storage.readJson("rec.json", Dir::Documents).has_value());
    EXPECT_FALSE(storage.writeJson(ordered_json::object(), "rec.json", Dir::Documents));
    EXPECT_TRUE(fs::is_directory(docs / "rec.json" / "inside"));
    EXPECT_EQ(filesIn(docs), std::vector<std::string>{"rec.json"});  // no temporary left behind
    // One line from the read and one from the write.
    EXPECT_EQ(lines.size(), 2u);
}

TEST_F(StorageTest, ValuesJsonCannotHoldAreStillSaved) {
    ordered_json table;
    table["nan"] = std::nan("");
    // A lone ff is not valid UTF-8, and dump() throws on it by default. The save is expected to
    // put U+FFFD, the bytes ef bf bd, in its place, and to write NaN as null.
    table["bytes"] = std::string("ab\xff");
    ASSERT_TRUE(storage.writeJson(table, "odd.json", Dir::Documents));
    const auto back = storage.readJson("odd.json", Dir::Documents);
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE((*back)["nan"].is_null());
    EXPECT_EQ((*back)["bytes"], "ab\xef\xbf\xbd");
}

TEST_F(StorageTest, SuccessfulSavesLeaveNoTemporaryFiles) {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(storage.writeJson({{"i", i}}, "rec.json", Dir::Documents));
    EXPECT_EQ(filesIn(docs), std::vector<std::string>{"rec.json"});
}

TEST_F(StorageTest, FailedWriteKeepsTheOldFileWhole) {
    const ordered_json old = {{"cash", 77}};
    ASSERT_TRUE(storage.writeJson(old, "rec.json", Dir::Documents));
    // A child with a tiny file-size limit: its write fails half-way, as on a full disk.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Going over the file-size limit raises this signal, which by default ends the process.
        // Ignored, it lets the write return an error that the storage can report.
        signal(SIGXFSZ, SIG_IGN);
        // The limit belongs to the process, and a lowered hard limit cannot be raised again
        // without privileges, so it is set in the child only. The 4096-byte payload cannot fit
        // into 512.
        rlimit limit{512, 512};
        setrlimit(RLIMIT_FSIZE, &limit);
        ordered_json big;
        big["payload"] = std::string(4096, 'x');
        const bool written = storage.writeJson(big, "rec.json", Dir::Documents);
        // Leaves at once. Returning from the test body would destroy the child's copy of the
        // fixture, and with it the directory that the parent still inspects. Code 0 means the
        // write was reported as failed.
        _exit(written ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write was reported as written";
    EXPECT_EQ(readBytes(docs / "rec.json"), old.dump());
    EXPECT_EQ(filesIn(docs), std::vector<std::string>{"rec.json"});
}

TEST_F(StorageTest, KeepAsideMovesTheFileOverAnOlderCopy) {
    writeBytes(docs / "userdata.json", "first");
    ASSERT_TRUE(storage.keepAside("userdata.json", Dir::Documents));
    writeBytes(docs / "userdata.json", "second");
    ASSERT_TRUE(storage.keepAside("userdata.json", Dir::Documents));
    EXPECT_FALSE(fs::exists(docs / "userdata.json"));
    EXPECT_EQ(readBytes(docs / "userdata.json.bad"), "second");
    // The second move took the file away, so there is nothing left to keep.
    EXPECT_FALSE(storage.keepAside("userdata.json", Dir::Documents));
}

class StorageDocumentsDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied into a string because later setenv calls may invalidate the pointer from getenv.
        // An empty optional records that the variable was not set, so TearDown removes it instead
        // of setting it to an empty text.
        if (const char* v = getenv("KR_DATA_DIR")) saved_ = v;
    }
    void TearDown() override {
        if (saved_) setenv("KR_DATA_DIR", saved_->c_str(), 1);
        else unsetenv("KR_DATA_DIR");
    }
    std::optional<std::string> saved_;
};

TEST_F(StorageDocumentsDirTest, FlagBeatsEnvironment) {
    setenv("KR_DATA_DIR", "from-env", 1);
    EXPECT_EQ(plat::chooseDocumentsDir(std::string("from-flag")), fs::path("from-flag"));
    EXPECT_EQ(plat::chooseDocumentsDir(std::nullopt), fs::path("from-env"));
    // An empty flag counts as no flag and falls through to the environment.
    EXPECT_EQ(plat::chooseDocumentsDir(std::string()), fs::path("from-env"));
}

} // namespace
