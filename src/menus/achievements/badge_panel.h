#pragma once

// Where things stand on the badge panel that the unlock carousel and the badge
// detail share: the tilted heading upper right, the picture lower left, clear
// of each other, and SHARE lower right.
namespace badge_panel {

inline constexpr float kHeadingX = 40, kHeadingY = -160, kHeadingTilt = 10;
inline constexpr float kLine1Y = -34, kLine2Y = 30;
inline constexpr float kPictureX = -160, kPictureY = 62;
inline constexpr float kShareX = 190, kShareY = 170;
inline constexpr float kBadgeScale = 0.75f;

} // namespace badge_panel
