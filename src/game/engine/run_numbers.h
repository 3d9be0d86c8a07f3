#pragma once
// The run's fixed numbers that more than one of its files (the HUD's included) rely on.
#include "src/common/stage.h"

namespace run {

inline constexpr float kStageHalfWidth = stage::kWidth / 2;
inline constexpr float kStageHalfHeight = stage::kHeight / 2;

// The rider's body: a circle of this radius, starting this far below the centre.
inline constexpr float kRiderRadius = 64;
inline constexpr float kRiderStartY = 280;

// Where pooled objects and the rig wait while they are out of play.
inline constexpr float kParked = -1000;

// Speeds and the HUD's scales before the tuning table has its say; the jump speed
// comes back to its start value at every run start.
inline constexpr double kBaseSpeedLow = 800;
inline constexpr double kBaseSpeedHigh = 1600;
inline constexpr double kJumpSpeed = 1050;
inline constexpr double kLevelStep = 300;   // distance between difficulty steps
inline constexpr double kFeetScale = 0.02;  // the HUD's feet per unit

} // namespace run
