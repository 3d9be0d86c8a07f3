/*
 * Posts a badge story to the player's feed, with a login first when the token cannot publish.
 * ensureBadgeShareLogin() either posts at once or waits for the login's session event; both ways
 * lead to postBadgeToFeed(), which checks the id, sends the record and adds the reward when the
 * reply is no error. Callbacks hold a weak pointer to alive_ and test it before touching the flow,
 * so a reply that comes after its end does nothing.
 */
#include "src/menus/share/share_flow.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "src/common/record.h"
#include "src/main/game.h"

// The id becomes part of the picture's address in postRecord(), so slashes, dots and spaces must
// not get through.
bool isShareableId(const std::string& id) {
    return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

ShareFlow::ShareFlow(Game& g) : game(g) {}

ShareFlow::~ShareFlow() = default;

void ShareFlow::ensureBadgeShareLogin(const ShareSubject& subject) {
    auto& social = *game.social;
    if (!social.isReady()) {
        game.log("share: the social network is not ready; nothing is posted");
        return;
    }
    const auto granted = social.accessToken();
    const bool canPublish = granted && std::find(granted->begin(), granted->end(), kPublish) != granted->end();
    if (canPublish) return postBadgeToFeed(subject);
    std::weak_ptr<int> alive = alive_;
    std::vector<std::string> ask;
    // The permission is asked for by name only when a token exists without it; with no token the
    // list stays empty.
    if (granted) ask.push_back(kPublish);
    social.login(
        [this, alive, subject](const std::string& type, const std::string& phase) {
            if (!alive.expired() && type == "session") onBadgeShareEvent(subject, phase);
        },
        ask);
}

void ShareFlow::onBadgeShareEvent(const ShareSubject& subject, const std::string& phase) {
    if (phase == "login") postBadgeToFeed(subject);
}

SocialCalls::Params ShareFlow::postRecord(const ShareSubject& subject) const {
    const std::string& page = game.config.gameWebPage;
    const nlohmann::json actions = nlohmann::json::array({{{"name", "JOIN ME"}, {"link", page}}});
    return {{"name", "Check it out! My new badge from Zev Tovan"},
            {"link", page},
            {"caption", "JOIN ME"},
            {"description", subject.description},
            {"picture", game.config.sharePictureHost + "share/" + subject.id + ".png"},
            {"actions", actions.dump()}};
}

void ShareFlow::postBadgeToFeed(const ShareSubject& subject, bool pays) {
    if (!isShareableId(subject.id)) {
        game.log("share: a subject without a picture name is not posted");
        return;
    }
    std::weak_ptr<int> alive = alive_;
    game.social->request("me/feed", "POST", postRecord(subject), [this, alive, pays](const SocialCalls::Reply& r) {
        if (alive.expired()) return;
        if (r.isError) {
            game.log("share: the post failed");
            return;
        }
        // Paid on the reply, not on sending, so a failed post adds nothing. Missing cash counts as
        // 0.
        if (pays) game.userdata["cash"] = rec::getInt(game.userdata, "cash", 0) + game.SHARE_REWARD;
    });
}
