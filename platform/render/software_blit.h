// The software renderer's rectangles, drawn in one pass over the pixels
// that show. SDL 2.26 draws such a rectangle by stretching the whole picture into
// a scratch surface (as big as the rectangle, even where it runs off the target)
// and then blending that in through a per-pixel routine; this does the same
// arithmetic, pixel for pixel, without the scratch surface and without the
// pixels nobody sees.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/band_workers.h"

namespace plat {

class TiledPicture;

// A picture's pixels as the software renderer holds them (RGBA, or XRGB without
// alpha): whole, pitch bytes a row, or as tiles.
struct SoftwarePicture {
    const Uint8* pixels = nullptr;
    int pitch = 0, w = 0, h = 0;
    bool alpha = false;  // RGBA; XRGB without
    const TiledPicture* tiles = nullptr;
};

class SoftwareBlitter {
public:
    // Wide: four pixels at a time where the processor can (the same pixels).
    explicit SoftwareBlitter(bool wide = wideAvailable()) : wide_(wide && wideAvailable()) {}
    static bool wideAvailable();

    // What SDL_RenderGeometry would draw for one textured, axis-aligned, evenly
    // coloured quad into an RGBA target: src in picture pixels, dst in target
    // pixels as SDL rounds them. False, having drawn nothing, where the case is
    // not one this reproduces; SDL then draws it.
    bool copy(SDL_Surface* target, const SoftwarePicture& pic, const SDL_Rect& src, const SDL_Rect& dst, SDL_Color mod,
              SDL_BlendMode blend);

    // What SDL_RenderFillRect blends into an RGBA target for a rectangle in
    // target pixels (clipped here to the target), as the software renderer
    // draws an untextured axis-aligned quad whatever its blend mode. False,
    // having drawn nothing, where this cannot.
    static bool fill(SDL_Surface* target, const SDL_Rect& rect, SDL_Color colour);

    // Frames of at least this many pixels (where one thread cannot hold the
    // game's pace) draw big pictures' rows in bands on several threads; the
    // same pixels either way.
    static constexpr int64_t kBandedFramesFrom = 1'500'000;
    static constexpr int64_t kBandedBlitsFrom = 16'384;  // pixels shown; smaller ones are not worth the wake
    void bandFrom(int64_t framePixels, int64_t blitPixels = kBandedBlitsFrom) {
        bandFramesFrom_ = framePixels;
        bandBlitsFrom_ = blitPixels;
    }

private:
    static constexpr int kBandRowsAtLeast = 16;
    static constexpr int kBandThreadsAtMost = 4;
    struct Scratch {
        std::vector<Sint16> mixed;        // a row's source columns mixed vertically
        std::vector<Uint32> gathered[2];  // rows of a tiled picture, by row parity
        int gatheredRow[2] = {-1, -1};
    };
    std::vector<int> column_;      // per shown column: source column,
    std::vector<Uint32> weight_;   // and the weights of it and the next, packed
    std::vector<Scratch> scratch_ = std::vector<Scratch>(1);  // a band's each
    std::unique_ptr<BandWorkers> workers_;
    int64_t bandFramesFrom_ = kBandedFramesFrom, bandBlitsFrom_ = kBandedBlitsFrom;
    bool wide_ = false;
};

} // namespace plat
