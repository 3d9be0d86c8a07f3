#pragma once
#include <functional>
#include <memory>
#include <string>

#include "src/main/module_calls.h"

class Game;
namespace plat {
class SocialClient;
}

// The engine's social-network client behind the game's plugin calls. Ready only
// when the build (or the command line) names the graph address and an app id.
class PlatformSocial : public SocialCalls {
public:
    // openBrowser: how the system browser is opened (tests play one); none: the desktop's.
    explicit PlatformSocial(Game& game, std::function<bool(const std::string&)> openBrowser = {});
    ~PlatformSocial() override;

    bool isReady() override;
    std::optional<std::vector<std::string>> accessToken() override;
    void login(Listener report, const std::vector<std::string>& permissions) override;
    void logout(Listener report) override;
    void request(const std::string& path, const std::string& method, const Params& params,
                 ReplyListener done) override;
    void showDialog(const std::string& name, const Params& params, ReplyListener done) override;

private:
    std::shared_ptr<plat::SocialClient> client_;
};

// Puts the engine's client in place of the do-nothing plugin (a stand-in a test
// installed stays).
void installSocial(Game& game);
