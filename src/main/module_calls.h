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

// `casino`: the prize wheel's spin price, which the run's tuning sets at start-up.
class CasinoCalls {
public:
    virtual ~CasinoCalls() = default;
    virtual void setVariables(double /*spinPrice*/) {}
};

// `tutorials`: a card by page name ("do-you-like", "facebook").
class TutorialsCalls {
public:
    virtual ~TutorialsCalls() = default;
    virtual void buildModule(const std::string& /*page*/) {}
    // The "shoes" page, with the colour of the shoes it shows from now on.
    virtual void buildModule(const std::string& page, const std::string& /*shoeColour*/) { buildModule(page); }
};

// `leaderboard`'s online part: the social adapter's one entry and a new best distance.
class LeaderboardCalls {
public:
    virtual ~LeaderboardCalls() = default;
    // "getScoresList", "setScore" (argument: the score) or "inviteFriends".
    virtual void facebookModual(const std::string& /*command*/, int64_t /*argument*/ = 0) {}
    virtual void highScoreUpadate(int64_t /*bestRun*/) {}
};

// The social-network plugin. The default reads as not ready; boot puts the
// engine's client in its place (still not ready when no network is configured).
class SocialCalls {
public:
    // Reports of one flow, by type and phase; login state comes as type "session"
    // with "login", "loginCancelled", "loginFailed" or "logout".
    using Listener = std::function<void(const std::string& type, const std::string& phase)>;
    // A request's reply text or a dialog's result text; isError when it failed.
    struct Reply {
        bool isError = false;
        std::string response;
    };
    using ReplyListener = std::function<void(const Reply&)>;
    using Params = std::vector<std::pair<std::string, std::string>>;
    virtual ~SocialCalls() = default;
    virtual bool isReady() { return false; }
    // Permissions granted to the current access token; nothing without a token.
    virtual std::optional<std::vector<std::string>> accessToken() { return std::nullopt; }
    virtual void login(Listener /*report*/, const std::vector<std::string>& /*permissions*/) {}
    virtual void logout(Listener /*report*/) {}
    // A graph request by path ("me/scores"), method ("GET", "POST") and parameters.
    virtual void request(const std::string& /*path*/, const std::string& /*method*/, const Params& /*params*/,
                         ReplyListener /*done*/) {}
    // A dialog of the network ("apprequests").
    virtual void showDialog(const std::string& /*name*/, const Params& /*params*/, ReplyListener /*done*/) {}
};

// What a share post shows: the picture is named by `id`; the description is
// the screen's own line.
struct ShareSubject {
    std::string id;
    std::string description;
};

// `share`: the one share flow (login with the publishing permission, then a feed
// story; a successful post pays SHARE_REWARD). Screens offering SHARE call it.
class ShareCalls {
public:
    // The carousel's and the badges' line, and the prize wheel's, the shop's and the sweepstakes'.
    static constexpr const char* kBadgeLine = "I just unlocked a new achievement in Zev Tovan's \u201CFree Vimmo\u201D game!";
    static constexpr const char* kItemLine = "I just unlocked this in Zev Tovan's \u201CFree Vimmo\u201D game!";
    virtual ~ShareCalls() = default;
    // Makes sure of a login with "publish_actions", then posts.
    virtual void ensureBadgeShareLogin(const ShareSubject& /*subject*/) {}
    // Posts without the login step (the sweepstakes card).
    virtual void processShareCommand(const ShareSubject& /*subject*/) {}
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
    // A sweepstakes entry went in: the open shop drops its sweepstakes tab.
    virtual void removeSweepsButton() {}
};
