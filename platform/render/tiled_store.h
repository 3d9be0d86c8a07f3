// The software renderer's large see-through pictures held as tiles (see
// TiledPicture): each is known to the renderer by a stand-in texture of one
// texel, whose pixels the software blits look up here. A draw SDL must do
// itself gets the whole picture, copied from the tiles (never decoded again),
// which then stands in for them; once no such draw has wanted it for a while,
// the picture goes back to tiles.
#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/render/software_blit.h"
#include "platform/render/tiled_picture.h"
#include "platform/storage/log_sink.h"
#include "platform/storage/picture_file.h"

namespace plat {

class OpacityTally;

class TiledStore {
public:
    // Pictures smaller than this stay whole: their tiles would save too little.
    static constexpr size_t kMinBytes = 1u << 20;

    explicit TiledStore(SDL_Renderer* r) : r_(r) {}
    ~TiledStore();
    TiledStore(const TiledStore&) = delete;
    TiledStore& operator=(const TiledStore&) = delete;

    // Whether a picture may be held as tiles: large, see-through, and not
    // found before to have too few clear tiles.
    bool mayTile(const std::string& path, int w, int h, bool alpha) const;
    // Whether it was held as tiles before: its next decode goes straight to tiles.
    bool tiledBefore(const std::string& path) const { return worth_.count(path) != 0; }

    // Decodes a picture into tiles (made for its size) a band at a time,
    // learning its opacity as it goes; false when the file turns out damaged.
    // Touches nothing else and allocates on no heap: it may run on a worker.
    static bool decodeTiles(PendingPicture& pic, OpacityTally& tally, TiledPicture& into, const LogSink& log);
    // Tiles worth holding give the stand-in; others the whole picture made from
    // them (what the caller would have made itself). Either way out describes
    // what the blits read; nullptr when no texture can be made.
    SDL_Texture* adopt(const std::string& path, std::unique_ptr<TiledPicture> tiles, SoftwarePicture& out);
    // A picture decoded whole (on a worker): the stand-in when its tiles are
    // worth holding (the caller then lets go of the whole), else nullptr.
    SDL_Texture* fromWhole(const std::string& path, const SoftwarePicture& whole, SoftwarePicture& out);

    bool holds(SDL_Texture* t) const { return held_.count(t) != 0; }
    // What the blits read for a stand-in (tiles or the whole); nullptr for any other texture.
    SoftwarePicture* picture(SDL_Texture* t);
    // The texture SDL draws for t: t itself, or a stand-in's whole picture
    // (made now from its tiles, which it replaces; nullptr if it cannot be),
    // counted as used at frame.
    SDL_Texture* forSdl(SDL_Texture* t, unsigned frame);
    // Wholes no draw of SDL's has wanted for more than idleFrames go back to tiles.
    void tileIdleWholes(unsigned frame, unsigned idleFrames);
    // The stand-in goes (destroyed here), with its tiles or whole.
    void forget(SDL_Texture* t);
    void clear();

    // Bytes held for a stand-in's tiles or whole; 0 for any other texture.
    size_t bytesOf(SDL_Texture* t) const;
    // Wholes made from tiles so far.
    unsigned wholesMade() const { return wholesMade_; }

private:
    struct Held {
        std::unique_ptr<TiledPicture> tiles;
        SDL_Texture* whole = nullptr;
        unsigned wholeUsed = 0;
        SoftwarePicture pic;
    };
    SDL_Texture* keep(const std::string& path, std::unique_ptr<TiledPicture> tiles, SoftwarePicture& out);
    SDL_Renderer* r_;
    std::unordered_map<SDL_Texture*, Held> held_;
    std::unordered_set<std::string> notWorth_;  // pictures found to have too few clear tiles
    std::unordered_set<std::string> worth_;     // and those held as tiles
    unsigned wholesMade_ = 0;
};

} // namespace plat
