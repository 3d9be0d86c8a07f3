#pragma once
#include <SDL.h>

#include <vector>

#include "platform/render/target.h"

namespace test {

// The offscreen surface's pixels row by row, without the padding a pitch may
// add: two draws compared byte for byte.
inline std::vector<Uint8> bytesOf(const plat::OffscreenTarget& t) {
    const SDL_Surface* s = t.surface();
    std::vector<Uint8> out;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        out.insert(out.end(), row, row + s->w * 4);
    }
    return out;
}

} // namespace test
