// Fuzzing of every reader of untrusted replies: each test mutates a few good
// replies for a bounded time (KR_FUZZ_SECONDS, 2 by default; set it higher to
// fuzz longer on demand) and checks that the reader neither crashes nor reads
// out of bounds (the sanitizer build watches) and that its answer stays within
// its limits. Seeded, so a failure replays with the seed it prints.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/social/social_replies.h"
#include "src/menus/leaderboard/online_replies.h"

namespace {

namespace replies = plat::social_replies;

// atof gives 0 for text that is not a number, so "abc", "0" and negative values all fall back to 2
// seconds. The limit applies to each fuzz() call, not to the whole run.
double fuzzSeconds() {
    const char* v = std::getenv("KR_FUZZ_SECONDS");
    const double s = v ? std::atof(v) : 2.0;
    return s > 0 ? s : 2.0;
}

// Pieces that make mutations reach deeper into JSON and queries than random bytes would.
const std::vector<std::string> kTokens = {
    "{", "}", "[", "]", ":", ",", "\"", "\\u00", "\\", "null", "true", "-1", "1e308", "-0", "0.5",
    "99999999999999999999", "\"data\"", "\"score\"", "\"id\"", "\"user\"", "\"application\"", "\"result\"",
    "\"max_rank\"", "\"user_rank\"", "\"min_rank\"", "\"high_score\"", "\"rank\"", "\"error_code\"", "\"email\"",
    "\"access_token\"", "\"permission\"", "\"granted\"", "&", "=", "%", "%2", "%ZZ", "+", "to[0]", "state",
    "\xC3", "\xE2\x80", "\xF0\x9F\x98\x80", " ", "\x00", "\xFF"};

// Applies one to eight random edits to its own copy of the text, so the caller's seed list is
// never changed.
std::string mutate(std::string s, std::mt19937& rng) {
    // Gives an index from 0 to n - 1. With n = 0 the bound n - 1 would wrap round to the largest
    // size_t, hence the separate answer 0.
    auto pick = [&](size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(rng) : size_t{0}; };
    const int steps = 1 + static_cast<int>(pick(8));
    for (int i = 0; i < steps; ++i) {
        switch (pick(7)) {
        case 0:
            // Flips a single bit, 0 to 7, of one byte.
            if (!s.empty()) s[pick(s.size())] ^= static_cast<char>(1 << pick(8));
            break;
        case 1:
            // size() + 1 places, so that a token can also land behind the last byte.
            s.insert(pick(s.size() + 1), kTokens[pick(kTokens.size())]);
            break;
        case 2:
            // The count may reach past the end; erase stops there by itself.
            if (!s.empty()) s.erase(pick(s.size()), 1 + pick(16));
            break;
        case 3:
            s.resize(pick(s.size() + 1));  // truncated
            break;
        case 4:
            // From 20000 bytes on, this edit and the padding one below do nothing, which keeps
            // long inputs from slowing the loop down.
            if (!s.empty() && s.size() < 20000) {
                const size_t at = pick(s.size());
                s.insert(at, s.substr(at, 1 + pick(64)));
            }
            break;
        case 5:
            if (!s.empty()) s[pick(s.size())] = static_cast<char>(pick(256));
            break;
        default:
            // Repeats one character up to 63 times. When that is '[', as for an empty text, the
            // result is deeply nested JSON.
            if (s.size() < 20000) s.append(std::string(pick(64), s.empty() ? '[' : s[pick(s.size())]));
        }
    }
    return s;
}

// Checks the seeds as they are, then mutated ones until the time is up. seeds must not be empty,
// because the loop takes the run number modulo its size.
void fuzz(const char* name, const std::vector<std::string>& seeds, const std::function<void(const std::string&)>& check) {
    const uint32_t seed = std::random_device{}();
    // Adds the name and the seed to each failure reported in this scope, those inside check
    // included.
    SCOPED_TRACE(std::string(name) + " seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    for (const auto& s : seeds) check(s);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(fuzzSeconds());
    size_t runs = 0;
    // Stops at the first failure, which would otherwise be buried under later ones.
    while (std::chrono::steady_clock::now() < end && !::testing::Test::HasFailure()) {
        std::string input = seeds[runs % seeds.size()];
        // Edits pile up over three rounds, each checked, before the next run starts again from a
        // clean seed.
        for (int depth = 0; depth < 3; ++depth) {
            input = mutate(std::move(input), rng);
            check(input);
        }
        ++runs;
    }
    // If a seed fails unmutated, the loop never starts and this fails as well.
    EXPECT_GT(runs, 0u);
}

// Both ends are allowed. The ranks test uses it for ranks too.
void scoreInRange(int64_t s) {
    EXPECT_GE(s, 0);
    EXPECT_LE(s, online::kMaxScore);
}

} // namespace

TEST(Fuzz, SocialScoreReplies) {
    fuzz("scores",
         {R"({"data":[{"application":{"id":"4242"},"score":120},{"application":{"id":"1"},"score":"7"}]})",
          R"({"data":[{"user":{"id":"2","name":"Bo Li"},"score":80},{"user":{"id":3,"name":"Zoë Ë"},"score":"9"}]})",
          R"({"id":"1001","first_name":"Ana","last_name":"Ruiz"})"},
         [](const std::string& in) {
             // Every reader gets every input, so each also meets replies shaped for the others.
             // "4242" is the application id in the first seed, which lets ownSocialScore find an
             // entry.
             if (auto own = online::ownSocialScore(in, "4242")) scoreInRange(*own);
             if (auto list = online::friendsScores(in)) {
                 EXPECT_LE(list->size(), online::kMaxEntries);
                 for (const auto& f : *list) {
                     scoreInRange(f.score);
                     EXPECT_FALSE(f.id.empty());
                     (void)online::shortFriendName(f.name);
                 }
             }
             if (auto profile = online::profileRecord(in)) {
                 EXPECT_FALSE(profile->empty());
             }
             (void)online::readEmail(in);
         });
}

TEST(Fuzz, RankAndServiceReplies) {
    fuzz("ranks",
         {R"({"error_code":0,"result":{"max_rank":[{"first_name":"Kai","last_name":"Moss","high_score":"9120","rank":"1"}],)"
          R"("user_rank":[{"first_name":"Ana","last_name":"ruiz","high_score":4100,"rank":3}],"min_rank":[]}})",
          R"({"error_code":"3","error_string":"User already exists"})"},
         [](const std::string& in) {
             const auto r = online::parseRankReply(in);
             EXPECT_LE(r.entries.size(), online::kMaxEntries);
             int own = 0;
             for (const auto& e : r.entries) {
                 scoreInRange(e.score);
                 scoreInRange(e.rank);
                 // Counts the entries marked my; however often an edit repeats a row, at most one
                 // may carry the mark.
                 own += e.my;
                 (void)online::shortGlobalName(e.first_name, e.last_name);
             }
             EXPECT_LE(own, 1);
             (void)online::parseServiceAnswer(in);
         });
}

TEST(Fuzz, RedirectQueriesAndDialogResults) {
    fuzz("redirect",
         {"code=abc123&state=Zx9_-", "error=access_denied&state=s", "request=77&to%5B0%5D=2002&to%5B1%5D=3003&state=x"},
         [](const std::string& in) {
             const auto q = replies::parseQuery(in);
             EXPECT_LE(q.size(), replies::kMaxQueryPairs);
             const std::string result = replies::inviteResultText(q);
             // The result text is built from the parsed pairs, so the reward is bounded by 500 for
             // each of at most kMaxInvitees.
             EXPECT_LE(online::invitationReward(result), int64_t{500} * static_cast<int64_t>(replies::kMaxInvitees));
             // The raw input skips parseQuery and its limit on pairs, so invitationReward has to
             // hold its own bound, 500 * 50 = 25000.
             EXPECT_LE(online::invitationReward(in), int64_t{500} * 50);
         });
}

TEST(Fuzz, TokenAndPermissionReplies) {
    fuzz("token",
         {R"({"access_token":"EAAB.x-y_z","token_type":"bearer","expires_in":5183944})",
          R"({"data":[{"permission":"publish_actions","status":"granted"},{"permission":"email","status":"declined"}]})"},
         [](const std::string& in) {
             // A damaged reply may give no token at all, but one that is returned must be
             // non-empty, within the size limit and free of blanks and line ends.
             if (auto t = replies::parseTokenReply(in)) {
                 EXPECT_FALSE(t->empty());
                 EXPECT_LE(t->size(), replies::kMaxTokenBytes);
                 EXPECT_EQ(t->find_first_of(" \r\n\t"), std::string::npos);
             }
             EXPECT_LE(replies::parseGrantedPermissions(in).size(), replies::kMaxPermissions);
         });
}
