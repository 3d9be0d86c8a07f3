#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the command line asks of a launch. Scripted actions (taps, keys,
// events, screenshots, tree dumps) happen at given frame numbers.
struct LaunchOptions {
    bool help = false;
    std::optional<std::string> dataDir;
    std::optional<std::string> resources;
    int windowWidth = 1366, windowHeight = 768;
    bool fullscreen = false;
    bool headless = false;
    // A window whose game time steps one frame per frame drawn, as fast as it
    // draws, with sound off: a seeded game replays there as it does headless.
    bool virtualClock = false;
    std::optional<uint32_t> seed;
    std::optional<int64_t> frames;
    std::string audioLog;
    std::optional<std::string> graphUrl;  // the social network's graph (and, unless set, dialogs)
    std::optional<std::string> dialogUrl;
    std::optional<std::string> webUrl;    // the game's web service
    std::optional<std::string> appId;     // the social network's application id

    struct Shot { int64_t frame; std::string file; };
    // At stage coordinates, or at the centre of what the display object at the
    // dotted name path draws when `path` is set. A tap at a path `ifShown` is
    // let go quietly when nothing shows there, so that a script can press
    // whatever button a screen that may or may not come up holds.
    struct Tap { int64_t frame; float x, y; std::string path; bool ifShown = false; };
    // A drag from (x, y) to (toX, toY) in stage coordinates, within one frame.
    struct Swipe { int64_t frame; float x, y, toX, toY; };
    struct Key { int64_t frame; std::string key; };
    struct Event { int64_t frame; std::string type; };
    std::vector<Shot> screenshots;
    std::vector<Shot> treeDumps;
    std::vector<Tap> taps;
    std::vector<Swipe> swipes;
    std::vector<Key> keys;
    std::vector<Event> events;
};

struct ParseResult {
    LaunchOptions options;
    std::string error;  // one line; empty when the arguments were good
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string usageText();
