#pragma once
#include <string>

#include "platform/display/color.h"

// The game's named colours and text looks, shared by every screen.
namespace look {

inline constexpr plat::Color kCream{1, 0.97f, 0.92f, 1};    // labels and amounts
inline constexpr plat::Color kGold{1, 0.89f, 0.3f, 1};      // titles, FT, the countdown
inline constexpr plat::Color kPink{1, 0.24f, 0.65f, 1};     // NEW RECORD!
inline constexpr plat::Color kCyan{0.15f, 0.9f, 0.95f, 1};  // YOU RODE
inline constexpr plat::Color kMuted{0.72f, 0.68f, 0.82f, 1};  // switched-off marks
inline constexpr plat::Color kBlack{0, 0, 0, 1};

// Font, size and colour of a text.
struct TextStyle {
    std::string font;
    float size;
    plat::Color colour = kCream;
};

} // namespace look
