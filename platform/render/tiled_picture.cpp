/*
 * Splits a picture into square tiles and keeps texels only for those with more than one colour; a
 * tile of a single colour is just that colour in its slot. Bands, each one row of tiles, must be
 * added from the top down, and each owns one block that its slots point into. Reading goes through
 * the slots and rebuilds plain rows of texels from both kinds.
 */
#include "platform/render/tiled_picture.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace plat {

// Both ways of getting the memory hand it over zeroed, so the unused part of tiles cut off by the
// picture's edge reads as zero.
TiledPicture::Block::Block(size_t n) : bytes(n) {
#if defined(__linux__)
    void* p = mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    texels = p == MAP_FAILED ? nullptr : static_cast<Uint32*>(p);
#else
    texels = new (std::nothrow) Uint32[n / 4]();
#endif
    if (!texels) bytes = 0;
}

// Swapping leaves the old memory with the source, whose destructor frees it.
TiledPicture::Block& TiledPicture::Block::operator=(Block&& o) noexcept {
    std::swap(texels, o.texels);
    std::swap(bytes, o.bytes);
    return *this;
}

TiledPicture::Block::~Block() {
    if (!texels) return;
#if defined(__linux__)
    munmap(texels, bytes);
#else
    delete[] texels;
#endif
}

TiledPicture::TiledPicture(int w, int h) {
    if (w <= 0 || h <= 0) return;
    w_ = w;
    h_ = h;
    // Rounds up: a width of kTile + 1 takes two tiles, the second one texel wide.
    across_ = (w + kTile - 1) / kTile;
    const int down = (h + kTile - 1) / kTile;
    slots_.resize(static_cast<size_t>(across_) * static_cast<size_t>(down));
    bands_.resize(static_cast<size_t>(down));
    kept_.resize(static_cast<size_t>(across_));
}

bool TiledPicture::addBand(int firstRow, int rows, const Uint8* pixels, int pitch) {
    const int band = bandsAdded_;
    // Only the next band in order is taken, and at its exact height: with h_ = kTile + 10, the
    // second call must pass firstRow = kTile and rows = 10.
    if (!pixels || w_ <= 0 || firstRow != band * kTile || rows != std::min(kTile, h_ - firstRow) || rows <= 0 ||
        pitch < w_ * 4)
        return false;
    auto texel = [&](int x, int y) {
        Uint32 v;
        std::memcpy(&v, pixels + static_cast<ptrdiff_t>(y) * pitch + 4 * x, 4);
        return v;
    };
    // First which tiles are of one colour, so that the kept ones take one block of the right size.
    Slot* slots = slots_.data() + static_cast<size_t>(band) * static_cast<size_t>(across_);
    char* keep = kept_.data();
    int kept = 0;
    for (int t = 0; t < across_; ++t) {
        const int x0 = t * kTile, x1 = std::min(w_, x0 + kTile);
        const Uint32 c = texel(x0, 0);
        bool plain = true;
        for (int y = 0; y < rows && plain; ++y)
            for (int x = x0; x < x1; ++x)
                if (texel(x, y) != c) {
                    plain = false;
                    break;
                }
        slots[t].colour = c;
        keep[t] = !plain;
        kept += !plain;
    }
    constexpr size_t tileTexels = static_cast<size_t>(kTile) * kTile;
    Block block;
    if (kept > 0) {
        block = Block(tileTexels * 4 * static_cast<size_t>(kept));
        // No count has changed yet, so the same band can be offered again after this failure.
        if (!block.texels) return false;
    }
    Uint32* next = block.texels;
    for (int t = 0; t < across_; ++t) {
        if (!keep[t]) {
            slots[t].texels = nullptr;
            ++plain_;
            // The tile is of one colour, so the fourth byte of its first texel answers for all of
            // it.
            clear_ += pixels[4 * t * kTile + 3] == 0;
            continue;
        }
        const int x0 = t * kTile, n = std::min(w_, x0 + kTile) - x0;
        for (int y = 0; y < rows; ++y)
            std::memcpy(next + static_cast<size_t>(y) * kTile, pixels + static_cast<ptrdiff_t>(y) * pitch + 4 * x0,
                        static_cast<size_t>(n) * 4);
        slots[t].texels = next;
        next += tileTexels;
    }
    keptTexels_ += tileTexels * static_cast<size_t>(kept);
    // The move hands over the pointer and not the texels, so the slots' addresses stay valid.
    bands_[static_cast<size_t>(band)] = std::move(block);
    ++bandsAdded_;
    return true;
}

// Copies tile by tile: from x0 = kTile - 2 with n = 5, two texels come from the first tile and
// three from the next. The caller keeps y and the span inside the picture; nothing here checks
// them.
void TiledPicture::row(int y, int x0, int n, Uint32* out) const {
    const Slot* slots = slots_.data() + static_cast<size_t>(y / kTile) * static_cast<size_t>(across_);
    const int inRow = (y % kTile) * kTile;
    for (int x = x0, end = x0 + n; x < end;) {
        const Slot& s = slots[x / kTile];
        const int at = x % kTile, count = std::min(kTile - at, end - x);
        if (s.texels) std::memcpy(out, s.texels + inRow + at, static_cast<size_t>(count) * 4);
        else std::fill(out, out + count, s.colour);
        out += count;
        x += count;
    }
}

void TiledPicture::copyTo(Uint8* pixels, int pitch) const {
    for (int y = 0; y < h_; ++y) row(y, 0, w_, reinterpret_cast<Uint32*>(pixels + static_cast<ptrdiff_t>(y) * pitch));
}

size_t TiledPicture::bytes() const { return keptTexels_ * 4 + slots_.size() * sizeof(Slot); }

// One tile in eight must be clear: 10 of 80 is enough, 9 is not. Tiles of one visible colour do
// not count.
bool TiledPicture::worthHolding() const { return complete() && clear_ * 8 >= slots_.size(); }

} // namespace plat
