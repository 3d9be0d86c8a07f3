#pragma once
#include <cstdint>

namespace engine {

// Who touches whom: the rider meets the ground and every play object; play
// objects, all sensors, never meet each other or the ground.
inline constexpr uint16_t kCatRider = 0x0001;
inline constexpr uint16_t kCatGround = 0x0002;
inline constexpr uint16_t kCatObject = 0x0004;

} // namespace engine
