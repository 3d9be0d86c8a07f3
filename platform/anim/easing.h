#pragma once
#include <functional>
#include <string_view>

namespace plat {

// Easing of a tween: maps progress 0..1 to eased progress (may overshoot).
using Easing = float (*)(float);

namespace ease {
float linear(float t);
float inQuad(float t);
float outQuad(float t);
float inOutQuad(float t);
float inCubic(float t);
float outCubic(float t);
float inOutCubic(float t);
float inSine(float t);
float outSine(float t);
float inOutSine(float t);
float inExpo(float t);
float outExpo(float t);
float inOutExpo(float t);
float inBack(float t);
float outBack(float t);  // overshoots, then settles
float inOutBack(float t);
float outBounce(float t);
float inBounce(float t);
float outElastic(float t);
// Goes 0 -> 1 -> 0 over the tween (for pulses that return to rest).
float continuousLoop(float t);
// Lookup by name ("outQuad", "inOutBack", ...); linear for unknown names.
Easing byName(std::string_view name);
} // namespace ease

} // namespace plat
