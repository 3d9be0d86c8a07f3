#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/node.h"

// One row of the shoe set: shoe colour, whose shoes they are, the crew name.
struct ShoeRow {
    std::string color;
    std::string skater;
    std::string name;
};

// The modules that other modules call, each as one typed interface. The game owns
// one of each; until a module lands, its do-nothing default stands there (and a
// test puts a recording one in its place).

// `achievements`: counting, the open goals, badges and the unlock carousel.
class AchievementsCalls {
public:
    virtual ~AchievementsCalls() = default;
    virtual void setAchievement(const std::string& /*type*/, int64_t /*amount*/) {}
    virtual void checkShoes(const ShoeRow& /*row*/) {}
    // The ids of the open goals, closest first.
    virtual std::vector<std::string> getClosestAchievements() { return {}; }
    virtual plat::GroupPtr buildBadge(const nlohmann::ordered_json& /*record*/) { return nullptr; }
    // How many unlocks of the run the carousel would show.
    virtual size_t getDisplayAchievements() { return 0; }
    // The unlock carousel.
    virtual void buildModule() {}
    virtual void clearDisplay() {}
    virtual void killModule() {}
};

// `multiplier`: the dice roll's countdown.
class MultiplierCalls {
public:
    virtual ~MultiplierCalls() = default;
    virtual void startMutliTimer() {}
};

// `tutorials`: a card by page name ("do-you-like", "facebook").
class TutorialsCalls {
public:
    virtual ~TutorialsCalls() = default;
    virtual void buildModule(const std::string& /*page*/) {}
};

// `leaderboard`'s online part: a new best distance.
class LeaderboardCalls {
public:
    virtual ~LeaderboardCalls() = default;
    virtual void highScoreUpadate(int64_t /*bestRun*/) {}
};

// The social-network plugin. This build carries none: it reads as not ready.
class SocialCalls {
public:
    // Reports of one flow, by type and phase; login state comes as type "session"
    // with "login", "loginCancelled", "loginFailed" or "logout".
    using Listener = std::function<void(const std::string& type, const std::string& phase)>;
    virtual ~SocialCalls() = default;
    virtual bool isReady() { return false; }
    // Permissions granted to the current access token; nothing without a token.
    virtual std::optional<std::vector<std::string>> accessToken() { return std::nullopt; }
    virtual void login(Listener /*report*/, const std::vector<std::string>& /*permissions*/) {}
    virtual void logout(Listener /*report*/) {}
};
