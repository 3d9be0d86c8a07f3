/*
 * Shrinks a wanted window size to the room its frame leaves, keeping the shape, with a floor under
 * both sides.
 */
#include "platform/render/window_fit.h"

#include <algorithm>
#include <cmath>

namespace plat {

WindowSize fitWindow(WindowSize wanted, WindowSize usable, WindowSize frame) {
    if (wanted.w <= 0 || wanted.h <= 0) return wanted;
    const int roomW = usable.w - std::max(0, frame.w), roomH = usable.h - std::max(0, frame.h);
    if (usable.w <= 0 || usable.h <= 0 || (wanted.w <= roomW && wanted.h <= roomH)) return wanted;
    // Wanted 1600 x 900 with room 1350 x 728: k is min(0.844, 0.809), giving 1294 x 728.
    const double k = std::min(static_cast<double>(roomW) / wanted.w, static_cast<double>(roomH) / wanted.h);
    // This floor also takes over when the frame leaves no room and k is not positive.
    const double minK = std::max(64.0 / wanted.w, 36.0 / wanted.h);
    const double s = std::max(k, minK);
    auto side = [s](int wantedSide, int room) {
        return std::max(1, std::min(std::max(room, 1), static_cast<int>(std::lround(wantedSide * s))));
    };
    return {side(wanted.w, std::max(roomW, 64)), side(wanted.h, std::max(roomH, 36))};
}

} // namespace plat
