#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/display/sheet_options.h"
#include "platform/render/decode_budget.h"
#include "platform/render/picture_insides.h"
#include "platform/render/kept_sheets.h"
#include "platform/render/picture_trim.h"
#include "platform/render/software_blit.h"
#include "platform/render/tiled_store.h"
#include "platform/storage/log_sink.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace plat {

struct TextureInfo {
    SDL_Texture* texture = nullptr;
    int pixelWidth = 0, pixelHeight = 0;
    // Pictures and sheet frames with no see-through pixel draw without blending.
    bool opaque = false;
    std::vector<bool> frameOpaque;  // by sheet frame number - 1, when loaded for a sheet
    unsigned lastUsed = 0;          // the frame it was last asked for
    bool goSoon = false;            // its screen closed: it goes at the first sweep that finds it unused
    bool drawnOnly = false;         // only drawing it holds it (touch() does not), until it is drawn again
    PictureTrim trim;               // the part of the picture the texture holds (all of it unless trimmed)
    PictureInsides insides;         // of the picture or of each sheet frame, when learnt (not of opaque pictures)
};

// What a sheet's frame is drawn from: the whole sheet's texture, or one that
// holds only the kept frames, where the frame has coordinates of its own.
struct SheetPick {
    const TextureInfo* info = nullptr;
    const KeptLayout::Shift* kept = nullptr;
};

// Textures loaded once per file and shared; the decoded pixels are let go as
// soon as the texture holds them. From 1.2 device pixels per content unit up,
// "name@2x.png" stands in for "name.png" when it exists.
class TextureCache {
public:
    // Pictures smaller than this (decoded whole) wait for the idle drop even when
    // let go early: decoding them again costs more than they hold.
    static constexpr size_t kGoSoonMinBytes = 1u << 20;
    // Buffers of decodes ahead that may be held at once (see DecodeBudget).
    static constexpr size_t kDecodeBudgetBytes = 32u << 20;

