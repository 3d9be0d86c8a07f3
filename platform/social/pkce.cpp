/*
 * Makes the random tokens and hashes a login needs, as text that fits in a URL unescaped.
 * randomUrlToken() and pkceChallenge() both produce raw bytes and pass them through base64Url();
 * sameSecret() checks a returned token against the one sent.
 */
#include "platform/social/pkce.h"

#include <openssl/sha.h>

#include <random>

namespace plat {

std::string base64Url(std::string_view bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Going through unsigned char keeps bytes of 0x80 and up from sign-extending into their
    // neighbours' bits.
    auto at = [&](std::size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[k])); };
    // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += kAlphabet[v >> 6 & 63];
        out += kAlphabet[v & 63];
    }
    // One leftover byte gives two characters and two give three, with no '=': "M" becomes "TQ",
    // "Ma" becomes "TWE".
    if (bytes.size() - i == 1) {
        const unsigned v = at(i) << 16;
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
    } else if (bytes.size() - i == 2) {
        const unsigned v = at(i) << 16 | at(i + 1) << 8;
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += kAlphabet[v >> 6 & 63];
    }
    return out;
}

std::string randomUrlToken(std::size_t bytes) {
    std::random_device source;  // the kernel's random source on this platform
    std::string raw(bytes, '\0');
    for (auto& c : raw) c = static_cast<char>(source() & 0xFF);
    return base64Url(raw);
}

std::string pkceChallenge(std::string_view verifier) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(verifier.data()), verifier.size(), digest);
    // 32 digest bytes always become 43 characters.
    return base64Url(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest));
}

bool sameSecret(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    // Differences are gathered with no early exit; only a length mismatch returns sooner.
    for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace plat
