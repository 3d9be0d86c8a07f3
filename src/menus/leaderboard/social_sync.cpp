/*
 * Drives the social network and web service calls as a chain of callbacks, with the current
 * command in fbData_ and its progress in step. A login fetches the profile, parks the user's
 * command in savedCommand_ and runs "setScore" in its place; once the scores are reconciled,
 * endSync reports to the web service and loads the friends' list or the global rank. The same
 * "setScore" path also runs alone, and then phase_ and savedCommand_ tell the two uses apart.
 * Replies are matched against the command and step before they are acted on, because fbData_ may
 * have changed while a request was out.
 */
#include "src/menus/leaderboard/social_sync.h"

#include <algorithm>

#include "platform/native/device.h"
#include "src/common/record.h"
#include "src/common/utilities.h"
#include "src/main/game.h"
#include "src/menus/leaderboard/leaderboard_screen.h"
#include "src/menus/leaderboard/online_replies.h"
#include "src/menus/leaderboard/web_service.h"
#include "src/menus/tracking.h"

namespace {

// What an alert shows of a reply: a hostile one may be long or binary.
std::string shownReply(const std::string& text) {
    std::string out;
    // The cast matters: where char is signed, UTF-8 bytes would otherwise compare below 0x20 and
    // be blanked.
    for (char c : text.substr(0, 300)) out += (static_cast<unsigned char>(c) < 0x20) ? ' ' : c;
    return out.empty() ? std::string("The request failed.") : out;
}

} // namespace

SocialSync::SocialSync(Game& g) : game(g), web_(g.platform.http()) {}

SocialSync::~SocialSync() = default;

void SocialSync::busy(bool on) { game.util->setActivityIndicator(on); }

LeaderboardScreen* SocialSync::openScreen() const {
    auto* s = game.screens.get<LeaderboardScreen>();
    return s && s->isBuilt() ? s : nullptr;
}

// A numeric id is turned into its digits, 42 into "42", the same form friendsScores gives, so that
// onFriendScores can compare the two as text.
std::string SocialSync::socialId() const {
    const auto* id = rec::find(game.fbUserData, "id");
    if (!id) return {};
    if (id->is_string()) return id->get<std::string>();
    if (id->is_number_integer()) return id->dump();
    return {};
}

std::string SocialSync::profileText(const char* key) const {
    const auto* v = rec::find(game.fbUserData, key);
    return v && v->is_string() ? v->get<std::string>() : std::string{};
}

void SocialSync::facebookModual(const std::string& command, int64_t argument) {
    auto& social = *game.social;
    if (!social.isReady()) {
        game.log("leaderboard: the social network is not ready; " + command + " is dropped");
        return;
    }
    // Replaces whatever was pending and resets the step to 0, even if only a login follows:
    // onProfile later copies this command into savedCommand_.
    fbData_ = {command, argument, 0, 0};
    if (!game.fbAppLogIn) {
        logIn();
        return;
    }
    const auto granted = social.accessToken();
    if (!granted) {
        busy(true);
        phase_ = 1;
        logIn();
        return;
    }
    const bool hasAll = std::all_of(std::begin(kPermissions), std::end(kPermissions), [&](const char* p) {
        return std::find(granted->begin(), granted->end(), p) != granted->end();
    });
    // The stored id is needed as well as the permissions, since the reports to the web service
    // send it as the username. Logging in again leads to onProfile, which fills it.
    if (!hasAll || socialId().empty()) {
        phase_ = 1;
        logIn();
        return;
    }
    // During a login sync, onProfile gets here through highScoreUpadate with savedCommand_ already
    // set. phase_ must then stay 1, because onOwnScore and onPosted test for it to know that they
    // should finish the sync.
    if (!savedCommand_) phase_ = 0;
    carryOut();
}

void SocialSync::carryOut() {
    if (fbData_.command == "getScoresList") {
        busy(true);
        request(Asked::FriendList, game.fbAppID + "/scores", "GET", {});
    } else if (fbData_.command == "setScore") {
        fbData_.step = 1;
        request(Asked::OwnScore, "me/scores", "GET", {{"fields", "application,score"}});
    } else if (fbData_.command == "inviteFriends") {
        busy(true);
        std::weak_ptr<int> alive = alive_;
        game.social->showDialog("apprequests", {{"app_id", game.fbAppID}, {"message", "Check out Krewz Up NOW!"}},
                                [this, alive](const SocialCalls::Reply& r) {
                                    if (!alive.expired()) onFacebookEvent({Asked::Invite, "", r.isError, r.response});
                                });
    }
}

void SocialSync::logIn() {
    std::weak_ptr<int> alive = alive_;
    game.social->login(
        [this, alive](const std::string& type, const std::string& phase) {
            // The weak pointer expires with the adapter, so a late callback returns before it
            // touches a member. Only "session" events count as login states.
            if (!alive.expired() && type == "session") onFacebookEvent({Asked::Login, phase, false, {}});
        },
        std::vector<std::string>(std::begin(kPermissions), std::end(kPermissions)));
}

