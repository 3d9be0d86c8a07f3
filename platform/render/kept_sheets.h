// Textures that hold only the kept frames of a sheet (see FrameKeep), made on
// a worker thread or, when a frame must show now, on this one. The texture
// cache owns them beside its whole pictures.
#pragma once
#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/display/sheet_options.h"
#include "platform/render/kept_layout.h"
#include "platform/render/software_blit.h"
#include "platform/storage/log_sink.h"

namespace plat {

struct TextureInfo;

class KeptSheets {
public:
    // One set of kept frames of one sheet.
    struct Held;

    // freed: hands the heap's freed pages back (a decode's scratch is large).
    KeptSheets(SDL_Renderer* r, std::filesystem::path resourceRoot, LogSink log, std::function<void()> freed);
    ~KeptSheets();  // waits for the workers
    KeptSheets(const KeptSheets&) = delete;
    KeptSheets& operator=(const KeptSheets&) = delete;

    // The texture and the place of frame in it, from the set named key when it
    // is made and holds the frame, else from another made set of the sheet
    // that holds it; nullptr when none does. Counts what it gives as used.
    struct Found {
        const TextureInfo* info = nullptr;
        const KeptLayout::Shift* at = nullptr;
        bool own = false;  // from the set named key
    };
    Found find(const std::string& path, const std::string& key, int frame, unsigned now);
    // Whether sets made from now on learn their frames' opaque and clear insides.
    void setLearnInsides(bool on) { learnInsides_ = on; }
    // Whether the set named key is made (or could not be), or decoding.
    bool known(const std::string& path, const std::string& key) const;
    bool made(const std::string& path, const std::string& key) const;
    // Starts making the keep's set on a worker (nothing when it is known).
    void start(const std::string& path, const SheetOptions& sheet, const FrameKeep& keep, bool useDouble, unsigned now);
    // Makes it now, or waits for its worker; false when it cannot be made (the
    // whole sheet serves: a damaged file says so itself when that loads).
    bool make(const std::string& path, const SheetOptions& sheet, const FrameKeep& keep, bool useDouble, unsigned now);
    // Counts the set named key as used now.
    void touch(const std::string& path, const std::string& key, unsigned now);
    // Every set of the sheet goes at the next sweep that finds it unused.
    void letGoSoon(const std::string& path);
    // Only drawing holds the sheet's sets from now on (touch() does not), until
    // one is drawn or started again.
    void holdWhileDrawn(const std::string& path);
    // Makes the sets whose workers are done, and lets go of the sets unused for
    // idleFrames, and of those let go early unused for soonFrames; true when
    // it let go of any.
    bool dropUnused(unsigned now, unsigned idleFrames, unsigned soonFrames, const std::function<void(SDL_Texture*)>& onDrop);
    SoftwarePicture* softwarePicture(SDL_Texture* t);
    size_t bytes() const;
    // Of the sets being made.
    size_t bytesComing() const;
    void forEach(const std::function<void(const std::string& name, size_t bytes)>& fn) const;
    void clear();

private:
    Held* held(const std::string& path, const std::string& key) const;
    // Makes the texture of a set whose decode is over.
    void finish(Held& h);
    // The sets of the same sheet that current replaces go soon.
    void supersede(const Held& current);

    SDL_Renderer* r_;
    std::filesystem::path root_;
    LogSink log_;
    std::function<void()> freed_;
    bool software_ = false;
    bool learnInsides_ = false;
    std::unordered_map<std::string, std::vector<std::unique_ptr<Held>>> sheets_;
    std::unordered_map<SDL_Texture*, SoftwarePicture> pictures_;
};

} // namespace plat
