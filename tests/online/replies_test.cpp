// Readers of the social network's, the browser's and the web service's replies:
// what they take, and that hostile or broken input reads as nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/social/pkce.h"
#include "platform/social/social_replies.h"
#include "src/menus/leaderboard/online_replies.h"

namespace replies = plat::social_replies;

// Feeds literal reply texts to the parsers and compares what comes back, so no game, server or
// browser runs here. The leaderboard's readers come first (scores, rank lists, the invitation
// reward, shortened names), then the social network's query, token, permission and invite readers,
// and last the PKCE helpers. The tests share no state and can run in any order. The invite test is
// the one that chains two readers, passing parseQuery's pairs on to inviteResultText.
TEST(OnlineReplies, OwnScoreIsTheLastEntryOfThisApp) {
    struct Case {
        const char* body;
        std::optional<int64_t> high;
    } cases[] = {
        {R"({"data":[{"application":{"id":"77"},"score":120},{"application":{"id":"9"},"score":999},)"
         R"({"application":{"id":"77"},"score":"340"}]})", 340},
        {R"({"data":[{"application":{"id":77},"score":55}]})", 55},  // a numeric id matches too
        {R"({"data":[]})", 0},
        {R"({"nodata":true})", 0},                                   // no list: no own score
        {R"({"data":[{"application":{"id":"77"},"score":-5}]})", 0},  // not a score
        {R"({"data":[{"application":{"id":"77"},"score":1e300}]})", 0},
        {R"({"data":[{"application":"77","score":5}]})", 0},
        {"not json", std::nullopt},
        {"[1,2]", std::nullopt},
        {"", std::nullopt},
    };
    // No value and 0 are different answers: a body that is not a JSON object gives no value, while
    // an object without a usable score gives 0. In the first case 120 and "340" both belong to app
    // 77, so the later one wins and its string is read as 340; 999 belongs to app 9.
    for (const auto& c : cases) EXPECT_EQ(online::ownSocialScore(c.body, "77"), c.high) << c.body;
}

// Of the six entries two survive. "Bo" has a score that is no number, "NoId" has no id, "junk" is
// no object and the last has no user. Numeric ids become text and numeric strings become numbers,
// so Cy arrives as "3" with 40.
TEST(OnlineReplies, FriendsScoresKeepOrderAndSkipEntriesWithoutNumbers) {
    const auto list = online::friendsScores(
        R"({"data":[{"user":{"id":"1","name":"Ana Maria"},"score":500},)"
        R"({"user":{"id":"2","name":"Bo"},"score":"x"},{"user":{"name":"NoId"},"score":3},)"
        R"({"user":{"id":3,"name":"Cy"},"score":"40"},"junk",{"score":1}]})");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].id, "1");
    EXPECT_EQ((*list)[0].score, 500);
    EXPECT_EQ((*list)[1].id, "3");
    EXPECT_EQ((*list)[1].score, 40);
    // A "data" that is not a list makes the whole reply unreadable here, whereas ownSocialScore
    // reads a missing list as 0.
    EXPECT_FALSE(online::friendsScores(R"({"data":{}})"));
    EXPECT_FALSE(online::friendsScores("{"));
}

// The rows come out as max_rank, user_rank, min_rank. Only the first user_rank row is taken and
// marked as the player's own, so "Z" is dropped, and "Bad" falls out because its score is no
// number.
TEST(OnlineReplies, RankReplyOrdersMaxOwnMinAndReadsErrorCodes) {
    const auto r = online::parseRankReply(
        R"({"error_code":"0","result":{"max_rank":[{"first_name":"A","last_name":"x","high_score":900,"rank":1}],)"
        R"("user_rank":[{"first_name":"Me","last_name":"y","high_score":"800","rank":"2"},{"first_name":"Z","last_name":"z","high_score":1,"rank":9}],)"
        R"("min_rank":[{"first_name":"C","last_name":"w","high_score":700,"rank":3},{"first_name":"Bad","high_score":"n/a","rank":4}]}})");
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r.entries.size(), 3u);
    EXPECT_EQ(r.entries[0].first_name, "A");
    EXPECT_FALSE(r.entries[0].my);
    EXPECT_EQ(r.entries[1].first_name, "Me");
    EXPECT_TRUE(r.entries[1].my);
    EXPECT_EQ(r.entries[1].score, 800);
    EXPECT_EQ(r.entries[2].rank, 3);

    struct Case {
        const char* body;
        bool readable, ok;
        size_t rows;
    } cases[] = {
        {R"({"error_code":0,"result":{"max_rank":[{"first_name":"A","high_score":1,"rank":1}]}})", true, true, 1},
        {R"({"error_code":0,"result":{}})", true, true, 0},  // missing lists count as empty
        {R"({"error_code":3,"error_string":"No such user"})", true, false, 0},
        {R"({"result":{}})", true, false, 0},  // a missing code is an error
        {R"({"error_code":"zero"})", true, false, 0},
        {"<html>", false, false, 0},
    };
    // readable says the body could be parsed, ok() also needs an error code of 0, so an error
    // reply is readable but not ok.
    for (const auto& c : cases) {
        const auto p = online::parseRankReply(c.body);
        EXPECT_EQ(p.readable, c.readable) << c.body;
        EXPECT_EQ(p.ok(), c.ok) << c.body;
        EXPECT_EQ(p.entries.size(), c.rows) << c.body;
    }
    EXPECT_EQ(online::parseRankReply(R"({"error_code":3,"error_string":"No such user"})").errorString, "No such user");
}