    TextureCache(SDL_Renderer* r, std::filesystem::path resourceRoot, LogSink log = stderrSink());
    ~TextureCache();  // waits for decodes in flight
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    void setPixelsPerUnit(float ppu);
    bool useDouble() const { return double_; }
    // Whether pictures loaded from now on learn their opaque and clear insides
    // (by default where the renderer is not SDL's software one, which does not use them).
    void setLearnInsides(bool on) {
        learnInsides_ = on;
        kept_.setLearnInsides(on);
    }
    // nullptr texture when the file is missing or does not decode (one line, once).
    // With the frames of a sheet, each frame's opacity is learnt as it loads.
    const TextureInfo& get(const std::string& path, const SheetOptions* frames = nullptr);
    // The texture to draw a frame (1-based) of a sheet from. A sheet whose keep
    // names frames is held as those frames only; while a new set of them
    // decodes on a worker, a set or the whole sheet held already stands in, and
    // a frame nothing holds waits for it (or for the whole sheet, for a frame
    // outside the set). kept false: the whole sheet (for draws that would cut
    // the frame's coordinates).
    SheetPick sheetFrame(const std::string& path, const SheetOptions& frames, int frame, bool kept = true);
    // The picture whole even when a trim table lets get() keep only a part: for
    // a draw that would sample the part on another grid than the whole.
    const TextureInfo& getWhole(const std::string& path);
    // What get() has loaded for the path, without counting it as used; and the
    // count of use, for what peek() found.
    TextureInfo* peek(const std::string& path);
    const TextureInfo& touched(TextureInfo& info);
    // The frame number that counts as "now" for lastUsed.
    void setFrame(unsigned frame) { frame_ = frame; }
    // Starts decoding a picture on a worker thread, so that it is ready before it
    // is first drawn; get() then only makes it a texture (or waits for the rest
    // of the decode, never showing a picture missing).
    void prefetch(const std::string& path, const SheetOptions* frames = nullptr);
    // Decodes ahead go through buffers, at most budgetBytes of them at once, as
    // they do by themselves with a renderer that keeps its own copy (tests).
    void bufferDecodesAhead(size_t budgetBytes);
    size_t decodeBuffersHeld() const { return budget_.inFlight(); }
    // Once a frame: with a renderer that keeps its own copy of each picture,
    // decodes that ended become textures at once, freeing their buffers, and
    // those waiting for room start.
    void pumpDecodes();
    // Decodes started by prefetch and not yet made textures.
    size_t decodesInFlight() const { return pending_.size(); }
    // Pictures decoding ahead and not yet drawn (prefetched, or kept frames of
    // a sheet being made): the bytes they hold once decoded (a picture going
    // into tiles counts whole until it is done).
    size_t bytesComingBack() const;
    // Whether every decode started by prefetch has ended on its worker.
    bool decodesDone() const;
    // Draws that had to wait for a prefetched decode to end (its moment came too soon).
    unsigned decodesWaitedFor() const { return waited_; }
    // Counts a loaded texture as used now, without loading what is not (for a
    // sheet that keeps frames, its current set); one held only while drawn is
    // left to go.
    void touch(const std::string& path, const SheetOptions* frames = nullptr);
    // From now on only get() holds the picture, and it goes soon after it was last
    // drawn; drawing it or prefetching it again cancels that.
    void holdWhileDrawn(const std::string& path);
    // Asks for a loaded picture to go sooner than the idle drop: nothing that
    // could show it again soon holds it any more. Using it again cancels that.
    void letGoSoon(const std::string& path);
    // Lets go of the textures nothing asked for in the last idleFrames frames, and
    // of those let go early that nothing asked for in the last soonFrames;
    // onDrop hears each one first (so that nothing keeps its address).
    void dropUnused(unsigned idleFrames, unsigned soonFrames, const std::function<void(SDL_Texture*)>& onDrop = {});
    // Lets go at once of the pictures asked to go soon (the large ones) among
    // paths, however lately they were used: nothing that shows holds them any
    // more. True when one went.
    bool dropNow(const std::vector<std::string>& paths, const std::function<void(SDL_Texture*)>& onDrop = {});
    // Files decoded so far (each load after a drop counts again).
    unsigned decodes() const { return decodes_; }
    size_t textureBytes() const;
    // The pixels of a picture loaded for the software renderer; nullptr for any other texture.
    SoftwarePicture* softwarePicture(SDL_Texture* t);
    // What SDL itself draws for t: t, or the whole picture of one held as tiles
    // (made from them if need be; nullptr if it cannot be).
    SDL_Texture* forSdl(SDL_Texture* t) { return tiled_.forSdl(t, frame_); }
    // Whether t stands in for a picture held as tiles (or its whole, made from them).
    bool heldAsTiles(SDL_Texture* t) const { return tiled_.holds(t); }
    // Whole pictures made from tiles for SDL's own draws so far.
    unsigned wholesMadeFromTiles() const { return tiled_.wholesMade(); }
    // Bytes held for each file loaded.
    void forEach(const std::function<void(const std::string& path, size_t bytes)>& fn) const;
    void clear();

private:
    struct Pending;
    // Decodes now; after a "@2x" file that failed, only the plain one. told: a
    // line about this picture was written already.
    TextureInfo& load(std::unordered_map<std::string, TextureInfo>& map, const std::string& path, const SheetOptions* frames,
                      bool trim, bool doubleFailed, bool told = false);
    // The texture of a prefetched picture, waiting for its decode to end first.
    TextureInfo& finish(const std::string& path, Pending& p);
    void finishReady();
    void startWaiting();
    void prefetch(const std::string& path, const SheetOptions* frames, bool next);
    void letGoSoonWhole(TextureInfo& info);
    void destroy(SDL_Texture* t);
    size_t heldBytes(const TextureInfo& info) const;
    // The keep of a sheet that holds only some frames; nullptr for a whole sheet.
    static const FrameKeep* keptOnly(const SheetOptions* frames);

    SDL_Renderer* r_;
    std::filesystem::path root_;
    bool double_ = false;
    bool learnInsides_ = false;
    bool buffered_ = false;  // decodes ahead go through a buffer (the renderer keeps its own copy)
    unsigned frame_ = 0;
    unsigned decodes_ = 0;
    unsigned waited_ = 0;
    LogSink log_;
    const TextureInfo& get(std::unordered_map<std::string, TextureInfo>& map, const std::string& path,
                           const SheetOptions* frames, bool trim);
    std::unordered_map<std::string, TextureInfo> cache_;
    std::unordered_map<std::string, TextureInfo> wholes_;  // trimmed pictures loaded whole as well
    std::unordered_map<SDL_Texture*, SoftwarePicture> software_;
    TiledStore tiled_;
    std::unordered_map<std::string, std::unique_ptr<Pending>> pending_;
    DecodeBudget budget_;
    KeptSheets kept_;
    std::unordered_map<std::string, bool> keptMissTold_;  // sheets drawn whole for a frame outside their set
};

// "a/b.png" -> "a/b@2x.png"
std::string doubleDensityPath(const std::string& path);

} // namespace plat
