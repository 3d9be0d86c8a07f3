#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

// Unguessable text for OAuth: `bytes` random bytes from the system's source,
// base64url without padding.
std::string randomUrlToken(std::size_t bytes = 32);

// The PKCE challenge of a verifier: base64url(SHA-256(verifier)), no padding.
std::string pkceChallenge(std::string_view verifier);

std::string base64Url(std::string_view bytes);

// Compares without leaking where two secrets differ through timing.
bool sameSecret(std::string_view a, std::string_view b);

} // namespace plat
