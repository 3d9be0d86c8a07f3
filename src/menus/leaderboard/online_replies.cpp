/*
 * Turns raw reply bodies into typed values. Every reader of JSON goes through parseObject and then
 * takes out fields with the small helpers above it, which check kind, size and range, so a bad
 * field costs its entry or becomes an empty value instead of throwing. Readers that return an
 * optional give nothing when the reply as a whole is unusable, while the rank and service readers
 * report that through `readable`. The last functions work on plain text: the invitation reward and
 * the shortened names. Nothing here keeps state between calls.
 */
#include "src/menus/leaderboard/online_replies.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "src/common/text_utils.h"

namespace online {
namespace {

using Json = nlohmann::json;

// With exceptions switched off, bad JSON comes back as a discarded value. That case and any
// non-object both become null, so one is_object() test in the caller covers them.
Json parseObject(std::string_view body) {
    auto j = Json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return Json();
    return j;
}

std::optional<int64_t> score(const Json& v) {
    if (v.is_number_integer()) {
        // The parser stores non-negative integers as unsigned. The limit is checked before
        // narrowing to int64_t, because a value above its maximum would not survive the
        // conversion; -1 then fails the range test below.
        const auto n = v.is_number_unsigned() ? (v.get<uint64_t>() > static_cast<uint64_t>(kMaxScore) ? -1 : v.get<int64_t>())
                                              : v.get<int64_t>();
        if (n < 0 || n > kMaxScore) return std::nullopt;
        return n;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // A float counts only when it is whole: 1200.0 gives 1200, 1200.5 gives nothing. The range
        // test comes before the cast, which is undefined for values int64_t cannot hold.
        if (!std::isfinite(d) || d < 0 || d > static_cast<double>(kMaxScore) || d != std::floor(d)) return std::nullopt;
        return static_cast<int64_t>(d);
    }
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        // kMaxScore itself has 13 digits, so longer texts are refused, and 13 digits cannot
        // overflow n in the loop. Signs, spaces and points fail the digit test.
        if (s.empty() || s.size() > 13) return std::nullopt;
        int64_t n = 0;
        for (char c : s) {
            if (c < '0' || c > '9') return std::nullopt;
            n = n * 10 + (c - '0');
        }
        if (n > kMaxScore) return std::nullopt;
        return n;
    }
    return std::nullopt;
}

std::string text(const Json& obj, const char* key) {
    const auto it = obj.find(key);
    if (it == obj.end()) return {};
    if (it->is_string()) return it->get<std::string>().substr(0, 200);
    if (it->is_number_integer()) return it->dump();
    return {};
}

std::optional<double> number(const Json& obj, const char* key) {
    const auto it = obj.find(key);
    if (it == obj.end()) return std::nullopt;
    if (it->is_number()) {
        const double d = it->get<double>();
        if (std::isfinite(d)) return d;
        return std::nullopt;
    }
    if (it->is_string()) {
        const auto& s = it->get_ref<const std::string&>();
        if (s.empty() || s.size() > 32) return std::nullopt;
        char* end = nullptr;
        const double d = std::strtod(s.c_str(), &end);
        // The whole text must be consumed, so "12" is read but "12abc" is not; the finite test
        // also refuses "inf" and "nan", which strtod accepts.
        if (end != s.c_str() + s.size() || !std::isfinite(d)) return std::nullopt;
        return d;
    }
    return std::nullopt;
}

std::string idText(const Json& v) {
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        return s.size() <= 64 ? s : std::string{};
    }
    if (v.is_number_integer()) return v.dump();
    return {};
}

// The UTF-8 character that starts at i (one byte when the sequence is broken).
std::string_view charAt(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes. A stray
    // continuation byte matches no pattern and counts as one. The index i must lie inside s.
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    if (i + n > s.size()) n = 1;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return s.substr(i, 1);
    return s.substr(i, n);
}

} // namespace

std::optional<int64_t> ownSocialScore(std::string_view body, std::string_view appId) {
    const Json j = parseObject(body);
    if (!j.is_object()) return std::nullopt;
    int64_t high = 0;
    const auto data = j.find("data");
    if (data == j.end() || !data->is_array()) return high;
    std::size_t seen = 0;
    for (const auto& e : *data) {
        // Counts every element looked at, including skipped ones, so the loop itself is bounded;
        // friendsScores caps the entries it keeps instead.
        if (++seen > kMaxEntries) break;
        if (!e.is_object()) continue;
        const auto app = e.find("application");
        const auto s = e.find("score");
        if (app == e.end() || !app->is_object() || s == e.end()) continue;
        const auto id = app->find("id");
        if (id == app->end() || idText(*id) != appId) continue;
        // An unreadable score leaves the value of an earlier matching entry in place: 300 followed
        // by "abc" still yields 300.
        if (const auto n = score(*s)) high = *n;  // the last entry for this app counts
    }
    return high;
}

