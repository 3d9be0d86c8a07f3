/*
 * Maps a Dir and a relative file name to a path, and reads, writes or sets aside JSON files there.
 * The file operations pass through resolve first, so a refused name never reaches the file system.
 * Resources are readable but refused for writing and renaming. Messages go through one optional
 * sink, and write remembers which paths it has already reported as too large.
 */
#include "platform/storage/storage.h"

#include <cstdio>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace plat {
namespace fs = std::filesystem;

bool isValidDir(Dir dir) {
    switch (dir) {
    case Dir::Documents:
    case Dir::Caches:
    case Dir::Temporary:
    case Dir::Resource: return true;
    case Dir::Invalid: return false;
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return false;
}

Storage::Storage(fs::path resourceDir, fs::path documentsDir, LogSink log)
    : resources_(std::move(resourceDir)), documents_(std::move(documentsDir)), log_(std::move(log)) {}

std::optional<fs::path> Storage::directory(Dir dir) const {
    switch (dir) {
    case Dir::Documents: return documents_;
    case Dir::Caches: return documents_ / "caches";
    case Dir::Temporary: return documents_ / "tmp";
    case Dir::Resource: return resources_;
    case Dir::Invalid: break;
    }
    return std::nullopt;
}

// Accepts a name only if joining it keeps it under the base by its spelling. An absolute name
// would replace the base in the join, and a NUL would cut the path short in C calls. "a/b.json"
// passes; "../b" and also "a/../b" are refused, since any ".." part is enough.
std::optional<fs::path> Storage::resolve(std::string_view fileName, Dir dir) const {
    auto base = directory(dir);
    if (!base) return std::nullopt;
    const fs::path name{std::string(fileName)};
    bool safe = !name.empty() && name.is_relative() && fileName.find('\0') == std::string_view::npos;
    for (const auto& part : name) {
        if (part == "..") safe = false;
    }
    if (!safe) {
        log("Refused file name \"" + std::string(fileName) + "\"");
        return std::nullopt;
    }
    return *base / name;
}

// A refused name or a failed lookup reads as false; the error_code keeps the lookup from throwing.
bool Storage::exists(std::string_view fileName, Dir dir) const {
    const auto path = resolve(fileName, dir);
    std::error_code ec;
    return path && fs::exists(*path, ec);
}

std::optional<nlohmann::ordered_json> Storage::readJson(std::string_view fileName, Dir dir) const {
    const auto path = resolve(fileName, dir);
    if (!path) return std::nullopt;
    return readJsonFile(*path, log_, limits_);
}

WriteResult Storage::write(const nlohmann::ordered_json& value, std::string_view fileName, Dir dir) const {
    const auto path = resolve(fileName, dir);
    if (!path) return WriteResult::Failed;
    if (dir == Dir::Resource) {
        log(path->string() + ": cannot open for writing (the resources are read-only)");
        return WriteResult::Failed;
    }
    // A record that outgrew the limit is refused at every save; one line says so.
    std::vector<std::string> lines;
    // The lines are held back until the result is known, because only then is it clear whether
    // they repeat an earlier report.
    const auto result =
        writeJsonFileAtomic(*path, value, [&](std::string_view line) { lines.emplace_back(line); }, limits_);
    // The insert runs only for TooLarge, thanks to the short circuit, and its second is false when
    // the path was already there. So the first such save logs and later ones stay quiet, while
    // other failures are always logged.
    const bool quiet = result == WriteResult::TooLarge && !toldTooLarge_.insert(path->string()).second;
    if (!quiet)
        for (const auto& line : lines) log(line);
    return result;
}

bool Storage::keepAside(std::string_view fileName, Dir dir, std::string_view suffix) const {
    const auto path = resolve(fileName, dir);
    if (!path || dir == Dir::Resource) return false;
    // Age 0 is the plain suffix and older copies get a number: with the suffix ".bad",
    // "a.json.bad" is the newest and "a.json.bad.1" the one before.
    auto aside = [&](int age) {
        fs::path p = *path;
        p += std::string(suffix) + (age == 0 ? "" : "." + std::to_string(age));
        return p;
    };
    // The newest is always fileName + suffix; each start's damaged file keeps its own name.
    std::error_code ec;
    fs::remove(aside(kKeptAside - 1), ec);
    // Goes from the oldest down, so each name is vacated before the next copy moves into it. Were
    // kKeptAside 3, age 2 is removed, then 1 becomes 2 and 0 becomes 1. Gaps in the series make a
    // rename fail, which is ignored.
    for (int age = kKeptAside - 2; age >= 0; --age) std::rename(aside(age).c_str(), aside(age + 1).c_str());
    if (std::rename(path->c_str(), aside(0).c_str()) != 0) return false;
    log("Kept the damaged " + std::string(fileName) + " as " + aside(0).filename().string());
    return true;
}

void Storage::log(std::string_view line) const {
    if (log_) log_(line);
}

} // namespace plat
