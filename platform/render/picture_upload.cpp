/*
 * Decodes a picture straight into an SDL texture, a band of rows at a time. Each band is cut to
 * the kept rectangle, shown to the opacity tally, and then either copied into the locked streaming
 * texture or uploaded to the static one. A failure on the way destroys the texture and returns
 * null.
 */
#include "platform/render/picture_upload.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace plat {

int uploadBandRows(int width) {
    constexpr int kBandBytes = 512 * 1024;
    // A picture 1024 wide takes 4096 bytes a row, so 128 rows. The inner max avoids dividing by
    // zero, the outer one gives very wide pictures at least one row.
    return std::max(1, kBandBytes / std::max(1, width * 4));
}

SDL_Texture* textureInBands(SDL_Renderer* r, PendingPicture& pic, const PixelRect& kept, OpacityTally& tally, bool software,
                            SoftwarePicture& out, const LogSink& log, int bandRows) {
    SDL_Texture* t = SDL_CreateTexture(r, pic.sdlFormat(), software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                       kept.w, kept.h);
    if (!t) {
        if (log) log("render: no texture for a " + std::to_string(kept.w) + "x" + std::to_string(kept.h) + " picture (" + SDL_GetError() + ")");
        return nullptr;
    }
    // The software texture's own pixels, written row by row; its lock only says where they are.
    void* own = nullptr;
    int ownPitch = 0;
    // Locked once, for the whole texture, and held until the last band is copied.
    if (software && SDL_LockTexture(t, nullptr, &own, &ownPitch) != 0) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    // Tells a failed upload from a failed decode: SDL's error is logged only for the former.
    bool uploaded = true;
    const auto band = [&](int first, int rows, std::uint8_t* pixels, int pitch) {
        // first and rows count in the whole picture, while the tally and the texture count from
        // the kept part. With kept rows 100 to 149, a band of rows 64 to 127 gives top 100 and
        // bottom 128, reads from its 37th row and fills texture rows 0 to 27. A band outside the
        // kept part counts as done.
        const int top = std::max(first, kept.y), bottom = std::min(first + rows, kept.y + kept.h);
        if (top >= bottom) return true;
        const std::uint8_t* at = pixels + static_cast<size_t>(top - first) * static_cast<size_t>(pitch) + static_cast<size_t>(kept.x) * 4;
        tally.addBand(top - kept.y, bottom - top, at, pitch);
        if (software) {
            // Row by row, since the texture's pitch may differ from the band's.
            for (int y = top; y < bottom; ++y)
                std::memcpy(static_cast<std::uint8_t*>(own) + static_cast<size_t>(y - kept.y) * static_cast<size_t>(ownPitch),
                            at + static_cast<size_t>(y - top) * static_cast<size_t>(pitch), static_cast<size_t>(kept.w) * 4);
            return true;
        }
        const SDL_Rect rect{0, top - kept.y, kept.w, bottom - top};
        uploaded = SDL_UpdateTexture(t, &rect, at, pitch) == 0;
        return uploaded;
    };
    if (!pic.decodeBands(bandRows, band, log)) {
        if (!uploaded && log) log("render: cannot upload a picture (" + std::string(SDL_GetError()) + ")");
        SDL_DestroyTexture(t);
        return nullptr;
    }
    if (software) {
        SDL_UnlockTexture(t);
        // out points into the texture's own pixels, so it must not be used after the texture is
        // destroyed.
        out = {static_cast<const Uint8*>(own), ownPitch, kept.w, kept.h, pic.hasAlpha()};
    }
    return t;
}

} // namespace plat