TEST(OnlineReplies, InvitationRewardCountsPiecesAfterTheFirst) {
    struct Case {
        const char* result;
        int64_t cash;
    } cases[] = {{"to[0]=1&to[1]=2", 1000}, {"request=5", 500}, {"nothing", 0}, {"", 0}, {"=", 0}};
    // The text is split at "=" and each piece after the first pays 500: "to[0]=1&to[1]=2" gives
    // "to[0]", "1&to[1]" and "2", so 2 * 500 = 1000. A lone "=" pays nothing.
    for (const auto& c : cases) EXPECT_EQ(online::invitationReward(c.result), c.cash) << c.result;
    std::string flood;
    for (int i = 0; i < 1000; ++i) flood += "a=";
    EXPECT_EQ(online::invitationReward(flood), 50 * 500);  // never more than the dialog's 50 friends
}

// The short form is the first word plus the first character of the second and a dot; later words
// are ignored. "É" takes two bytes in UTF-8, so cutting after one byte would leave broken text.
TEST(OnlineReplies, ShortNamesKeepWholeCharacters) {
    struct Case {
        const char* in;
        const char* out;
    } friendsCases[] = {{"Ana", "Ana"}, {"Ana Maria", "Ana M."}, {"Ana Maria Lopez", "Ana M."},
                        {"Zoë Émile", "Zoë É."}, {"Trailing ", "Trailing ."}};
    for (const auto& c : friendsCases) EXPECT_EQ(online::shortFriendName(c.in), c.out) << c.in;
    // The global form also capitalises an ASCII initial, but "é" below stays lower case.
    EXPECT_EQ(online::shortGlobalName("ana", "smith"), "ana S.");
    EXPECT_EQ(online::shortGlobalName("Bo", ""), "Bo .");
    EXPECT_EQ(online::shortGlobalName("Lu", "élan"), "Lu é.");
    EXPECT_EQ(online::shortGlobalName("Cut", "\xC3"), "Cut \xC3.");  // a broken sequence stays one byte
}

TEST(SocialReplies, QueryDecodesAndIsBounded) {
    const auto q = replies::parseQuery("code=a%2Fb&state=x+y&&flag&bad=%zz%4");
    ASSERT_EQ(q.size(), 4u);
    EXPECT_EQ(replies::value(q, "code"), "a/b");
    EXPECT_EQ(replies::value(q, "state"), "x y");
    EXPECT_EQ(replies::value(q, "flag"), "");
    EXPECT_EQ(replies::value(q, "bad"), "%zz%4");
    // One byte too many rejects the whole query, while too many pairs only cut the list at its
    // limit.
    EXPECT_TRUE(replies::parseQuery(std::string(replies::kMaxQueryBytes + 1, 'a')).empty());
    std::string many;
    for (int i = 0; i < 500; ++i) many += "k=v&";
    EXPECT_EQ(replies::parseQuery(many).size(), replies::kMaxQueryPairs);
}

TEST(SocialReplies, TokenAndPermissions) {
    EXPECT_EQ(replies::parseTokenReply(R"({"access_token":"abc.DEF-1","token_type":"bearer"})"), "abc.DEF-1");
    for (const char* bad : {R"({"access_token":""})", R"({"access_token":"has space"})", R"({"access_token":7})",
                            "{}", "nope"})
        EXPECT_FALSE(replies::parseTokenReply(bad)) << bad;
    EXPECT_FALSE(replies::parseTokenReply(R"({"access_token":")" + std::string(5000, 'a') + "\"}"));
    const auto granted = replies::parseGrantedPermissions(
        R"({"data":[{"permission":"user_friends","status":"granted"},{"permission":"email","status":"declined"},)"
        R"({"permission":"user_friends","status":"granted"},{"permission":5,"status":"granted"},{"permission":"publish_actions","status":"granted"}]})");
    // Declined entries and names that are not strings are left out, and the repeated user_friends
    // is listed once, in first-seen order.
    EXPECT_EQ(granted, (std::vector<std::string>{"user_friends", "publish_actions"}));
    EXPECT_TRUE(replies::parseGrantedPermissions("[]").empty());
}

// Only "to" and "to[n]" keys count, which drops 99 and 44; the second 11 is a duplicate and x1 is
// not numeric. The remaining ids are numbered afresh from 0, so 33 becomes to[2].
TEST(SocialReplies, InviteResultListsDistinctNumericRecipients) {
    const auto q = replies::parseQuery("request=99&to%5B0%5D=11&to%5B1%5D=22&to%5B2%5D=11&to%5B3%5D=x1&to=33&other=44");
    EXPECT_EQ(replies::inviteResultText(q), "to[0]=11&to[1]=22&to[2]=33");
    EXPECT_EQ(replies::inviteResultText(replies::parseQuery("request=99")), "");
}

TEST(Pkce, ChallengeIsTheBase64UrlSha256OfTheVerifier) {
    // The example pair of the PKCE standard.
    EXPECT_EQ(plat::pkceChallenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"), "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
    const auto a = plat::randomUrlToken(32), b = plat::randomUrlToken(32);
    // 32 random bytes are 256 bits, and at 6 bits a character that takes 43 characters without
    // padding.
    EXPECT_EQ(a.size(), 43u);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"), std::string::npos);
    EXPECT_TRUE(plat::sameSecret("abc", "abc"));
    EXPECT_FALSE(plat::sameSecret("abc", "abd"));
    EXPECT_FALSE(plat::sameSecret("abc", "ab"));
}
