#pragma once

// The stage every layer is laid out on, in its own units: origin at the centre.
namespace stage {

inline constexpr float kWidth = 1366;
inline constexpr float kHeight = 768;

} // namespace stage
