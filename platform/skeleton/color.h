#pragma once
#include <optional>
#include <string_view>

namespace plat::skel {

// RGBA as fractions 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    void set(float red, float green, float blue, float alpha) { r = red, g = green, b = blue, a = alpha; }
    // Moves each channel towards other by alpha (0 keeps this, 1 becomes other).
    void lerpTo(const Color& other, float alpha) {
        r += (other.r - r) * alpha;
        g += (other.g - g) * alpha;
        b += (other.b - b) * alpha;
        a += (other.a - a) * alpha;
    }
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    bool operator==(const Color&) const = default;
};

// "RRGGBBAA" or "RRGGBB" (opaque); nothing for any other text.
std::optional<Color> parseHexColor(std::string_view hex);

} // namespace plat::skel
