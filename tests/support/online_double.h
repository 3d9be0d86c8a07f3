#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/loopback_server.h"

struct GameConfig;

namespace test {

// The social network's graph and dialogs and the game's web service, played on
// one loopback server with a scripted world: a profile, own and friends' scores,
// the ranking and the answers of each endpoint. The login is the real flow: the
// authorisation page redirects to the game's listener with the state it was
// given, and the token endpoint checks the PKCE verifier. Any path can be
// scripted over with on().
class OnlineDouble {
public:
    static constexpr const char* kAppId = "4242";

    struct Friend {
        std::string id, name;
        int64_t score = 0;
    };
    struct World {
        nlohmann::json profile = {{"id", "1001"}, {"first_name", "Ana"}, {"last_name", "Ruiz"}};
        std::string email = "ana@example.com";
        std::optional<int64_t> ownScore;  // the network's score of the player; none: no entry
        std::vector<Friend> friends;
        std::vector<std::string> granted = {"publish_actions", "user_about_me", "user_games_activity",
                                            "user_friends", "email"};
        std::vector<std::string> invitees = {"2002", "3003"};
        bool forgeState = false;    // the authorisation page answers with another state
        bool refuseLogin = false;   // the player says no on the authorisation page
        std::string rankReply;      // personal_rank.php; empty: a small window around the player
    };

    OnlineDouble();
    LoopbackServer server;

    std::string graphUrl() const { return server.url("/graph/"); }
    std::string dialogUrl() const { return server.url("/graph/dialog/"); }
    std::string webUrl() const { return server.url("/web/"); }
    // Points a game's configuration at the double.
    void configure(GameConfig& config) const;

    template <class F>
    void change(F&& f) {
        std::lock_guard lock(mutex_);
        f(world_);
    }
    void on(const std::string& path, Reply reply) { server.on(path, std::move(reply)); }
    void on(const std::string& path, LoopbackServer::Script s) { server.on(path, std::move(s)); }

    // The player's browser: opens the address and follows redirects (to the
    // game's listener on 127.0.0.1 included). False when a page did not answer.
    static bool browse(const std::string& url);

    // The requests to one path, with their query, in order.
    std::vector<RecordedRequest> to(const std::string& path) const { return server.requestsTo(path); }
    // Every path asked, in order (the graph's and the web service's).
    std::vector<std::string> paths() const;

private:
    Reply authorise(const RecordedRequest& r);
    Reply token(const RecordedRequest& r);
    bool tokenOk(const RecordedRequest& r) const;

    mutable std::mutex mutex_;
    World world_;
    std::map<std::string, std::string> challenges_;  // code -> PKCE challenge
    std::vector<std::string> tokens_;
    int issued_ = 0;
};

} // namespace test
