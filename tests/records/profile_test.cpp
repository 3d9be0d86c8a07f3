/*
 * Runs Profile against real files in a temporary documents directory and a clock set by hand. Each
 * Launch stands for one start of the game: loadOrBuild fills preferences and userdata from
 * settings.json and userdata.json, or from defaults. The tests change those tables in memory, save
 * them, and build a second Launch over the same directory to see what survived. Damaged,
 * oversized, incomplete and wrongly typed files are written beforehand to check what is replaced,
 * repaired or kept aside.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "src/common/profile.h"
#include "tests/storage/temp_dir.h"

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

// In whole seconds. The same number stands four times in kDefaultUserData, so the two must change
// together.
constexpr int64_t kNow = 1798675200;

// Written out by hand, so a field moved or renamed in the code shows here.
constexpr const char* kDefaultUserData =
    R"({"cash":0,"diamonds":0,"bestRun":0,"bestCash":0,)"
    R"("tutorials":{"main":false,"shop":false,"casino":false,"achievements":false,"multiplier":false,)"
    R"("leaderboard":false,"damage":false,"dodge":false,"ingame-tricks":true,"ingame-powerups":true,)"
    R"("ingame-diamonds":true,"ingame-shoes":true,"ingame-combo":true},)"
    R"("totalSpins":0,"nextFreeSpin":1798675200,"rollCountdown":0,"curMulti":0,"sessions":0,)"
    R"("lastLogin":1798675200,"loginStreak":0,"lastAdWatched":1798675200,"ratedApp":false,)"
    R"("earnedLoginBonus":false,"enteredSweepstakes":false,"skater":"skater01","shirt":"shirt02",)"
    R"("pants":"pants07","board":"board06",)"
    R"("shop":{"skater":"skater01","board":"board06","pants":"pants07","shirt":"shirt02"},)"
    R"("viewedInShop":"skater01,board06,pants07,shirt02",)"
    R"("shoes":{"skater01":0,"skater02":0,"skater03":0,"skater04":0,"skater05":0,"skater06":0,)"
    R"("skater07":0,"skater08":0,"skater09":0},)"
    R"("stats":{"bird":0,"rail":0,"trick":0,"distance":0,"special":0,"cash":0,"gear":0},)"
    R"("tracking":{"totalRuns":0,"superModesInRun":0,"timeAtStart":1798675200,"sawTovanShoes":0},)"
    R"("badges":[]})";

// Reads without newline translation, so comparisons are byte for byte; a missing file gives an
// empty string.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is closed at the end of its statement, so the bytes are on file before a
// launch reads them.
void writeBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// ordered_json iterates in insertion order, so the result also tells where a repair placed new
// fields.
std::vector<std::string> keysOf(const ordered_json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

// One launch of the game's records over a documents directory that outlives it.
struct Launch {
    // The log callback holds this object's address, so a Launch has to stay where it was built;
    // launch() hands it out by pointer. The members below are in dependency order: lines before
    // the storage that logs into it, and both tables before the profile that fills them.
    explicit Launch(const fs::path& docs)
        : storage(docs / "res", docs, [this](std::string_view l) { lines.emplace_back(l); }) {}
    std::vector<std::string> lines;
    plat::Storage storage;
    Loadsave loadsave{storage};
    plat::VirtualClock clock{kNow};
    ordered_json preferences;
    ordered_json userdata;
    Profile profile{loadsave, clock, preferences, userdata};
};

class ProfileTest : public ::testing::Test {
protected:
    testing_support::TempDir tmp;
    fs::path docs = tmp.path();
    // Uses docs as it is at the time of the call, so a test can point later launches at another
    // directory by assigning it.
    std::unique_ptr<Launch> launch() { return std::make_unique<Launch>(docs); }
};

TEST_F(ProfileTest, FirstLaunchWritesBothDefaultRecords) {
    auto game = launch();
    game->profile.loadOrBuild();
    EXPECT_EQ(readBytes(docs / "settings.json"), R"({"volumeMusic":1,"volumeSFX":1})");
    EXPECT_EQ(readBytes(docs / "userdata.json"), kDefaultUserData);
    // Counts top-level fields only; tutorials, shop, shoes, stats and tracking count as one each.
    EXPECT_EQ(game->userdata.size(), 26u);
    EXPECT_EQ(game->userdata.dump(), kDefaultUserData);
    EXPECT_EQ(game->preferences.dump(), R"({"volumeMusic":1,"volumeSFX":1})");
    EXPECT_FALSE(fs::exists(docs / "userdata.json.bad"));
    EXPECT_FALSE(fs::exists(docs / "settings.json.bad"));
}

TEST_F(ProfileTest, TimesOfTheDefaultRecordAreTheClocksNow) {
    auto game = launch();
    // The clock moves after the profile was constructed, so the times must be read when the record
    // is built: 5000 ms make kNow + 5.
    game->clock.advanceMs(5000);
    const auto built = game->profile.buildUserData();
    for (const char* key : {"nextFreeSpin", "lastLogin", "lastAdWatched"}) EXPECT_EQ(built[key], kNow + 5) << key;
    EXPECT_EQ(built["tracking"]["timeAtStart"], kNow + 5);
    // buildUserData both returns the record and puts it into the shared table.
    EXPECT_EQ(game->userdata, built);
}

TEST_F(ProfileTest, StoredSettingsSurviveTheNextLaunch) {
    writeBytes(docs / "settings.json", R"({"volumeMusic":0,"volumeSFX":1})");
    auto game = launch();
    game->profile.loadOrBuild();
    EXPECT_EQ(game->preferences["volumeMusic"], 0);
    EXPECT_EQ(readBytes(docs / "settings.json"), R"({"volumeMusic":0,"volumeSFX":1})");

    // Screens change the table directly; the new value reaches the file only through saveSettings,
    // and the next launch must find both zeros.
    game->preferences["volumeSFX"] = 0;
    ASSERT_TRUE(game->profile.saveSettings());
    auto next = launch();
    next->profile.loadOrBuild();
    EXPECT_EQ(next->preferences.dump(), R"({"volumeMusic":0,"volumeSFX":0})");
}

TEST_F(ProfileTest, DamagedRecordFilesAreReplacedByDefaultsAndKeptAside) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The list and the number are valid JSON but no record, so parsing alone is not enough to
    // accept a file.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"truncated", std::string(kDefaultUserData).substr(0, 200)},
        {"garbage", "\x01\x02 not json at all"},
        {"a list", "[1,2,3]"},
        {"a number", "42"},
    };
    for (const char* file : {"userdata.json", "settings.json"}) {
        for (const auto& c : cases) {
            // A fresh directory for each case keeps the copy set aside by one case from being
            // shifted by the next. The launch is declared later and so goes away before its
            // directory.
            testing_support::TempDir dir;
            docs = dir.path();
            writeBytes(docs / file, c.bytes);
            auto game = launch();
            game->profile.loadOrBuild();
            const std::string expected = std::string(file) == "settings.json"
                                             ? R"({"volumeMusic":1,"volumeSFX":1})"
                                             : kDefaultUserData;
            EXPECT_EQ(readBytes(docs / file), expected) << file << ": " << c.what;
            // The copy must hold the original bytes, even when there were none.
            EXPECT_EQ(readBytes(docs / (std::string(file) + ".bad")), c.bytes) << file << ": " << c.what;
            EXPECT_FALSE(game->lines.empty()) << file << ": " << c.what;
        }
    }
}

TEST_F(ProfileTest, EachDamagedStartKeepsItsOwnCopyUpToTheLastThree) {
    // Before the fourth start the copies are .bad = third, .bad.1 = second and .bad.2 = first. The
    // fourth moves each one place on, and the first drops out.
    const std::vector<std::string> damaged{"first {", "second [", "third :", "fourth ,"};
    for (const auto& bytes : damaged) {
        writeBytes(docs / "userdata.json", bytes);
        auto game = launch();
        game->profile.loadOrBuild();
        EXPECT_EQ(readBytes(docs / "userdata.json"), kDefaultUserData);
    }
    EXPECT_EQ(readBytes(docs / "userdata.json.bad"), "fourth ,");
    EXPECT_EQ(readBytes(docs / "userdata.json.bad.1"), "third :");
    EXPECT_EQ(readBytes(docs / "userdata.json.bad.2"), "second [");
    EXPECT_FALSE(fs::exists(docs / "userdata.json.bad.3"));
}

TEST_F(ProfileTest, ARecordThatOutgrewTheLimitKeepsThePreviousSaveForTheNextStart) {
    auto game = launch();
    // The default record, a little over 1 KB, fits within 4096 bytes. The 400 badges below add
    // about 3.5 KB and push it over.
    game->storage.setLimits({.maxBytes = 4096});
    game->profile.loadOrBuild();
    game->userdata["cash"] = 500;
    ASSERT_TRUE(game->profile.saveUserData());
    const std::string saved = readBytes(docs / "userdata.json");
    for (int i = 0; i < 400; ++i) game->userdata["badges"].push_back("ach" + std::to_string(i));
    bool told = false;
    // Set before the failing saves, so a call from either of them would be noticed.
    game->profile.onCannotSave = [&] { told = true; };
    EXPECT_FALSE(game->profile.saveUserData());
    // A second try must be refused in the same way and leave the earlier file alone.
    EXPECT_FALSE(game->profile.saveUserData());
    EXPECT_FALSE(told);  // the folder is writable: this is no reason for the alert
    EXPECT_EQ(readBytes(docs / "userdata.json"), saved);

    auto next = launch();
    // Limits belong to the storage, which is new in each launch, so the small one has to be set
    // again.
    next->storage.setLimits({.maxBytes = 4096});
    next->profile.loadOrBuild();
    EXPECT_EQ(next->userdata["cash"], 500);  // progress up to the last save that fit
    EXPECT_FALSE(fs::exists(docs / "userdata.json.bad"));
}

TEST_F(ProfileTest, HugeUserDataIsRefusedAndKeptAside) {
    writeBytes(docs / "userdata.json", kDefaultUserData);
    // Growing the file pads it with zero bytes, so it still begins with a complete record. That
    // beginning must not be salvaged: defaults are written, and the copy keeps all 17 MiB.
    fs::resize_file(docs / "userdata.json", 17u * 1024u * 1024u);
    auto game = launch();
    game->profile.loadOrBuild();
    EXPECT_EQ(game->userdata.dump(), kDefaultUserData);
    EXPECT_EQ(readBytes(docs / "userdata.json"), kDefaultUserData);
    EXPECT_EQ(fs::file_size(docs / "userdata.json.bad"), 17u * 1024u * 1024u);
}

TEST_F(ProfileTest, OlderRecordIsCompletedKeepingStoredAndUnknownFields) {
    writeBytes(docs / "userdata.json",
               R"({"cash":500,"myOwn":"x","stats":{"bird":4,"extra":1},)"
               R"("tutorials":{"main":true,"facebook":true},"badges":["ach01"]})");
    auto game = launch();
    game->profile.loadOrBuild();
    const auto& u = game->userdata;

    // Stored keys keep their order at the front, with the unknown myOwn among them; missing ones
    // follow in the order of the defaults.
    const std::vector<std::string> expectedKeys = {
        "cash", "myOwn", "stats", "tutorials", "badges", "diamonds", "bestRun", "bestCash", "totalSpins",
        "nextFreeSpin", "rollCountdown", "curMulti", "sessions", "lastLogin", "loginStreak", "lastAdWatched",
        "ratedApp", "earnedLoginBonus", "enteredSweepstakes", "skater", "shirt", "pants", "board", "shop",
        "viewedInShop", "shoes", "tracking"};
    EXPECT_EQ(keysOf(u), expectedKeys);
    EXPECT_EQ(u["cash"], 500);
    EXPECT_EQ(u["myOwn"], "x");
    EXPECT_EQ(u["badges"], ordered_json::array({"ach01"}));
    EXPECT_EQ(u["sessions"], 0);
    EXPECT_EQ(keysOf(u["stats"]),
              (std::vector<std::string>{"bird", "extra", "rail", "trick", "distance", "special", "cash", "gear"}));
    EXPECT_EQ(u["stats"]["bird"], 4);
    EXPECT_EQ(u["stats"]["extra"], 1);
    // The defaults have 13 entries: main was stored, 12 are added, and the unknown facebook makes
    // 14.
    EXPECT_EQ(keysOf(u["tutorials"]).size(), 14u);
    EXPECT_EQ(u["tutorials"]["main"], true);
    EXPECT_EQ(u["tutorials"]["facebook"], true);
    EXPECT_EQ(u["tutorials"]["ingame-combo"], true);
    EXPECT_EQ(u["shoes"]["skater09"], 0);
    // One line says what was completed; the file itself waits for the next save.
    ASSERT_EQ(game->lines.size(), 1u);
    // Nested fields are named by their dotted path.
    EXPECT_NE(game->lines[0].find("stats.rail"), std::string::npos);
    EXPECT_FALSE(fs::exists(docs / "userdata.json.bad"));
}

TEST_F(ProfileTest, WronglyTypedFieldsTakeTheirDefaultsInPlace) {
    writeBytes(docs / "userdata.json",
               R"({"cash":"lots","diamonds":12.5,"ratedApp":1,"shop":"skater01","tutorials":{"main":"yes"},)"
               R"("badges":{},"stats":[],"skater":7,"bestRun":1e300})");
    writeBytes(docs / "settings.json", R"({"volumeMusic":"loud","volumeSFX":0})");
    auto game = launch();
    game->profile.loadOrBuild();
    const auto& u = game->userdata;
    // A reset value stays at its old position instead of moving to the end.
    EXPECT_EQ(keysOf(u)[0], "cash");
    EXPECT_EQ(u["cash"], 0);
    EXPECT_EQ(u["diamonds"], 12.5);  // a number, so kept
    // 1 is a number, not a boolean, so the default replaces it.
    EXPECT_EQ(u["ratedApp"], false);
    EXPECT_EQ(u["shop"]["board"], "board06");
    EXPECT_EQ(u["tutorials"]["main"], false);
    EXPECT_TRUE(u["badges"].is_array());
    EXPECT_EQ(u["stats"]["gear"], 0);
    EXPECT_EQ(u["skater"], "skater01");
    // 1e300 has the right type, so it is not reset to 0 but brought down to 2^53, the top of the
    // allowed range.
    EXPECT_EQ(u["bestRun"], 9007199254740992.0);
    EXPECT_EQ(game->preferences.dump(), R"({"volumeMusic":1,"volumeSFX":0})");
    // One line per file, settings first, so the indexes below depend on the order in which
    // loadOrBuild reads them.
    ASSERT_EQ(game->lines.size(), 2u);
    EXPECT_NE(game->lines[0].find("volumeMusic"), std::string::npos);
    EXPECT_NE(game->lines[1].find("tutorials.main"), std::string::npos);
    EXPECT_NE(game->lines[1].find("clamped out-of-range bestRun"), std::string::npos);
}

TEST_F(ProfileTest, EmptyBadgesStayAnEmptyList) {
    auto game = launch();
    game->profile.loadOrBuild();
    // Checks the text itself: an empty list must not be written as null or {}.
    EXPECT_NE(readBytes(docs / "userdata.json").find(R"("badges":[])"), std::string::npos);
    auto next = launch();
    next->profile.loadOrBuild();
    EXPECT_TRUE(next->userdata["badges"].is_array());
    EXPECT_TRUE(next->userdata["badges"].empty());
}

TEST_F(ProfileTest, SaveUserDataWritesFieldsOtherScreensAdded) {
    auto game = launch();
    game->profile.loadOrBuild();
    game->userdata["tutorials"]["facebook"] = true;
    game->userdata["cash"] = 120;
    game->userdata["badges"].push_back("ach03");
    ASSERT_TRUE(game->profile.saveUserData());

    auto next = launch();
    next->profile.loadOrBuild();
    EXPECT_EQ(next->userdata, game->userdata);
    EXPECT_EQ(next->userdata["tutorials"]["facebook"], true);
    // A record saved by the game itself needs no repair, and the unknown facebook flag gives no
    // reason to log.
    EXPECT_TRUE(next->lines.empty());
}

TEST_F(ProfileTest, RecordsThatLoadAreNotRewrittenAtBoot) {
    // Nearly all fields are missing here. They are completed in memory, but the file must keep its
    // bytes until the next save.
    const std::string stored = R"({"cash":3})";
    writeBytes(docs / "userdata.json", stored);
    auto game = launch();
    game->profile.loadOrBuild();
    EXPECT_EQ(game->userdata["cash"], 3);
    EXPECT_EQ(readBytes(docs / "userdata.json"), stored);
}

} // namespace
