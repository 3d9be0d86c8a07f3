#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/node.h"
#include "platform/runtime/platform.h"
#include "src/main/config.h"
#include "src/main/game_log.h"
#include "src/main/module_calls.h"
#include "src/main/screen_router.h"

class Loadsave;
class Profile;
class Util;
class Tracking;
class Mixer;
class Loader;
class Engine;
class Gui;
class Vfx;
class Supers;
class Tovan;

// The calls the menus make into the run that tests stand in for (the rest they make
// directly). The run sets its own when it loads (a test's stand-in set before stays);
// a caller finding one unset writes one console line and leaves its screen as it is.
// Screens are not here: they open through `Game::screens`.
struct ModuleLinks {
    // The run (`engine`) and its HUD (`gui`).
    std::function<void(const std::string& origin)> startIntro;
    std::function<void()> resurrectPlayer;
    std::function<void()> resumeEngine;
    std::function<void()> stopRender;
    std::function<void(const std::string& mode)> resetGame;  // "title" or "" (next run)
    std::function<std::vector<int64_t>()> getResulsData;     // feet, tricks, cash, diamonds
    std::function<bool()> getIsNewRecord;
};

// The game's context: build constants, the globals every module shares, the
// display layers and one instance of each feature module, reached by alias.
// Nothing else holds state, so a test can boot a fresh game as often as it likes.
class Game {
public:
    Game(plat::Platform& platform, GameConfig config);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    plat::Platform& platform;
    plat::App& app;
    GameConfig config;
    // The console (see log()); declared early so it outlives every module.
    mutable GameLog console;

    // Build constants and switches.
    std::string launchType;
    int SHARE_REWARD = 500;
    bool hideShare = true;
    bool sweepsActive = false;
    bool hiddenTrackActive = true;
    std::string webLink;
    std::string RegistrationId;
    std::string fbAppID;
    bool fbAppLogIn = false;
    bool showLeaderboardButton = false;

    // Screen.
    float baseWidth = 1024, baseHeight = 768;
    float deviceWidth = 1024, deviceHeight = 768;
    float deviceScale = 1;
    float layerScale = 1;

    // Records and data tables.
    nlohmann::ordered_json fbUserData = nlohmann::ordered_json::object();
    nlohmann::ordered_json userdata;
    nlohmann::ordered_json preferences;
    nlohmann::ordered_json shopData, casinoData, achData, variableData;

    // Flags and shared state.
    bool isInGame = false;
    bool viewResultsPopup = false;
    bool didSendScore = false;
    bool inputPause = false;
    std::optional<plat::TimerId> musicTimer;
    std::string menuBase;
    std::string forceEquip;
    double curR = 1, curG = 1, curB = 1, curR2 = 1, curG2 = 1, curB2 = 1;

    // The seven layers, bottom to top, and the hidden holder of the rider rig.
    plat::GroupPtr layer_bg, layer_stage, layer_gui, layer_modal, layer_menus, layer_loader, layer_letterbox;
    plat::GroupPtr spineHolder;

    // The one random-number generator.
    std::mt19937 rng;

    // Modules, by alias. Boot loads the first ones; loadClasses the features.
    std::unique_ptr<Loadsave> loadsave;
    std::unique_ptr<Util> util;
    std::unique_ptr<Profile> profile;
    std::unique_ptr<Tracking> tracking;
    std::unique_ptr<Mixer> mixer;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Gui> gui;
    std::unique_ptr<Vfx> vfx;
    std::unique_ptr<Supers> supers;
    std::unique_ptr<Tovan> spineArt;  // the rider rig, loaded by ensureRig (src/rig/tovan.h)
    ModuleLinks links;
    // Modules others call, by alias; do-nothing defaults until each lands.
    std::unique_ptr<AchievementsCalls> achievements = std::make_unique<AchievementsCalls>();
    std::unique_ptr<MultiplierCalls> multiplier = std::make_unique<MultiplierCalls>();
    std::unique_ptr<CasinoCalls> casino = std::make_unique<CasinoCalls>();
    std::unique_ptr<TutorialsCalls> tutorials = std::make_unique<TutorialsCalls>();
    std::unique_ptr<LeaderboardCalls> leaderboard = std::make_unique<LeaderboardCalls>();
    std::unique_ptr<SocialCalls> social = std::make_unique<SocialCalls>();
    std::unique_ptr<ShopCalls> shop = std::make_unique<ShopCalls>();
    std::unique_ptr<ShareCalls> share = std::make_unique<ShareCalls>();
    // Every screen, by alias (the loader, the title, the revive offer as `continue`, ...).
    ScreenRouter screens{[this](const std::string& line) { log(LogLevel::Warning, line); }};
    bool classesLoaded = false;

    // Stage coordinates (origin at the screen's centre, 1366 x 768 stage) and
    // window pixels, through the layers' common transform.
    void stageToWindow(float sx, float sy, float& px, float& py) const;
    void windowToStage(float px, float py, float& sx, float& sy) const;
    void contentToStage(float cx, float cy, float& sx, float& sy) const;

    // One console line, through `console`.
    void log(const std::string& line) const { log(LogLevel::Info, line); }
    void log(LogLevel level, const std::string& line) const { console.write(level, line); }
};