// The tag travels with the callback, so the handler knows which question a reply answers even when
// several requests are out.
void SocialSync::request(Asked asked, const std::string& path, const std::string& method, SocialCalls::Params params) {
    std::weak_ptr<int> alive = alive_;
    game.social->request(path, method, params, [this, alive, asked](const SocialCalls::Reply& r) {
        if (!alive.expired()) onFacebookEvent({asked, "", r.isError, r.response});
    });
}

void SocialSync::onFacebookEvent(const Event& e) {
    if (e.asked == Asked::Login) return onLoginState(e.phase);
    // Taken before the general error branch, so a failed invitation only hides the indicator and
    // shows no alert.
    if (e.asked == Asked::Invite) return onInvite(e);
    if (e.isError) {
        busy(false);
        game.util->showAlert("Alert", shownReply(e.response));
        return;
    }
    switch (e.asked) {
    case Asked::Profile: return onProfile(e);
    case Asked::OwnScore: return onOwnScore(e);
    case Asked::FriendScores: return onFriendScores(e);
    case Asked::PostScore: return onPosted(e);
    case Asked::FriendList: return onFriendList(e);
    default: busy(false);
    }
}

void SocialSync::onLoginState(const std::string& phase) {
    if (phase != "login") {
        busy(false);
        game.fbAppLogIn = false;
        return;
    }
    game.fbAppLogIn = true;
    phase_ = 1;
    busy(true);
    request(Asked::Profile, "me", "GET", {{"fields", "first_name,last_name"}});
    if (auto* screen = openScreen()) screen->onSocialLogin();
    game.tracking->trackEvent({{"section", "Leaderboard"}, {"action", "Connect"}, {"element", "Facebook"}});
}

void SocialSync::onProfile(const Event& e) {
    // With savedCommand_ set, a sync is already running and fbData_ holds its own "setScore";
    // going on would overwrite the user's command with it.
    if (phase_ != 1 || savedCommand_) {
        busy(false);  // a profile no step waits for
        return;
    }
    const auto record = online::profileRecord(e.response);
    if (!record) {
        busy(false);
        game.log("leaderboard: the profile reply is not a profile; ignored");
        return;
    }
    game.fbUserData = nlohmann::ordered_json::parse(*record);
    // A profile that cannot be written still stands for this app run.
    if (!game.platform.storage().writeJson(game.fbUserData, "userData.text", plat::Dir::Documents))
        game.log("leaderboard: the social profile could not be saved");
    // Must precede highScoreUpadate, which replaces fbData_ with "setScore".
    savedCommand_ = fbData_;
    highScoreUpadate(rec::getInt(game.userdata, "bestRun", 0));
}

void SocialSync::onOwnScore(const Event& e) {
    if (fbData_.command != "setScore" || fbData_.step != 1) {
        busy(false);
        return;
    }
    const auto own = online::ownSocialScore(e.response, game.fbAppID);
    if (!own) {
        busy(false);
        game.log("leaderboard: the own-score reply is not readable; ignored");
        return;
    }
    high_ = *own;
    // With a network score of 700 and a run of 900, the step becomes 2, oldHigh keeps 700 and the
    // friends' scores are fetched before 900 is posted. An equal or higher network score needs no
    // posting.
    if (high_ < fbData_.argument) {
        fbData_.step = 2;
        fbData_.oldHigh = high_;
        busy(true);
        request(Asked::FriendScores, game.fbAppID + "/scores", "GET", {});
        return;
    }
    if (phase_ == 1 && savedCommand_) {
        // The network's score wins; a run that ended meanwhile may have gone further.
        const int64_t best = std::max(rec::getInt(game.userdata, "bestRun", 0), high_);
        game.userdata["bestRun"] = best;
        fbData_ = *savedCommand_;
        phase_ = 2;
        endSync();
        return;
    }
    // Outside a sync the network's score is what gets reported: with 900 there and a run of 400,
    // the profile carries 900.
    sendProfile(high_, false, [this] { sendDevice({}); });
}

void SocialSync::onFriendScores(const Event& e) {
    if (fbData_.command != "setScore" || fbData_.step != 2) {
        busy(false);
        return;
    }
    const auto list = online::friendsScores(e.response);
    if (!list) {
        busy(false);
        game.log("leaderboard: the friends' scores are not readable; ignored");
        return;
    }
    fbData_.step = 3;
    const std::string me = socialId();
    std::string toUser;
    for (const auto& f : *list) {
        // Keeps friends at or above the player's old score. With oldHigh 700, a friend at 650 is
        // left out and one at 700 is kept; the ids are joined as "12,15".
        if (f.score < fbData_.oldHigh || f.id == me) continue;
        toUser += (toUser.empty() ? "" : ",") + f.id;
    }
    if (toUser.empty()) return postScore();
    std::weak_ptr<int> alive = alive_;
    online::sendWeb(
        game, "highscore-created-notif.php", {{"username", me}, {"to_user", toUser}},
        [this, alive](const plat::HttpResponse& r) {
            if (alive.expired()) return;
            if (!online::succeeded(r)) game.log("leaderboard: friends' notification failed: " + r.reason);
            // Posting waits for the notification's answer but does not depend on its success.
            postScore();
        },
        &web_);
}

