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
    // The "shoes" page, with the colour of the shoes it shows from now on.
    virtual void buildModule(const std::string& page, const std::string& /*shoeColour*/) { buildModule(page); }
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

// One kept row of the gear catalogue.
struct ShopItem {
    std::string id;    // kind word and two digits: "board06"
    std::string type;  // "skater", "board", "shirt" or "pants"
    std::string name, itemClass, detailLine1, detailLine2;
    std::string abilities;  // boards: the trick; shirts and pants: "", "damage=N" or "mug=N"
    std::optional<int64_t> diamonds;  // no price: not for sale
    std::string externalURL, shareTitle, shareDescription;
};

// `shop`'s data: the catalogue, what the player owns and wears, and the kind the
// next shop opens on. Changes live in `userdata` until the next save.
class ShopCalls {
public:
    virtual ~ShopCalls() = default;
    virtual std::optional<ShopItem> getItemById(const std::string& /*id*/) { return std::nullopt; }
    // The kind's rows in catalogue order.
    virtual std::vector<ShopItem> getItemsOfKind(const std::string& /*kind*/) { return {}; }
    virtual bool isOwned(const std::string& /*id*/) { return false; }
    // Makes a catalogue item owned; false when it is unknown or owned already.
    virtual bool acquireItem(const std::string& /*id*/) { return false; }
    // Puts an owned catalogue item on; false (and nothing changed) otherwise.
    virtual bool equipItem(const std::string& /*id*/) { return false; }
    // The next shop opens on this kind's tab ("board", ...).
    virtual void forceEquip(const std::string& /*kind*/) {}
};
