#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Readers of the social network's and the web service's replies. Every reply is
// untrusted: what cannot be read is nothing (the caller logs one line and
// carries on), a number that is not a whole, sane number drops its entry, and
// lists are capped.
namespace online {

inline constexpr std::size_t kMaxEntries = 500;
inline constexpr int64_t kMaxScore = 1'000'000'000'000;  // feet; anything above is not a score

// Own score ("me/scores"): the score of the last entry for this app; 0 when there
// is none or no `data` list. Nothing when the reply is not a JSON object.
std::optional<int64_t> ownSocialScore(std::string_view body, std::string_view appId);

struct FriendScore {
    std::string id;
    std::string name;
    int64_t score = 0;
};
// Friends' scores ("<app>/scores"), in the order given. Nothing when the reply is
// not a JSON object with a `data` list; entries without a user id or a score are left out.
std::optional<std::vector<FriendScore>> friendsScores(std::string_view body);

// The profile ("me"): the whole record, when it is a JSON object whose `id` is a
// non-empty text or a number.
std::optional<std::string> profileRecord(std::string_view body);

struct RankEntry {
    std::string first_name, last_name;
    int64_t score = 0;
    int64_t rank = 0;
    bool my = false;
};
struct RankReply {
    bool readable = false;         // a JSON object
    std::optional<double> errorCode;  // nothing when missing or not a number
    std::string errorString;
    std::vector<RankEntry> entries;   // max_rank, the own entry, min_rank
    bool ok() const { return readable && errorCode && *errorCode == 0; }
};
RankReply parseRankReply(std::string_view body);

// The web service's plain answer ("contest-user-add.php").
struct ServiceAnswer {
    bool readable = false;
    std::optional<double> errorCode;
    std::string errorString;
};
ServiceAnswer parseServiceAnswer(std::string_view body);

// The e-mail address of a profile reply ("me", fields "email"): one "@", no
// spaces or control characters, at most 254 bytes.
std::optional<std::string> readEmail(std::string_view body);

// The cash an invitation result pays: 500 for each piece after the first when
// split at "=", at most for the dialog's 50 friends.
int64_t invitationReward(std::string_view result);

// "Ana Maria" -> "Ana M.", "Ana" -> "Ana": the first word and the initial of the
// second, by whole UTF-8 characters.
std::string shortFriendName(std::string_view name);
// "ana", "smith" -> "ana S.": first name, the last name's initial in upper case.
std::string shortGlobalName(std::string_view first, std::string_view last);

} // namespace online
