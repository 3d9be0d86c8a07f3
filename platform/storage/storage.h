#pragma once
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/storage/json_file.h"
#include "platform/storage/log_sink.h"

namespace plat {

// The app's storage locations. Invalid stands for anything a caller passes that
// is not one of the four (it is refused wherever a location is asked for).
enum class Dir { Documents, Caches, Temporary, Resource, Invalid };

// True for the four real locations only (also for out-of-range casts).
bool isValidDir(Dir dir);

// The documents directory to use: the flag value when given, else the
// environment variable KR_DATA_DIR, else the per-user data directory of the
// platform (SDL_GetPrefPath("krewz", "krewzrun")).
std::filesystem::path chooseDocumentsDir(const std::optional<std::string>& flagValue);

// Files of the app: documents (saved records), caches and temporary folders kept
// inside it, and the read-only resources. File names are relative to their
// location; names that are absolute or climb out with ".." are refused.
class Storage {
public:
    Storage(std::filesystem::path resourceDir, std::filesystem::path documentsDir, LogSink log = stderrSink());

    std::optional<std::filesystem::path> directory(Dir dir) const;
    // The path of fileName in dir, or nothing for an invalid location or name.
    std::optional<std::filesystem::path> resolve(std::string_view fileName, Dir dir) const;

    bool exists(std::string_view fileName, Dir dir) const;
    std::optional<nlohmann::ordered_json> readJson(std::string_view fileName, Dir dir) const;
    // Atomic, and held to the same limits as readJson: a value over them is not
    // written (said once per file). Refused (Failed) for the read-only resources.
    WriteResult write(const nlohmann::ordered_json& value, std::string_view fileName, Dir dir) const;
    bool writeJson(const nlohmann::ordered_json& value, std::string_view fileName, Dir dir) const {
        return write(value, fileName, dir) == WriteResult::Written;
    }
    // Renames the file to fileName + suffix, so that a damaged record can be looked
    // at after defaults took its place. The last kKeptAside are kept: older ones
    // move on to suffix + ".1", ".2", ... and the oldest goes.
    static constexpr int kKeptAside = 3;
    bool keepAside(std::string_view fileName, Dir dir, std::string_view suffix = ".bad") const;

    void log(std::string_view line) const;
    const LogSink& logSink() const { return log_; }
    void setLimits(const JsonLimits& limits) { limits_ = limits; }

private:
    std::filesystem::path resources_;
    std::filesystem::path documents_;
    LogSink log_;
    JsonLimits limits_;
    mutable std::set<std::string, std::less<>> toldTooLarge_;
};

} // namespace plat
