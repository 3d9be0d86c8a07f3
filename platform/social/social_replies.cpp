#include "platform/social/social_replies.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace plat::social_replies {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string decode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 &&
                   hexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

bool allDigits(std::string_view s) {
    return !s.empty() && s.size() <= 32 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

HttpParams parseQuery(std::string_view raw) {
    HttpParams out;
    if (raw.size() > kMaxQueryBytes) return out;
    while (!raw.empty() && out.size() < kMaxQueryPairs) {
        const auto amp = raw.find('&');
        const auto piece = raw.substr(0, amp);
        raw = amp == std::string_view::npos ? std::string_view{} : raw.substr(amp + 1);
        if (piece.empty()) continue;
        const auto eq = piece.find('=');
        if (eq == std::string_view::npos) out.emplace_back(decode(piece), "");
        else out.emplace_back(decode(piece.substr(0, eq)), decode(piece.substr(eq + 1)));
    }
    return out;
}

std::optional<std::string> value(const HttpParams& params, std::string_view name) {
    for (const auto& [k, v] : params)
        if (k == name) return v;
    return std::nullopt;
}

std::optional<std::string> parseTokenReply(std::string_view body) {
    const auto j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    const auto it = j.find("access_token");
    if (it == j.end() || !it->is_string()) return std::nullopt;
    const auto& token = it->get_ref<const std::string&>();
    if (token.empty() || token.size() > kMaxTokenBytes) return std::nullopt;
    const bool printable = std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 127; });
    if (!printable) return std::nullopt;
    return token;
}

std::vector<std::string> parseGrantedPermissions(std::string_view body) {
    std::vector<std::string> out;
    const auto j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return out;
    const auto data = j.find("data");
    if (data == j.end() || !data->is_array()) return out;
    for (const auto& entry : *data) {
        if (out.size() >= kMaxPermissions) break;
        if (!entry.is_object()) continue;
        const auto name = entry.find("permission");
        const auto status = entry.find("status");
        if (name == entry.end() || !name->is_string() || status == entry.end() || *status != "granted") continue;
        const auto& text = name->get_ref<const std::string&>();
        if (text.empty() || text.size() > 64 || std::find(out.begin(), out.end(), text) != out.end()) continue;
        out.push_back(text);
    }
    return out;
}

std::string inviteResultText(const HttpParams& redirectQuery) {
    std::vector<std::string> ids;
    for (const auto& [k, v] : redirectQuery) {
        if (ids.size() >= kMaxInvitees) break;
        const bool isRecipient = k == "to" || (k.rfind("to[", 0) == 0 && k.back() == ']');
        if (!isRecipient || !allDigits(v) || std::find(ids.begin(), ids.end(), v) != ids.end()) continue;
        ids.push_back(v);
    }
    std::string out;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i) out += '&';
        out += "to[" + std::to_string(i) + "]=" + ids[i];
    }
    return out;
}

} // namespace plat::social_replies
