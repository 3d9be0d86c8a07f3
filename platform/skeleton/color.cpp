/*
 * Parses hex colour text two digits at a time into channel fractions.
 */
#include "platform/skeleton/color.h"

namespace plat::skel {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

std::optional<Color> parseHexColor(std::string_view hex) {
    if (hex.size() != 8 && hex.size() != 6) return std::nullopt;
    // Alpha starts at 1, so six digits give an opaque colour: "FF8000" becomes 1, 128 / 255 (about
    // 0.502), 0, 1.
    float channel[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        const int hi = hexDigit(hex[i * 2]), lo = hexDigit(hex[i * 2 + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channel[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{channel[0], channel[1], channel[2], channel[3]};
}

} // namespace plat::skel
