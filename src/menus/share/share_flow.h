#pragma once
#include <memory>
#include <string>

#include "src/main/module_calls.h"

class Game;

// The one share flow every SHARE button uses: a login with the publishing
// permission when the token lacks it, then a feed story about the subject; a
// post that succeeds pays SHARE_REWARD. Nothing is shown to the player either way.
class ShareFlow : public ShareCalls {
public:
    static constexpr const char* kPublish = "publish_actions";
    explicit ShareFlow(Game& game);
    ~ShareFlow() override;

    void ensureBadgeShareLogin(const ShareSubject& subject) override;
    // Its reply reaches no listener of the flow's, so it pays nothing.
    void processShareCommand(const ShareSubject& subject) override { postBadgeToFeed(subject, false); }

    // The post record for a subject, in the order sent.
    SocialCalls::Params postRecord(const ShareSubject& subject) const;

private:
    void postBadgeToFeed(const ShareSubject& subject, bool pays = true);
    void onBadgeShareEvent(const ShareSubject& subject, const std::string& phase);

    Game& game;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// A subject id that can name a picture: letters, digits, "-" and "_", at most 64.
bool isShareableId(const std::string& id);
