// A picture held as square tiles, where a tile of one colour throughout (most
// often wholly clear) is held as that colour alone. The software renderer's own
// blits read it a row at a time, texel for texel what the whole picture holds;
// a draw only SDL can do gets the whole picture made from the tiles.
#pragma once
#include <SDL.h>

#include <cstddef>
#include <vector>

namespace plat {

class TiledPicture {
public:
    static constexpr int kTile = 32;

    TiledPicture() = default;
    // An empty picture of w x h texels, filled band by band by addBand.
    TiledPicture(int w, int h);

    // Rows firstRow .. firstRow + rows - 1, 4 bytes a texel, pitch bytes apart.
    // Bands come top to bottom, one row of tiles each (kTile rows, the last
    // band what is left). False, keeping nothing of it, for a band out of turn.
    bool addBand(int firstRow, int rows, const Uint8* pixels, int pitch);
    // Every band added.
    bool complete() const { return w_ > 0 && h_ > 0 && bandsAdded_ * kTile >= h_; }

    int width() const { return w_; }
    int height() const { return h_; }
    // Texels x0 .. x0 + n - 1 of row y into out (the caller keeps them inside the picture).
    void row(int y, int x0, int n, Uint32* out) const;
    // The whole picture into rows pitch bytes apart.
    void copyTo(Uint8* pixels, int pitch) const;

    // Bytes held for the texels and the tile table.
    size_t bytes() const;
    size_t tileCount() const { return slots_.size(); }
    // Tiles held as one colour, and those of them wholly clear (RGBA bytes).
    size_t plainTiles() const { return plain_; }
    size_t clearTiles() const { return clear_; }

    // Whether holding a picture as tiles is worth its cost to the blits: a
    // large enough part of it is wholly clear.
    bool worthHolding() const;

private:
    // A band's kept tiles, in a mapping of their own: tiles are whole pages,
    // and a picture let go hands them back at once, whichever thread made them.
    struct Block {
        Uint32* texels = nullptr;
        size_t bytes = 0;
        Block() = default;
        explicit Block(size_t n);
        Block(Block&& o) noexcept : texels(o.texels), bytes(o.bytes) { o.texels = nullptr, o.bytes = 0; }
        Block& operator=(Block&& o) noexcept;
        Block(const Block&) = delete;
        Block& operator=(const Block&) = delete;
        ~Block();
    };
    struct Slot {
        const Uint32* texels = nullptr;  // kTile x kTile, kTile apart; nullptr: all of colour
        Uint32 colour = 0;
    };
    int w_ = 0, h_ = 0, across_ = 0;
    int bandsAdded_ = 0;
    size_t plain_ = 0, clear_ = 0;
    std::vector<Slot> slots_;                      // row of tiles by row of tiles
    std::vector<Block> bands_;  // the kept tiles of each band, side by side
    std::vector<char> kept_;    // which tiles of the band being added are kept
    size_t keptTexels_ = 0;
};

} // namespace plat