void SocialSync::postScore() {
    request(Asked::PostScore, "me/scores", "POST", {{"score", std::to_string(fbData_.argument)}});
}

void SocialSync::onPosted(const Event&) {
    if (fbData_.command != "setScore" || fbData_.step != 3) {
        busy(false);
        return;
    }
    // The posted score was the sync's own step, so the user's command is put back before endSync
    // decides what to load.
    if (phase_ == 1 && savedCommand_) {
        fbData_ = *savedCommand_;
        phase_ = 2;
        endSync();
        return;
    }
    busy(false);
    sendProfile(fbData_.argument, false, [this] { sendDevice({}); });
}

void SocialSync::onFriendList(const Event& e) {
    busy(false);
    if (fbData_.command != "getScoresList") return;
    const auto list = online::friendsScores(e.response);
    if (!list) {
        game.log("leaderboard: the friends' list is not readable; ignored");
        return;
    }
    if (auto* screen = openScreen()) screen->generateRows(*list);
}

void SocialSync::onInvite(const Event& e) {
    busy(false);
    if (e.isError) return;
    const int64_t cash = online::invitationReward(e.response);
    if (cash > 0) game.userdata["cash"] = rec::getInt(game.userdata, "cash", 0) + cash;
}

void SocialSync::endSync() {
    // Both are cleared before the screen is told, so syncUnderWay() is already false inside
    // onSyncEnd.
    phase_ = 0;
    savedCommand_.reset();
    if (auto* screen = openScreen()) screen->onSyncEnd();
    busy(true);
    // Profile, then device, then rows, each started by the previous answer. The inner callbacks
    // need no check of their own, because sendProfile and sendDevice test alive_ before calling
    // them. Any command other than "getScoresList" ends in the global rank.
    sendProfile(rec::getInt(game.userdata, "bestRun", 0), true, [this] {
        sendDevice([this] {
            if (fbData_.command == "getScoresList") {
                request(Asked::FriendList, game.fbAppID + "/scores", "GET", {});
            } else {
                requestGlobalRank();
            }
        });
    });
}

void SocialSync::sendProfile(int64_t highScore, bool atSyncEnd, std::function<void()> then) {
    std::weak_ptr<int> alive = alive_;
    online::sendWeb(
        game, "user-profile.php",
        {{"username", socialId()},
         {"first_name", profileText("first_name")},
         {"last_name", profileText("last_name")},
         {"high_score", std::to_string(highScore)}},
        [this, alive, atSyncEnd, then = std::move(then)](const plat::HttpResponse& r) {
            if (alive.expired()) return;
            if (!online::succeeded(r)) {
                // At the end of a sync the indicator is on and the user is waiting for rows, so
                // the failure is shown; otherwise it is only logged. Either way the chain stops,
                // and `then` is not called.
                if (atSyncEnd) {
                    game.util->showAlert("Alert", "Network Error");
                    busy(false);
                } else {
                    game.log("leaderboard: the profile report failed: " + r.reason);
                }
                return;
            }
            if (then) then();
        },
        &web_);
}

void SocialSync::sendDevice(std::function<void()> then) {
    std::weak_ptr<int> alive = alive_;
    online::sendWeb(
        game, "reg-device.php",
        {{"username", socialId()},
         {"device_id", plat::deviceIdentifier()},
         {"notif_id", game.RegistrationId},
         {"type", std::to_string(online::deviceType(plat::platformName()))},
         {"action", "login"}},
        [this, alive, then = std::move(then)](const plat::HttpResponse& r) {
            if (alive.expired()) return;
            if (!online::succeeded(r)) game.log("leaderboard: the device registration failed: " + r.reason);
            // Unlike the profile report, a failed registration does not stop the chain. The test
            // is needed because callers may pass an empty function, and calling one throws.
            if (then) then();
        },
        &web_);
}

void SocialSync::requestGlobalRank() {
    std::weak_ptr<int> alive = alive_;
    // Announced before sending, since the screen drops rows that it does not expect.
    if (auto* screen = openScreen()) screen->expectRows(LeaderboardScreen::Tab::Global);
    online::sendWeb(
        game, "personal_rank.php", {{"id", socialId()}},
        [this, alive](const plat::HttpResponse& r) {
            if (alive.expired()) return;
            if (auto* screen = openScreen()) screen->onGlobalRankResponse(r);
            else readRankResponse(game, r);
        },
        &web_);
}
