// The loop played through the game's own command line, the way a player (or a
// script standing in for one) drives it: PLAY, then taps at a steady beat. In
// the run every tap is a jump; the same taps land on the revive offer's close
// or pay button and on the recap's PLAY AGAIN!. What happened is read back
// from the audio log, the display tree dumped every second and the saved record.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/game_binary.h"
#include "tests/support/harness.h"

namespace {

using Json = nlohmann::json;

// Frames at 60 Hz; the title takes input 7 s + 9.2 s + 1.7 s after the start.
constexpr int kPlayFrame = 1100;
constexpr int kFirstTap = 1400;
constexpr int kTapEvery = 36;
constexpr int kDumpEvery = 60;
constexpr int kFrames = kPlayFrame + 60 * 120;
constexpr double kFrameMs = 1000.0 / 60.0;

using test::readWholeFile;

// One launch of the built game; its console goes to a file in the scratch directory.
int launch(const std::vector<std::string>& args, const std::filesystem::path& scratch) {
    return test::launchGame(args, scratch / "console.txt", scratch / "console.txt");
}

// A player's session: a data directory, the taps and what to look at.
struct Play {
    std::filesystem::path dir;
    std::vector<std::string> args;

    explicit Play(std::filesystem::path d) : dir(std::move(d)) {
        std::filesystem::create_directories(dir / "trees");
        // A player who has seen the first-launch slides; the rest of the record fills in.
        std::filesystem::create_directories(dir / "data");
        std::ofstream(dir / "data" / "userdata.json") << R"({"tutorials":{"main":true}})";
        // A small window keeps the software drawing cheap; taps are in stage units. The
        // seed makes the play the same in every build, launch after launch.
        args = {"--headless", "--seed", "7", "--window", "320x180", "--data-dir", (dir / "data").string(),
                "--audio-log", (dir / "audio.jsonl").string()};
    }
    void tap(int frame, int x, int y) {
        args.insert(args.end(), {"--tap", std::to_string(frame) + ":" + std::to_string(x) + "," + std::to_string(y)});
    }
    // PLAY on the title, then taps at the given places in turn, and a tree dump a second.
    void playWithTaps(const std::vector<std::pair<int, int>>& at) {
        tap(kPlayFrame, 20, 40);
        size_t n = 0;
        for (int f = kFirstTap; f < kFrames; f += kTapEvery, ++n) tap(f, at[n % at.size()].first, at[n % at.size()].second);
        for (int f = kPlayFrame; f < kFrames; f += kDumpEvery)
            args.insert(args.end(), {"--dump-tree", std::to_string(f) + ":" + tree(f).string()});
    }
    std::filesystem::path tree(int frame) const { return dir / "trees" / (std::to_string(frame) + ".json"); }
    int run() {
        auto all = args;
        all.insert(all.end(), {"--frames", std::to_string(kFrames)});
        return launch(all, dir);
    }
    // Times (ms) at which the sound device started the named sound or track.
    std::vector<double> heard(const std::string& name, const std::string& event = "play") const {
        std::vector<double> at;
        std::istringstream in(readWholeFile(dir / "audio.jsonl"));
        for (std::string line; std::getline(in, line);) {
            const auto e = Json::parse(line, nullptr, false);
            if (e.is_object() && e.value("event", "") == event && e.value("name", "") == name)
                at.push_back(e.value("t", 0.0));
        }
        return at;
    }
    Json saved() const { return Json::parse(readWholeFile(dir / "data" / "userdata.json"), nullptr, false); }
};

// The display tree dumped at one frame, by path from the root.
struct Tree {
    Json nodes;
    explicit Tree(const std::filesystem::path& file) : nodes(Json::parse(readWholeFile(file), nullptr, false)) {}
    const Json* at(const std::string& path) const {
        if (!nodes.is_array()) return nullptr;
        for (const auto& n : nodes)
            if (n.value("path", "") == path) return &n;
        return nullptr;
    }
    bool has(const std::string& path) const { return at(path) != nullptr; }
    std::string text(const std::string& path) const {
        const Json* n = at(path);
        return n && n->contains("text") ? (*n)["text"].get<std::string>() : "<no text at " + path + ">";
    }
};

// "1,234" as 1234.
int64_t amount(std::string shown) {
    std::erase(shown, ',');
    return shown.empty() || shown.find_first_not_of("0123456789") != std::string::npos ? -1 : std::stoll(shown);
}

// Times past the session (the "never" of 1e18) are its end, not an overflowing cast.
int frameOf(double ms) { return ms >= kFrames * kFrameMs ? kFrames : static_cast<int>(ms / kFrameMs); }

const std::string kMenus = "root.layer_menus.grp_main.";
const std::string kFeet = "root.layer_gui.gui.hud.txt_feet";

// The first dump from the given time on, before the other time, that shows the path.
std::optional<Tree> firstDumpWith(const Play& p, double fromMs, double toMs, const std::string& path) {
    for (int f = kPlayFrame; f < kFrames && f < frameOf(toMs); f += kDumpEvery) {
        if (f <= frameOf(fromMs) || !std::filesystem::exists(p.tree(f))) continue;
        Tree t(p.tree(f));
        if (t.has(path)) return t;
    }
    return std::nullopt;
}

double firstAfter(const std::vector<double>& times, double t) {
    for (double x : times)
        if (x > t) return x;
    return 1e18;
}

// Close button, PLAY AGAIN! (clear of the pay button) and a jump anywhere else.
constexpr std::pair<int, int> kClose{322, -182}, kPlayAgain{150, 200}, kPay{0, 60}, kJump{-450, 330};

} // namespace

