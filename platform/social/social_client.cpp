/*
 * Runs logins, dialogs and API requests for a social network and reports each outcome as an event.
 * Logins and dialogs open a browser page and leave a BrowserWait in wait_, of which there is one
 * at a time; pump() collects the redirect and passes it to finishLogin() or finishDialog(). A
 * login then goes on through exchangeCode() and readPermissions() before token_ is set. Listeners
 * are called only from pump(), out of the due_ queue, so pump() has to be called regularly.
 */
#include "platform/social/social_client.h"

#include <algorithm>
#include <limits>

#include "platform/net/http_address.h"
#include "platform/social/pkce.h"
#include "platform/social/social_replies.h"

namespace plat {
namespace {

namespace replies = social_replies;

std::string joinComma(const std::vector<std::string>& list) {
    std::string out;
    for (const auto& s : list) out += (out.empty() ? "" : ",") + s;
    return out;
}

SocialEvent session(const char* phase) { return {SocialEvent::Type::Session, phase, false, {}}; }

} // namespace

// What a pending login or dialog needs until its redirect arrives. verifier and redirectUri are
// filled for logins only, since a dialog has no code to exchange.
struct SocialClient::BrowserWait {
    enum class Kind { Login, Dialog };
    Kind kind = Kind::Login;
    RedirectListener listener;
    std::string state;
    std::string verifier;
    std::string redirectUri;  // kept: the listener forgets its port once closed
    SocialListener report;
    // In the milliseconds of cfg_.nowMs; infinity marks that the answer was taken and replies are
    // awaited.
    double deadline = 0;
};

SocialClient::SocialClient(HttpClient& http, SocialConfig config)
    : http_(http), cfg_(std::move(config)), store_(cfg_.tokenFile), requests_(http) {
    if (isReady()) token_ = store_.load();
}

SocialClient::~SocialClient() = default;

bool SocialClient::isReady() const { return !cfg_.appId.empty() && !cfg_.graphUrl.empty() && !cfg_.dialogUrl.empty(); }

// Queues the event, so a listener does not run inside the call that caused it. An empty listener
// drops the event.
void SocialClient::post(SocialListener listener, SocialEvent event) {
    if (listener) due_.emplace_back(std::move(listener), std::move(event));
}

bool SocialClient::openInBrowser(const std::string& url) { return cfg_.openBrowser && cfg_.openBrowser(url); }

void SocialClient::login(SocialListener listener, std::vector<std::string> permissions) {
    if (!isReady()) {
        post(std::move(listener), session("loginFailed"));
        return;
    }
    // With a token held, an empty permission list counts as granted and the login succeeds without
    // a browser.
    const bool granted = token_ && std::all_of(permissions.begin(), permissions.end(), [&](const std::string& p) {
                             return std::find(token_->permissions.begin(), token_->permissions.end(), p) !=
                                    token_->permissions.end();
                         });
    if (granted) {
        post(std::move(listener), session("login"));
        return;
    }
    if (wait_) endBrowserWait(session("loginCancelled"));  // a newer login takes its place
    // Held locally until the listener runs, so a failed start leaves wait_ empty.
    auto wait = std::make_unique<BrowserWait>();
    if (!wait->listener.start()) {
        post(std::move(listener), session("loginFailed"));
        return;
    }
    wait->state = randomUrlToken(24);
    wait->verifier = randomUrlToken(48);
    wait->redirectUri = wait->listener.redirectUri();
    wait->report = std::move(listener);
    // Without a clock this is just the timeout, and pump() never compares it, so the wait does not
    // expire.
    wait->deadline = (cfg_.nowMs ? cfg_.nowMs() : 0) + cfg_.answerTimeoutMs;
    HttpParams q{{"client_id", cfg_.appId},
                 {"redirect_uri", wait->redirectUri},
                 {"response_type", "code"},
                 {"state", wait->state},
                 {"code_challenge", pkceChallenge(wait->verifier)},
                 {"code_challenge_method", "S256"}};
    if (!permissions.empty()) q.emplace_back("scope", joinComma(permissions));
    // A token that gets this far lacks at least one of the permissions asked for.
    if (token_) q.emplace_back("auth_type", "rerequest");
    const std::string url = cfg_.dialogUrl + "oauth?" + encodeParams(q);
    // Must come before the browser call: endBrowserWait() finds the listener to report to through
    // wait_.
    wait_ = std::move(wait);
    if (!openInBrowser(url)) endBrowserWait(session("loginFailed"));
}

void SocialClient::logout(SocialListener listener) {
    if (!isReady()) return;  // nobody to report to: no network configured
    // A waiting dialog is left alone. The cancelled login is queued first, so its event arrives
    // ahead of the logout's.
    if (wait_ && wait_->kind == BrowserWait::Kind::Login) endBrowserWait(session("loginCancelled"));
    token_.reset();
    store_.remove();
    post(std::move(listener), session("logout"));
}

void SocialClient::request(const std::string& path, const std::string& method, HttpParams params,
                           SocialListener listener) {
    auto fail = [&](const char* why) { post(std::move(listener), {SocialEvent::Type::Request, "", true, why}); };
    if (!isReady()) return fail("The social network is not configured.");
    if (!token_) return fail("You are not logged in.");
    HttpRequest r;
    r.url = cfg_.graphUrl + path;
    params.emplace_back("access_token", token_->token);
    // Any method other than "POST" is sent with the default method and its parameters in the
    // query.
    if (method == "POST") {
        r.method = HttpMethod::Post;
        r.form = std::move(params);
    } else {
        r.query = std::move(params);
    }
    requests_.send(std::move(r), [this, listener = std::move(listener)](const HttpResponse& res) {
        // An answer over the size cap did arrive; it is handed on unread, as an
        // unreadable reply, not as a failed request.
        if (res.failure == HttpFailure::TooLarge) return post(listener, {SocialEvent::Type::Request, "", false, {}});
        // A 404 is flagged as an error but still passes its body on; a request that got no reply
        // passes the reason.
        const bool fine = res.ok() && res.status >= 200 && res.status < 300;
        post(listener, {SocialEvent::Type::Request, "", !fine, res.ok() ? res.body : res.reason});
    });
}

void SocialClient::showDialog(const std::string& name, HttpParams params, SocialListener listener) {
    auto fail = [&] { post(std::move(listener), {SocialEvent::Type::Dialog, "", true, {}}); };
    // A login in progress is not interrupted; the new dialog fails instead.
    if (!isReady() || (wait_ && wait_->kind == BrowserWait::Kind::Login)) return fail();
    if (wait_) finishDialog("");  // the earlier dialog counts as closed
    auto wait = std::make_unique<BrowserWait>();
    wait->kind = BrowserWait::Kind::Dialog;
    if (!wait->listener.start()) return fail();
    wait->state = randomUrlToken(24);
    wait->report = std::move(listener);
    wait->deadline = (cfg_.nowMs ? cfg_.nowMs() : 0) + cfg_.answerTimeoutMs;
    params.emplace_back("redirect_uri", wait->listener.redirectUri());
    params.emplace_back("state", wait->state);
    const std::string url = cfg_.dialogUrl + name + "?" + encodeParams(params);
    wait_ = std::move(wait);
    // The listener has moved into the wait by now, so fail() would report to nobody.
    if (!openInBrowser(url)) endBrowserWait({SocialEvent::Type::Dialog, "", true, {}});
}

void SocialClient::pump() {
    // The infinite deadline keeps later pumps from polling or timing out a login whose code is
    // being exchanged.
    if (wait_ && wait_->deadline < std::numeric_limits<double>::infinity()) {
        if (auto answer = wait_->listener.take()) {
            wait_->deadline = std::numeric_limits<double>::infinity();
            if (wait_->kind == BrowserWait::Kind::Login) finishLogin(*answer);
            else finishDialog(*answer);
        } else if (cfg_.nowMs && cfg_.nowMs() > wait_->deadline) {
            wait_->listener.stop();
            if (wait_->kind == BrowserWait::Kind::Login) endBrowserWait(session("loginCancelled"));
            else finishDialog("");
        }
    }
    // A moved-from deque takes new room at once: with nothing due, every frame would allocate.
    if (due_.empty()) return;
    // Listeners may call back into this class and queue more events; those land in due_ for the
    // next pump and leave this loop's container untouched.
    auto due = std::move(due_);
    due_.clear();
    for (auto& [listener, event] : due) listener(event);
}

// Every browser wait ends here. Emptying wait_ makes a second call do nothing, and an HTTP reply
// that finds it empty is dropped.
void SocialClient::endBrowserWait(SocialEvent event) {
    if (!wait_) return;
    auto wait = std::move(wait_);
    wait->listener.stop();
    post(std::move(wait->report), std::move(event));
}

void SocialClient::finishLogin(const std::string& rawQuery) {
    const auto q = replies::parseQuery(rawQuery);
    const auto state = replies::value(q, "state");
    // The state is checked before any other value is used, so a request without it cannot even
    // pass as a cancellation. One wrong answer ends the login, as the listener takes only one.
    if (!state || !sameSecret(*state, wait_->state)) return endBrowserWait(session("loginFailed"));
    if (replies::value(q, "error")) return endBrowserWait(session("loginCancelled"));
    const auto code = replies::value(q, "code");
    // Accepts codes of 1 to 2048 bytes.
    if (!code || code->empty() || code->size() > 2048) return endBrowserWait(session("loginFailed"));
    exchangeCode(*code);
}

void SocialClient::exchangeCode(const std::string& code) {
    HttpRequest r;
    r.url = cfg_.graphUrl + "oauth/access_token";
    r.query = {{"client_id", cfg_.appId},
               {"redirect_uri", wait_->redirectUri},
               {"code_verifier", wait_->verifier},
               {"code", code}};
    requests_.send(std::move(r), [this](const HttpResponse& res) {
        if (!wait_) return;
        const auto token = res.ok() && res.status == 200 ? replies::parseTokenReply(res.body) : std::nullopt;
        if (!token) return endBrowserWait(session("loginFailed"));
        readPermissions(*token);
    });
}

// The last step of a login. If the permissions can't be read the login still succeeds with an
// empty list, and a later login() that names a permission opens the browser again.
void SocialClient::readPermissions(const std::string& token) {
    HttpRequest r;
    r.url = cfg_.graphUrl + "me/permissions";
    r.query = {{"access_token", token}};
    requests_.send(std::move(r), [this, token](const HttpResponse& res) {
        if (!wait_) return;
        AccessToken t{token, res.ok() && res.status == 200 ? replies::parseGrantedPermissions(res.body)
                                                           : std::vector<std::string>{}};
        // Saved first, because the next line moves t away.
        store_.save(t);
        token_ = std::move(t);
        endBrowserWait(session("login"));
    });
}

// Also called with an empty query when a dialog times out or a newer one replaces it. These are
// reported as a dialog closed without a result, not as an error.
void SocialClient::finishDialog(const std::string& rawQuery) {
    const auto q = replies::parseQuery(rawQuery);
    const auto state = replies::value(q, "state");
    // An answer that does not carry our state did not come from our dialog: nobody was invited.
    const bool ours = state && sameSecret(*state, wait_->state);
    endBrowserWait({SocialEvent::Type::Dialog, "", false, ours ? replies::inviteResultText(q) : std::string{}});
}

} // namespace plat
