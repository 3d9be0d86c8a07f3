#pragma once
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/http_client.h"
#include "platform/social/redirect_listener.h"
#include "platform/social/token_store.h"

namespace plat {

struct SocialConfig {
    std::string appId;       // empty: the network is not configured, nothing is ready
    std::string graphUrl;    // ends in "/": "me", "oauth/access_token", ... are appended
    std::string dialogUrl;   // ends in "/": "oauth", "apprequests" are appended
    std::filesystem::path tokenFile;  // empty: the token lives for the app run only
    // Opens the system browser; false when it could not.
    std::function<bool(const std::string& url)> openBrowser;
    std::function<double()> nowMs;     // the app's clock
    double answerTimeoutMs = 180000;   // how long a login or dialog waits for the browser
};

// What a login, request or dialog reports to its listener. Phases of a login:
// "login", "loginCancelled", "loginFailed", "logout".
struct SocialEvent {
    enum class Type { Session, Request, Dialog };
    Type type = Type::Session;
    std::string phase;
    bool isError = false;
    std::string response;  // a request's reply text or a dialog's result text
};
using SocialListener = std::function<void(const SocialEvent&)>;

// The social network as a native app on the desktop sees it: login through the
// system browser with a one-shot redirect to 127.0.0.1 (state and PKCE checked),
// graph requests over the engine's HTTP client and the request dialog.
// Listeners run only inside pump() or an HTTP completion, on the game's thread.
// The token is never written to a log.
class SocialClient {
public:
    SocialClient(HttpClient& http, SocialConfig config);
    ~SocialClient();
    SocialClient(const SocialClient&) = delete;
    SocialClient& operator=(const SocialClient&) = delete;

    bool isReady() const;
    const std::optional<AccessToken>& accessToken() const { return token_; }

    void login(SocialListener listener, std::vector<std::string> permissions);
    void logout(SocialListener listener);
    // path relative to the graph address; method "GET" or "POST".
    void request(const std::string& path, const std::string& method, HttpParams params, SocialListener listener);
    void showDialog(const std::string& name, HttpParams params, SocialListener listener);

    // Takes the browser's answer when it came, ends a wait that timed out and runs
    // the reports due.
    void pump();

private:
    struct BrowserWait;
    void finishLogin(const std::string& rawQuery);
    void finishDialog(const std::string& rawQuery);
    void exchangeCode(const std::string& code);
    void readPermissions(const std::string& token);
    void endBrowserWait(SocialEvent event);
    void post(SocialListener listener, SocialEvent event);
    bool openInBrowser(const std::string& url);

    HttpClient& http_;
    SocialConfig cfg_;
    TokenStore store_;
    std::optional<AccessToken> token_;
    std::unique_ptr<BrowserWait> wait_;
    HttpRequestScope requests_;
    std::deque<std::pair<SocialListener, SocialEvent>> due_;
};

} // namespace plat