TEST(LoopFromTheCommandLine, DeclineTheReviveReachTheRecapThenRideAgainThroughTheBillboard) {
    test::TempDir tmp;
    Play p(tmp.path() / "decline");
    p.playWithTaps({kClose, kJump, kPlayAgain});
    ASSERT_EQ(p.run(), 0) << readWholeFile(p.dir / "console.txt");

    const auto offers = p.heard("keepridin");
    const auto recaps = p.heard("Potna Krewz Loop", "music_play");
    const auto intros = p.heard("Slashin Krewz Loop", "music_play");
    ASSERT_FALSE(offers.empty()) << "no knockout within two minutes of riding";
    const double offer = offers.front();
    const double recap = firstAfter(recaps, offer);
    const double again = firstAfter(intros, offer);
    // Closed by the tap, well before the 4.5 s countdown would have ended it.
    ASSERT_LT(recap, offer + 4500) << "the close tap did not end the run";
    ASSERT_LT(again, 1e17) << "PLAY AGAIN! did not lead into a new run";

    const auto r = firstDumpWith(p, recap, again, kMenus + "main.results");
    ASSERT_TRUE(r) << "no dump shows the recap";
    const int64_t feet = amount(r->text(kMenus + "main.results.txt_distance"));
    const int64_t cash = amount(r->text(kMenus + "main.results.cash.txt_value"));
    const int64_t diamonds = amount(r->text(kMenus + "main.results.diamonds.txt_value"));
    EXPECT_GT(feet, 0);
    // A first run is a record, and its takings are the whole balance.
    EXPECT_TRUE(r->at(kMenus + "main.results.record")->value("visible", false));
    EXPECT_EQ(r->text(kMenus + "main.besttime.txt_best"), r->text(kMenus + "main.results.txt_distance") + " ft");
    EXPECT_EQ(amount(r->text(kMenus + "main.cashdiamonds.cash.txt_value")), cash);
    EXPECT_EQ(amount(r->text(kMenus + "main.cashdiamonds.diamonds.txt_value")), diamonds);
    // The record on disk is the last recap's save: the balances and the best it shows.
    if (const auto last = firstDumpWith(p, recaps.back(), 1e18, kMenus + "main.results")) {
        const Json file = p.saved();
        ASSERT_TRUE(file.is_object());
        EXPECT_EQ(file.value("cash", int64_t{-1}), amount(last->text(kMenus + "main.cashdiamonds.cash.txt_value")));
        EXPECT_EQ(file.value("diamonds", int64_t{-1}),
                  amount(last->text(kMenus + "main.cashdiamonds.diamonds.txt_value")));
        std::string best = last->text(kMenus + "main.besttime.txt_best");
        if (best.ends_with(" ft")) best.resize(best.size() - 3);
        EXPECT_EQ(file.value("bestRun", int64_t{-1}), amount(best));
        if (recaps.size() == 1) {
            EXPECT_EQ(file.value("bestRun", int64_t{-1}), feet);
        }
    }

    const auto card = firstDumpWith(p, recap, again + 3000, kMenus + "main.billboard");
    ASSERT_TRUE(card) << "no billboard between the recap and the next run";
    EXPECT_EQ(card->text(kMenus + "main.txt_loading"), "LOADING...");

    // The next run: no screen over it, and the rider moving on from a new start.
    const auto a = firstDumpWith(p, again + 4500, 1e18, kFeet);
    const auto b = firstDumpWith(p, again + 5500, 1e18, kFeet);
    ASSERT_TRUE(a && b) << "the next run is too short to look at";
    EXPECT_FALSE(a->has(kMenus + "main.billboard"));
    EXPECT_FALSE(a->has(kMenus + "main.results"));
    EXPECT_GT(amount(b->text(kFeet)), amount(a->text(kFeet)));
    EXPECT_LT(amount(a->text(kFeet)), feet);
}

