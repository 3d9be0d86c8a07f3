#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/http.h"

// Readers of what the social network and the browser hand back. Everything here
// is untrusted: each reader bounds its input and answers nothing or an empty
// list for whatever it cannot read.
namespace plat::social_replies {

inline constexpr std::size_t kMaxQueryBytes = 8192;
inline constexpr std::size_t kMaxQueryPairs = 64;
inline constexpr std::size_t kMaxTokenBytes = 4096;
inline constexpr std::size_t kMaxPermissions = 64;
inline constexpr std::size_t kMaxInvitees = 50;  // the dialog's own limit

// "a=1&b=x+y" decoded, in order. Nothing past the caps; a query over the byte cap
// reads as empty.
HttpParams parseQuery(std::string_view raw);
std::optional<std::string> value(const HttpParams& params, std::string_view name);

// The access token of a token reply: printable ASCII, no spaces, within the cap.
std::optional<std::string> parseTokenReply(std::string_view body);

// The permissions a permissions reply marks "granted", in order, without repeats.
std::vector<std::string> parseGrantedPermissions(std::string_view body);

// The request dialog's result for the game: one "to[i]=id" per distinct invited
// friend whose id is all digits, joined by "&"; "" when nobody was invited.
std::string inviteResultText(const HttpParams& redirectQuery);

} // namespace plat::social_replies
