/*
 * Plays the social network and the game's web service as handlers on one loopback server. A login
 * runs from authorise(), which issues a code and remembers its challenge, to token(), which trades
 * the code for an access token; the graph's data handlers then demand that token. The handlers run
 * on the server's threads and read world_ under mutex_, which is also what change() locks, so a
 * test can alter the world between requests.
 */
#include "tests/support/online_double.h"

#include <httplib.h>

#include "platform/net/http_address.h"
#include "platform/social/pkce.h"
#include "src/main/config.h"

namespace test {
namespace {

// The first match wins. A missing name and an empty value both come back as an empty string.
std::string get(const Pairs& q, const std::string& name) {
    for (const auto& [k, v] : q)
        if (k == name) return v;
    return {};
}

Reply redirect(const std::string& to) {
    Reply r = Reply::text("", 302);
    r.headers = {{"Location", to}};
    return r;
}

Reply oauthError() { return Reply::json(R"({"error":{"message":"Invalid OAuth access token.","type":"OAuthException","code":190}})", 400); }

} // namespace

OnlineDouble::OnlineDouble() {
    on("/graph/dialog/oauth", [this](const RecordedRequest& r) { return authorise(r); });
    on("/graph/oauth/access_token", [this](const RecordedRequest& r) { return token(r); });
    on("/graph/me/permissions", [this](const RecordedRequest& r) {
        // The token check comes before the lock because tokenOk() takes the same non-recursive
        // mutex; the other way round would deadlock.
        if (!tokenOk(r)) return oauthError();
        std::lock_guard lock(mutex_);
        nlohmann::json data = nlohmann::json::array();
        for (const auto& p : world_.granted) data.push_back({{"permission", p}, {"status", "granted"}});
        return Reply::json(nlohmann::json{{"data", data}}.dump());
    });
    on("/graph/me", [this](const RecordedRequest& r) {
        if (!tokenOk(r)) return oauthError();
        std::lock_guard lock(mutex_);
        // Only a request for exactly "email" gets this answer; any other fields value gets the
        // whole profile. With no address set, the key is left out rather than sent empty.
        if (get(r.query, "fields") == "email")
            return Reply::json(world_.email.empty() ? "{\"id\":\"1001\"}" : nlohmann::json{{"email", world_.email}, {"id", "1001"}}.dump());
        return Reply::json(world_.profile.dump());
    });
    on("/graph/me/scores", [this](const RecordedRequest& r) {
        if (!tokenOk(r)) return oauthError();
        std::lock_guard lock(mutex_);
        if (r.method == "POST") {
            // A missing or empty score is stored as 0. The new value replaces the old one even
            // when it is lower.
            world_.ownScore = std::stoll(get(r.form, "score").empty() ? "0" : get(r.form, "score"));
            return Reply::json(R"({"success":true})");
        }
        nlohmann::json data = nlohmann::json::array();
        // Tests for presence, not value: a score of 0 is listed, while no score gives an empty
        // array.
        if (world_.ownScore) data.push_back({{"application", {{"id", kAppId}, {"name", "Krewz Run"}}}, {"score", *world_.ownScore}});
        return Reply::json(nlohmann::json{{"data", data}}.dump());
    });
    on(std::string("/graph/") + kAppId + "/scores", [this](const RecordedRequest& r) {
        if (!tokenOk(r)) return oauthError();
        std::lock_guard lock(mutex_);
        nlohmann::json data = nlohmann::json::array();
        // Friends go out in the order the test gave them, unsorted and without the player.
        for (const auto& f : world_.friends) data.push_back({{"user", {{"id", f.id}, {"name", f.name}}}, {"score", f.score}});
        return Reply::json(nlohmann::json{{"data", data}}.dump());
    });
    on("/graph/me/feed", [this](const RecordedRequest& r) {
        if (!tokenOk(r)) return oauthError();
        return Reply::json(R"({"id":"1001_1"})");
    });
    on("/graph/dialog/apprequests", [this](const RecordedRequest& r) {
        std::lock_guard lock(mutex_);
        // The "?" is added here, so the redirect address must not carry a query of its own. The
        // default invitees yield "?request=77&to%5B0%5D=2002&to%5B1%5D=3003", followed by the
        // state; the escapes are square brackets.
        std::string to = get(r.query, "redirect_uri") + "?request=77";
        for (size_t i = 0; i < world_.invitees.size(); ++i)
            to += "&to%5B" + std::to_string(i) + "%5D=" + world_.invitees[i];
        return redirect(to + "&state=" + get(r.query, "state"));
    });
    on("/web/personal_rank.php", [this](const RecordedRequest&) {
        std::lock_guard lock(mutex_);
        // Sent word for word, so a test can also supply an error or malformed JSON.
        if (!world_.rankReply.empty()) return Reply::json(world_.rankReply);
        return Reply::json(R"({"error_code":0,"error_string":"","result":{)"
                           R"("max_rank":[{"first_name":"Kai","last_name":"Moss","high_score":"9120","rank":"1"},)"
                           R"({"first_name":"Lu","last_name":"park","high_score":"8800","rank":"2"}],)"
                           R"("user_rank":[{"first_name":"Ana","last_name":"Ruiz","high_score":"4100","rank":"3"}],)"
                           R"("min_rank":[{"first_name":"Mo","last_name":"Tran","high_score":"3900","rank":"4"}]}})");
    });
    for (const char* p : {"/web/user-profile.php", "/web/reg-device.php", "/web/highscore-created-notif.php",
                          "/web/contest-user-add.php"})
        on(p, Reply::json(R"({"error_code":0,"error_string":""})"));
}

// The addresses contain the port chosen when the server was built, so a configuration fits only
// this instance.
void OnlineDouble::configure(GameConfig& config) const {
    config.fbAppID = kAppId;
    config.graphUrl = graphUrl();
    config.dialogUrl = dialogUrl();
    config.webLink = webUrl();
}

Reply OnlineDouble::authorise(const RecordedRequest& r) {
    std::lock_guard lock(mutex_);
    const std::string back = get(r.query, "redirect_uri");
    // The forged state also applies to a refusal, since both redirects use it.
    const std::string state = world_.forgeState ? "forged-state" : get(r.query, "state");
    if (world_.refuseLogin) return redirect(back + "?error=access_denied&state=" + state);
    const std::string code = "code-" + std::to_string(++issued_);
    // The challenge is filed under its code, so several logins can be open at once, each checked
    // against its own.
    challenges_[code] = get(r.query, "code_challenge");
    return redirect(back + "?code=" + code + "&state=" + state);
}

Reply OnlineDouble::token(const RecordedRequest& r) {
    std::lock_guard lock(mutex_);
    const auto it = challenges_.find(get(r.query, "code"));
    // The verifier is hashed again and compared with the stored challenge. A failed attempt leaves
    // the code in place, so the right verifier can still redeem it.
    if (it == challenges_.end() || plat::pkceChallenge(get(r.query, "code_verifier")) != it->second)
        return Reply::json(R"({"error":{"message":"Invalid verification code"}})", 400);
    challenges_.erase(it);  // a code is good once
    tokens_.push_back("token-" + std::to_string(issued_));
    return Reply::json(nlohmann::json{{"access_token", tokens_.back()}, {"token_type", "bearer"}}.dump());
}

bool OnlineDouble::tokenOk(const RecordedRequest& r) const {
    std::lock_guard lock(mutex_);
    // POST requests carry the token in the form, others in the query. A missing token reads as
    // empty and matches nothing, as every issued one starts with "token-".
    const std::string t = r.method == "POST" ? get(r.form, "access_token") : get(r.query, "access_token");
    return std::find(tokens_.begin(), tokens_.end(), t) != tokens_.end();
}

std::vector<std::string> OnlineDouble::paths() const {
    std::vector<std::string> out;
    // GET paths stand bare, so a posted score reads "POST /graph/me/scores" and a fetched one
    // "/graph/me/scores".
    for (const auto& r : server.requests()) out.push_back(r.method == "POST" ? "POST " + r.path : r.path);
    return out;
}

bool OnlineDouble::browse(const std::string& url) {
    std::string at = url;
    // Each hop gets a client for its own origin, because a redirect may lead to another port. A
    // relative Location has no scheme and ends the walk with false, as does a fifth redirect in a
    // row.
    for (int hop = 0; hop < 5; ++hop) {
        const auto scheme = at.find("://");
        if (scheme == std::string::npos) return false;
        // The search starts past "://", so the slash found begins the path; without one, the root
        // is requested.
        const auto slash = at.find('/', scheme + 3);
        const std::string origin = at.substr(0, slash);
        const std::string target = slash == std::string::npos ? "/" : at.substr(slash);
        httplib::Client client(origin);
        client.set_connection_timeout(2);
        client.set_read_timeout(5);
        auto res = client.Get(target);
        if (!res) return false;
        // Any 3xx status moves on to the next address; of the rest, only 200 counts as success.
        if (res->status / 100 != 3) return res->status == 200;
        at = res->get_header_value("Location");
    }
    return false;
}

} // namespace test
