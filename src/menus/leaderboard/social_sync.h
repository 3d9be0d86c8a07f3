#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/http_client.h"
#include "src/main/module_calls.h"

class Game;
class LeaderboardScreen;

// The social adapter: the one entry for the leaderboard's network work
// (`facebookModual`), the login sync that stores the profile, reconciles the best
// distance with the network's and reports both to the web service, and the
// invitation reward. Every reply comes back to `onFacebookEvent`.
class SocialSync : public LeaderboardCalls {
public:
    static constexpr const char* kPermissions[] = {"publish_actions", "user_about_me", "user_games_activity",
                                                   "user_friends"};
    static constexpr int64_t kInviteCash = 500;
    static constexpr double kLoginCardDelayMs = 100;

    explicit SocialSync(Game& game);
    ~SocialSync() override;

    void facebookModual(const std::string& command, int64_t argument = 0) override;
    void highScoreUpadate(int64_t bestRun) override { facebookModual("setScore", bestRun); }

    // What a reply or report was the answer to.
    enum class Asked { Login, Profile, OwnScore, FriendScores, PostScore, FriendList, Invite };
    struct Event {
        Asked asked = Asked::Login;
        std::string phase;  // login-state events
        bool isError = false;
        std::string response;
    };
    void onFacebookEvent(const Event& e);

    // The pending command (`fbData`): name, argument, step, the old social score.
    struct Pending {
        std::string command;
        int64_t argument = 0;
        int step = 0;
        int64_t oldHigh = 0;
    };
    const Pending& fbData() const { return fbData_; }
    int getProfileDetailsFlag() const { return phase_; }
    bool syncUnderWay() const { return savedCommand_.has_value(); }
    int64_t high() const { return high_; }

    // Sends "personal_rank.php" for the player; its reply reaches the leaderboard when open.
    void requestGlobalRank();

private:
    void logIn();
    void carryOut();
    void request(Asked asked, const std::string& path, const std::string& method, SocialCalls::Params params);
    void onLoginState(const std::string& phase);
    void onProfile(const Event& e);
    void onOwnScore(const Event& e);
    void onFriendScores(const Event& e);
    void onPosted(const Event& e);
    void onFriendList(const Event& e);
    void onInvite(const Event& e);
    void postScore();
    void endSync();
    void sendProfile(int64_t highScore, bool atSyncEnd, std::function<void()> then);
    void sendDevice(std::function<void()> then);
    void busy(bool on);
    LeaderboardScreen* openScreen() const;
    std::string socialId() const;
    std::string profileText(const char* key) const;

    Game& game;
    Pending fbData_;
    std::optional<Pending> savedCommand_;
    int phase_ = 0;
    int64_t high_ = 0;
    plat::HttpRequestScope web_;
    // Listeners handed to the plugin may outlive the adapter.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