TEST(LoopFromTheCommandLine, PayTheReviveWhileTheDiamondsLast) {
    test::TempDir tmp;
    Play p(tmp.path() / "pay");
    // A returning player with 2 diamonds: a first launch writes the record, then it is edited.
    auto first = p.args;
    first.insert(first.end(), {"--frames", "5"});
    ASSERT_EQ(launch(first, p.dir), 0);
    Json record = p.saved();
    ASSERT_TRUE(record.is_object());
    record["diamonds"] = 2;
    std::ofstream(p.dir / "data" / "userdata.json") << record.dump();

    p.playWithTaps({kPay, kJump});
    ASSERT_EQ(p.run(), 0) << readWholeFile(p.dir / "console.txt");

    const auto offers = p.heard("keepridin");
    const auto recaps = p.heard("Potna Krewz Loop", "music_play");
    ASSERT_FALSE(offers.empty()) << "no knockout within two minutes of riding";
    // Each paid offer revives; the first that costs more than the diamonds left opens
    // "OH SNAP", and the run waits there, since these taps never close it.
    ASSERT_GE(offers.size(), 2u) << "the paid revive did not lead back into the run";
    for (size_t i = 0; i + 1 < offers.size(); ++i)
        EXPECT_GT(offers[i + 1], offers[i] + 2000) << "each offer is a new knockout";
    EXPECT_EQ(firstAfter(recaps, offers.front()), 1e18) << "the run ended behind the popup";

    const auto last = firstDumpWith(p, offers.back(), 1e18, kMenus + "main.save.content.txt_value");
    ASSERT_TRUE(last) << "no dump shows the last offer";
    const int64_t price = amount(last->text(kMenus + "main.save.content.txt_value"));
    const int64_t balance = amount(last->text(kMenus + "balance.txt_value"));
    EXPECT_EQ(price, 2 * static_cast<int64_t>(offers.size()));  // 2, 4, 6... offer by offer
    EXPECT_LT(balance, price);

    const auto snap = firstDumpWith(p, offers.back(), 1e18, kMenus + "main.message.txt_title");
    ASSERT_TRUE(snap) << "no dump shows the not-enough-diamonds popup";
    EXPECT_EQ(snap->text(kMenus + "main.message.txt_title"), "OH SNAP");
    EXPECT_EQ(snap->text(kMenus + "main.message.txt_value"), "you don't have enough diamonds!");
}
