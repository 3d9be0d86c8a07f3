/*
 * Adapts the game's SocialCalls interface to the engine's client. The constructor reads the
 * client's settings from the game's config and storage once, so both must be ready by then. Calls
 * pass straight to the client, and its events are turned into the smaller form the game's
 * listeners take. A frame hook pumps the client for as long as it exists.
 */
#include "src/main/social_link.h"

#include <typeinfo>

#include "platform/net/probe.h"
#include "platform/social/social_client.h"
#include "src/main/game.h"

namespace {

// Events of other types are dropped, so a login or logout listener hears session phases only; an
// empty listener is allowed.
void sessionReport(const SocialCalls::Listener& report, const plat::SocialEvent& e) {
    if (report && e.type == plat::SocialEvent::Type::Session) report("session", e.phase);
}

} // namespace

PlatformSocial::PlatformSocial(Game& game, std::function<bool(const std::string&)> openBrowser) {
    plat::SocialConfig cfg;
    cfg.appId = game.config.fbAppID;
    cfg.graphUrl = game.config.graphUrl;
    cfg.dialogUrl = game.config.dialogUrl;
    // When the path does not resolve, tokenFile keeps its default.
    if (const auto file = game.platform.storage().resolve("social-token.json", plat::Dir::Documents))
        cfg.tokenFile = *file;
    cfg.openBrowser = openBrowser ? std::move(openBrowser) : [](const std::string& url) { return plat::openUrl(url); };
    // The app is captured by reference, so it must outlive every use of this clock.
    cfg.nowMs = [&app = game.app] { return app.now(); };
    client_ = std::make_shared<plat::SocialClient>(game.platform.http(), std::move(cfg));
    // The hook is not removed on destruction, so it holds the client weakly: once the client is
    // gone, lock gives null and the hook does nothing, and the hook itself never keeps the client
    // alive.
    std::weak_ptr<plat::SocialClient> weak = client_;
    game.app.addFrameHook([weak](double) {
        if (auto c = weak.lock()) c->pump();
    });
}

PlatformSocial::~PlatformSocial() = default;

bool PlatformSocial::isReady() { return client_->isReady(); }

// Hands back the permissions that came with the token, not the token itself; nullopt means there
// is no token.
std::optional<std::vector<std::string>> PlatformSocial::accessToken() {
    const auto& t = client_->accessToken();
    if (!t) return std::nullopt;
    return t->permissions;
}

void PlatformSocial::login(Listener report, const std::vector<std::string>& permissions) {
    client_->login([report](const plat::SocialEvent& e) { sessionReport(report, e); }, permissions);
}

void PlatformSocial::logout(Listener report) {
    client_->logout([report](const plat::SocialEvent& e) { sessionReport(report, e); });
}

void PlatformSocial::request(const std::string& path, const std::string& method, const Params& params,
                             ReplyListener done) {
    client_->request(path, method, params, [done](const plat::SocialEvent& e) {
        if (done) done({e.isError, e.response});
    });
}

void PlatformSocial::showDialog(const std::string& name, const Params& params, ReplyListener done) {
    client_->showDialog(name, params, [done](const plat::SocialEvent& e) {
        if (done) done({e.isError, e.response});
    });
}

void installSocial(Game& game) {
    if (game.social) {
        const SocialCalls& current = *game.social;
        if (typeid(current) != typeid(SocialCalls)) return;
    }
    game.social = std::make_unique<PlatformSocial>(game);
}
