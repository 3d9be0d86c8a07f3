/*
 * Maps a tween's progress to eased progress with stateless curves that share one signature, so
 * byName can hand any of them out as a plain function pointer. The closed forms do not clamp their
 * input, though the exponential and elastic ones pin their ends. Back and elastic curves leave the
 * 0..1 range on the way.
 */
#include "platform/anim/easing.h"

#include <cmath>
#include <utility>

namespace plat::ease {

namespace {
constexpr float kBack = 1.70158f;
constexpr float kPi = 3.14159265358979f;
}

float linear(float t) { return t; }
float inQuad(float t) { return t * t; }
float outQuad(float t) { return t * (2 - t); }
float inOutQuad(float t) { return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t; }
float inCubic(float t) { return t * t * t; }
float outCubic(float t) { const float u = t - 1; return u * u * u + 1; }
float inOutCubic(float t) { return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1; }
float inSine(float t) { return 1 - std::cos(t * kPi / 2); }
float outSine(float t) { return std::sin(t * kPi / 2); }
float inOutSine(float t) { return -(std::cos(kPi * t) - 1) / 2; }
// Without the guard a tween would start at 2^-10, about 0.001, instead of exactly 0.
float inExpo(float t) { return t <= 0 ? 0 : std::pow(2.f, 10 * (t - 1)); }
float outExpo(float t) { return t >= 1 ? 1 : 1 - std::pow(2.f, -10 * t); }
float inOutExpo(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return t < 0.5f ? std::pow(2.f, 20 * t - 10) / 2 : (2 - std::pow(2.f, -20 * t + 10)) / 2;
}
// Dips to about -0.1 near t = 0.42 before rising; kBack sets that depth.
float inBack(float t) { return t * t * ((kBack + 1) * t - kBack); }
float outBack(float t) { const float u = t - 1; return u * u * ((kBack + 1) * u + kBack) + 1; }
float inOutBack(float t) {
    // Each half is scaled down by two, so the larger factor keeps the overshoot near 10%.
    const float s = kBack * 1.525f;
    if (t < 0.5f) { const float u = 2 * t; return u * u * ((s + 1) * u - s) / 2; }
    const float u = 2 * t - 2;
    return (u * u * ((s + 1) * u + s) + 2) / 2;
}
float outBounce(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) { t -= 1.5f / 2.75f; return 7.5625f * t * t + 0.75f; }
    if (t < 2.5f / 2.75f) { t -= 2.25f / 2.75f; return 7.5625f * t * t + 0.9375f; }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
float inBounce(float t) { return 1 - outBounce(1 - t); }
float outElastic(float t) {
    if (t <= 0) return 0;
    // The formula would end near 1.0005, so the end is pinned.
    if (t >= 1) return 1;
    return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
}
float continuousLoop(float t) { return t < 0.5f ? 2 * t : 2 - 2 * t; }

Easing byName(std::string_view name) {
    static constexpr std::pair<std::string_view, Easing> table[] = {
        {"linear", linear}, {"inQuad", inQuad}, {"outQuad", outQuad}, {"inOutQuad", inOutQuad},
        {"inCubic", inCubic}, {"outCubic", outCubic}, {"inOutCubic", inOutCubic}, {"inSine", inSine},
        {"outSine", outSine}, {"inOutSine", inOutSine}, {"inExpo", inExpo}, {"outExpo", outExpo},
        {"inOutExpo", inOutExpo}, {"inBack", inBack}, {"outBack", outBack}, {"inOutBack", inOutBack},
        {"outBounce", outBounce}, {"inBounce", inBounce}, {"outElastic", outElastic},
        {"continuousLoop", continuousLoop},
    };
    // Exact, case-sensitive match; a new curve needs a table entry to be found here.
    for (const auto& [n, f] : table)
        if (n == name) return f;
    return linear;
}

} // namespace plat::ease
