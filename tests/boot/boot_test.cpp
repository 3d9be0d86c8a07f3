/*
 * Boots the game in a test harness and checks what it has set up by then: saved records, layers,
 * screen scale, letterbox bars, and its answers to keys, touches and system events. Tests about
 * saved data put a file in a temporary folder first and then hand that folder to the Harness,
 * since the records are read as it boots. Launching twice means building a second Harness on the
 * same folder. Other tests use a default Harness and step it by hand.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "src/main/game.h"
#include "tests/support/harness.h"
#include "tests/support/stand_in.h"

using test::Harness;

namespace {

// Binary mode keeps the text byte for byte, and an existing file is replaced. The stream closes on
// return, so a Harness made next sees the full content.
void writeFile(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// Works on ordered_json because that type keeps keys in the order of the file; the plain json type
// would sort them and hide a change of order.
std::vector<std::string> keysOf(const nlohmann::ordered_json& j) {
    std::vector<std::string> k;
    for (auto it = j.begin(); it != j.end(); ++it) k.push_back(it.key());
    return k;
}

} // namespace

TEST(Boot, FirstLaunchWritesBothDefaultRecordsAndCountsTheSession) {
    Harness h;
    // Compared as text, so key order, spacing and the number format 1 rather than 1.0 all count.
    EXPECT_EQ(h.readFile("settings.json"), R"({"volumeMusic":1,"volumeSFX":1})");
    const auto saved = nlohmann::ordered_json::parse(h.readFile("userdata.json"));
    const std::vector<std::string> order = {
        "cash", "diamonds", "bestRun", "bestCash", "tutorials", "totalSpins", "nextFreeSpin", "rollCountdown",
        "curMulti", "sessions", "lastLogin", "loginStreak", "lastAdWatched", "ratedApp", "earnedLoginBonus",
        "enteredSweepstakes", "skater", "shirt", "pants", "board", "shop", "viewedInShop", "shoes", "stats",
        "tracking", "badges"};
    EXPECT_EQ(keysOf(saved), order);
    EXPECT_EQ(saved["sessions"], 0);           // the file has the count of the build...
    EXPECT_EQ(h.game().userdata["sessions"], 1);  // ...memory the one of this launch
    EXPECT_EQ(saved["nextFreeSpin"], 1798675200);
    EXPECT_TRUE(saved["badges"].is_array());
}

TEST(Boot, KeptSettingsSurviveTheNextLaunch) {
    test::TempDir dir;
    writeFile(dir.path() / "settings.json", R"({"volumeMusic":0,"volumeSFX":1})");
    Harness::Options o;
    o.dataDir = dir.path();
    {
        // The inner block ends this launch before the file is read back, so anything written at
        // shutdown is checked too.
        Harness h(o);
        EXPECT_EQ(h.game().preferences["volumeMusic"], 0);
    }
    std::ifstream in(dir.path() / "settings.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, R"({"volumeMusic":0,"volumeSFX":1})");
}

TEST(Boot, DamagedUserRecordIsReplacedAndKeptAside) {
    // Nothing at all, a record cut off in the middle, plain text, and valid JSON that is an array
    // instead of an object.
    for (const std::string damaged : {"", "{\"cash\": 12, \"diam", "not json at all", "[1,2,3]"}) {
        test::TempDir dir;
        writeFile(dir.path() / "userdata.json", damaged);
        Harness::Options o;
        o.dataDir = dir.path();
        Harness h(o);
        // With exceptions off, bad text gives a discarded value, which the next line reports
        // together with the input that caused it.
        const auto saved = nlohmann::ordered_json::parse(h.readFile("userdata.json"), nullptr, false);
        ASSERT_FALSE(saved.is_discarded()) << "input: " << damaged;
        // The cut record had cash 12; a damaged file is not partly salvaged, it starts over from
        // the defaults.
        EXPECT_EQ(saved["cash"], 0);
        EXPECT_EQ(h.game().userdata["sessions"], 1);
    }
}

TEST(Boot, SavedSessionsCountOnFromTheStoredValue) {
    test::TempDir dir;
    {
        Harness::Options o;
        o.dataDir = dir.path();
        Harness h(o);
        // Set after this launch has done its own counting, so 41 is what gets saved and the next
        // launch raises it to 42.
        h.game().userdata["sessions"] = 41;
        // A screen's save writes the in-memory record.
        std::ofstream(dir.path() / "userdata.json") << h.game().userdata.dump();
    }
    Harness::Options o;
    o.dataDir = dir.path();
    Harness h(o);
    EXPECT_EQ(h.game().userdata["sessions"], 42);
}

TEST(Boot, TheSessionCountStaysWithinTheRangeRecordsHoldExactly) {
    // 2 to the power 53, or 9007199254740992: up to here a double can hold each whole number
    // exactly.
    constexpr int64_t kTop = int64_t{1} << 53;
    // `stored` is pasted into the file as raw JSON, so the last case is a string and not a number.
    // That one and the negative count both start again from 0 and reach 1 with this launch.
    struct Case {
        const char* stored;
        int64_t after;
    } cases[] = {
        {"9007199254740991", kTop},       // one below the top reaches it
        {"9007199254740992", kTop},       // at the top stays there
        {"1152921504606846976", kTop},    // far beyond: clamped on load, kept on raise
        {"-5", 1},
        {"\"12\"", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        test::TempDir dir;
        writeFile(dir.path() / "userdata.json", std::string("{\"sessions\":") + c.stored + "}");
        Harness::Options o;
        o.dataDir = dir.path();
        Harness h(o);
        EXPECT_EQ(h.game().userdata["sessions"], c.after);
    }
}

TEST(Boot, SevenLayersInStackingOrder) {
    Harness h;
    std::vector<std::string> names;
    // The names are taken in child order, so a layer inserted at the wrong place fails even if all
    // seven exist.
    for (const auto& c : h.platform().app().root()->children()) names.push_back(c->name);
    EXPECT_EQ(names, (std::vector<std::string>{"layer_bg", "layer_stage", "layer_gui", "layer_modal", "layer_menus",
                                               "layer_loader", "layer_letterbox"}));
    // The holder exists after boot but hangs in no layer and is hidden, so it adds nothing to the
    // picture.
    EXPECT_FALSE(h.game().spineHolder->parent());
    EXPECT_FALSE(h.game().spineHolder->visible);
}

// The scale rule: the whole stage width fills the screen until the visible
// height drops under about 606 units; from there 768 units fill the height.
TEST(Boot, ScreenScaleTable) {
    // deviceHeight is the window's height when its width is 1024 units: 1080 * 1024 / 1920 = 576.
    // At 1024x768 the height is 768, so the width decides and the scale is 1024 / 1366. At
    // 1024x600 it is 600, under the limit, so the scale is 600 / 768 = 0.78125 and the 1366 units
    // of width come to about 1067, more than fit.
    struct Case {
        int w, h;
        float deviceHeight;
        double scale;
    } cases[] = {
        {1024, 768, 768, 0.7496339677891655},  // 4:3
        {1920, 1080, 576, 0.75},                // 16:9
        {1366, 768, 575.71875, 0.7496339677891655},  // a hair under 16:9
        {1024, 576, 576, 0.75},
        {1024, 600, 600, 0.78125},              // sides cropped
        {2560, 1080, 432, 0.5625},              // 21:9
    };
    for (const auto& c : cases) {
        Harness::Options o;
        o.width = c.w;
        o.height = c.h;
        Harness h(o);
        EXPECT_NEAR(h.game().deviceHeight, c.deviceHeight, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(h.game().layerScale, c.scale, 1e-6) << c.w << "x" << c.h;
        // Each layer sits at the middle of the 1024 by 768 space whatever the window, so layer
        // coordinates count from the centre of the screen.
        for (const auto& layer : h.platform().app().root()->children()) {
            EXPECT_FLOAT_EQ(layer->x, 512);
            EXPECT_FLOAT_EQ(layer->y, 384);
        }
    }
}

TEST(Boot, LetterboxBarsFrameTheStage) {
    // Turns a point given from a bar's own centre into window pixels. Y grows downwards, so 200 is
    // the lower edge of the top bar and -200 the upper edge of the bottom one.
    auto edgeInWindow = [](Harness& h, const char* bar, float sx, float sy) {
        auto n = h.find(std::string("layer_letterbox.") + bar);
        EXPECT_TRUE(n);
        float px, py;
        n->worldTransform().apply(sx, sy, px, py);
        return std::make_pair(px, py);
    };
    {
        // 4:3: bars above and below the stage, 96 pixels each.
        Harness::Options o;
        o.width = 1024;
        o.height = 768;
        Harness h(o);
        // The window's middle is at 384 and half the stage height is 384 units, so the edge lies
        // at 384 - 287.86, about 96 pixels.
        EXPECT_NEAR(edgeInWindow(h, "top", 0, 200).second, 384 - 384 * 0.7496339677891655, 0.01);
        EXPECT_NEAR(edgeInWindow(h, "bottom", 0, -200).second, 384 + 384 * 0.7496339677891655, 0.01);
        EXPECT_LT(edgeInWindow(h, "top", 0, -200).second, 0);  // reaches past the window's top
    }
    {
        // 21:9: the side bars keep their inner edges and reach the window's sides,
        // so no strip of the world shows beyond them; a resize refits them.
        Harness::Options o;
        o.width = 2560;
        o.height = 1080;
        Harness h(o);
        // Typed access to the bar, because its width changes with the window and the edge checks
        // need the current value.
        auto left = h.game().layer_letterbox->fieldAs<plat::Rect>("left");
        ASSERT_TRUE(left);
        EXPECT_LE(edgeInWindow(h, "left", -left->w / 2, 0).first, 0);
        // 2560 pixels over 1024 units is 2.5 pixels a unit, so an inner edge 680 units left of
        // centre lies at 1280 - 956.25 = 323.75.
        EXPECT_NEAR(edgeInWindow(h, "left", left->w / 2, 0).first, 1280 - 680 * 0.5625 * 2.5, 0.01);
        auto right = h.game().layer_letterbox->fieldAs<plat::Rect>("right");
        EXPECT_GE(edgeInWindow(h, "right", right->w / 2, 0).first, 2560);
        // Back near 16:9 the bar shrinks to 200 wide around -780, which puts its inner edge at
        // -680 again. `left` still points at the same object, so the bar is refitted in place and
        // not replaced.
        h.game().platform.resizeOffscreen(1366, 768);
        EXPECT_FLOAT_EQ(left->w, 200);
        EXPECT_FLOAT_EQ(left->x, -780);
    }
}

TEST(Boot, LetterboxSwallowsTouches) {
    Harness h;
    // Large enough to lie under both tap points, so a missing touch means the bar took it and not
    // that the tap went wide.
    auto stage = std::make_shared<plat::Rect>(4000.f, 4000.f);
    int touched = 0;
    stage->addTouchListener([&](const plat::TouchEvent&) { ++touched; return true; });
    h.game().layer_menus->insert(stage);
    // The stage ends 384 units above its centre, so -500 falls on the top bar, which lies in a
    // layer above this one.
    h.tap(0, -500);  // under the top bar
    EXPECT_EQ(touched, 0);
    h.tap(0, 0);
    EXPECT_EQ(touched, 2);  // began and ended
}

TEST(Boot, SocialProfileIsReadWhenItDecodes) {
    // The last case is valid JSON that contains the text "id" but is an array, so decoding alone
    // is not enough: it must be an object.
    struct Case {
        const char* text;
        bool connected;
    } cases[] = {
        {R"({"id":"42","first_name":"Ana"})", true},
        {"", false},
        {"{broken", false},
        {"[\"id\"]", false},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        writeFile(dir.path() / "userData.text", c.text);
        Harness::Options o;
        o.dataDir = dir.path();
        Harness h(o);
        EXPECT_EQ(h.game().fbUserData.contains("id"), c.connected) << c.text;
        // Holds for the rejected inputs too, so other code can look up keys without first checking
        // the type.
        EXPECT_TRUE(h.game().fbUserData.is_object());
    }
}

TEST(Boot, PushRegistrationUpdatesTheId) {
    Harness h;
    EXPECT_EQ(h.game().RegistrationId, "123456789");
    h.step(600);
    h.platform().app().queueNotification({"remoteRegistration", "abc-token"});
    h.step();
    EXPECT_EQ(h.game().RegistrationId, "abc-token");
    // A notification of another kind, with an empty second value, must not overwrite the stored
    // id.
    h.platform().app().queueNotification({"local", ""});
    h.step();
    EXPECT_EQ(h.game().RegistrationId, "abc-token");
}

TEST(Boot, SuspendOutsideARunDoesNothing) {
    Harness h;
    // The node count stands in for the whole tree: a pause screen or other node added by the
    // suspend would change it.
    const auto before = plat::countNodes(*h.platform().app().root());
    h.system(plat::SystemEventType::Suspend);
    h.system(plat::SystemEventType::Resume);
    EXPECT_FALSE(h.game().isInGame);
    EXPECT_EQ(plat::countNodes(*h.platform().app().root()), before);
}

TEST(Boot, KeysOtherThanTheShortcutsDoNothingAndEscapeNeverLeaves) {
    Harness h;
    std::vector<std::string> counted;
    // Hooked in before the first key press, so a count made too early would be recorded and fail
    // the empty check below.
    test::achievements(h.game()).onSet = [&](const std::string& kind, int64_t n) {
        counted.push_back(kind + std::to_string(n));
    };
    const auto before = plat::countNodes(*h.platform().app().root());
    h.key("a");
    h.key("s");  // before the feature modules: nothing
    h.key("escape");
    h.key("f");
    EXPECT_FALSE(h.platform().quitRequested());
    EXPECT_EQ(plat::countNodes(*h.platform().app().root()), before);
    EXPECT_TRUE(counted.empty());

    // Once the modules are in, "f" counts one of each of three kinds.
    h.runMs(3000);
    h.key("f");
    h.key("g");
    // One press of "f" gives three entries in this order, and "g" after it adds none.
    EXPECT_EQ(counted, (std::vector<std::string>{"trick1", "rail1", "bird1"}));
}
