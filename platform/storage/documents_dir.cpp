#include <SDL.h>

#include <cstdlib>
#include <string>

#include "platform/storage/storage.h"

namespace plat {

std::filesystem::path chooseDocumentsDir(const std::optional<std::string>& flagValue) {
    if (flagValue && !flagValue->empty()) return *flagValue;
    if (const char* env = std::getenv("KR_DATA_DIR"); env != nullptr && *env != '\0') return env;
    if (char* pref = SDL_GetPrefPath("krewz", "krewzrun")) {
        std::filesystem::path dir(pref);
        SDL_free(pref);
        return dir;
    }
    // No per-user directory (no HOME, read-only home): keep the records beside the game.
    std::string line = "No data directory available (";
    line += SDL_GetError();
    line += "); saving to ./krewzrun-data";
    stderrSink()(line);
    return std::filesystem::path("krewzrun-data");
}

} // namespace plat