std::optional<std::vector<FriendScore>> friendsScores(std::string_view body) {
    const Json j = parseObject(body);
    if (!j.is_object()) return std::nullopt;
    const auto data = j.find("data");
    if (data == j.end() || !data->is_array()) return std::nullopt;
    std::vector<FriendScore> out;
    for (const auto& e : *data) {
        if (out.size() >= kMaxEntries) break;
        if (!e.is_object()) continue;
        const auto user = e.find("user");
        const auto s = e.find("score");
        if (user == e.end() || !user->is_object() || s == e.end()) continue;
        const auto id = user->find("id");
        const auto n = score(*s);
        // The end test must come first, since the id iterator may only be dereferenced when the
        // key exists.
        if (id == user->end() || idText(*id).empty() || !n) continue;
        out.push_back({idText(*id), text(*user, "name"), *n});
    }
    return out;
}

std::optional<std::string> profileRecord(std::string_view body) {
    const Json j = parseObject(body);
    if (!j.is_object()) return std::nullopt;
    const auto id = j.find("id");
    if (id == j.end() || idText(*id).empty()) return std::nullopt;
    // Written out again from the parsed value, so the caller can parse the result without handling
    // a syntax error.
    return j.dump();
}

RankReply parseRankReply(std::string_view body) {
    RankReply r;
    const Json j = parseObject(body);
    if (!j.is_object()) return r;
    r.readable = true;
    r.errorCode = number(j, "error_code");
    r.errorString = text(j, "error_string");
    const auto result = j.find("result");
    if (result == j.end() || !result->is_object()) return r;
    // Appends one list to r.entries; the cap is shared by all three lists. With firstOnly the
    // first object decides: if its score or rank is unreadable, no own entry is added, and later
    // ones are not tried. Elsewhere a bad entry is just skipped. The order of the three calls
    // below is the order of the rows.
    auto take = [&](const char* list, bool own, bool firstOnly) {
        const auto it = result->find(list);
        if (it == result->end() || !it->is_array()) return;
        for (const auto& e : *it) {
            if (r.entries.size() >= kMaxEntries) return;
            if (!e.is_object()) continue;
            const auto s = e.find("high_score");
            const auto k = e.find("rank");
            const auto sn = s == e.end() ? std::nullopt : score(*s);
            const auto kn = k == e.end() ? std::nullopt : score(*k);
            if (!sn || !kn) {
                if (firstOnly) return;
                continue;
            }
            r.entries.push_back({text(e, "first_name"), text(e, "last_name"), *sn, *kn, own});
            if (firstOnly) return;
        }
    };
    take("max_rank", false, false);
    take("user_rank", true, true);
    take("min_rank", false, false);
    return r;
}

ServiceAnswer parseServiceAnswer(std::string_view body) {
    ServiceAnswer a;
    const Json j = parseObject(body);
    if (!j.is_object()) return a;
    a.readable = true;
    a.errorCode = number(j, "error_code");
    a.errorString = text(j, "error_string");
    return a;
}

std::optional<std::string> readEmail(std::string_view body) {
    const Json j = parseObject(body);
    if (!j.is_object()) return std::nullopt;
    const auto it = j.find("email");
    if (it == j.end() || !it->is_string()) return std::nullopt;
    const auto& e = it->get_ref<const std::string&>();
    // The cast keeps bytes of 0x80 and above from turning negative where char is signed, which
    // would make them count as control characters.
    const bool clean = std::none_of(e.begin(), e.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
    if (e.size() < 3 || e.size() > 254 || !clean || std::count(e.begin(), e.end(), '@') != 1) return std::nullopt;
    return e;
}

int64_t invitationReward(std::string_view result) {
    if (result.empty()) return 0;
    const auto pieces = util::split(result, "=");
    if (pieces.size() < 2) return 0;
    // "a=1=2" splits into three pieces, so two count and the result is 1000; the cap limits it to
    // 25000.
    const auto invited = std::min<std::size_t>(pieces.size() - 1, 50);
    return static_cast<int64_t>(invited) * 500;
}

std::string shortFriendName(std::string_view name) {
    const auto space = name.find(' ');
    if (space == std::string_view::npos) return std::string(name);
    std::string out(name.substr(0, space));
    out += ' ';
    if (space + 1 < name.size() && name[space + 1] != ' ') out += charAt(name, space + 1);
    out += '.';
    return out;
}

std::string shortGlobalName(std::string_view first, std::string_view last) {
    std::string out(first);
    out += ' ';
    if (!last.empty()) {
        const auto c = charAt(last, 0);
        // Only ASCII letters are raised to upper case; a multi-byte initial is added unchanged.
        if (c.size() == 1 && c[0] >= 'a' && c[0] <= 'z') out += static_cast<char>(c[0] - 'a' + 'A');
        else out += c;
    }
    out += '.';
    return out;
}

} // namespace online
