#include "platform/storage/storage.h"

#include <cstdio>
#include <string>
#include <system_error>
#include <utility>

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

bool Storage::writeJson(const nlohmann::ordered_json& value, std::string_view fileName, Dir dir) const {
    const auto path = resolve(fileName, dir);
    if (!path) return false;
    if (dir == Dir::Resource) {
        log(path->string() + ": cannot open for writing (the resources are read-only)");
        return false;
    }
    return writeJsonFileAtomic(*path, value, log_);
}

bool Storage::keepAside(std::string_view fileName, Dir dir, std::string_view suffix) const {
    const auto path = resolve(fileName, dir);
    if (!path || dir == Dir::Resource) return false;
    fs::path aside = *path;
    aside += std::string(suffix);
    if (std::rename(path->c_str(), aside.c_str()) != 0) return false;
    log("Kept the damaged " + std::string(fileName) + " as " + aside.filename().string());
    return true;
}

void Storage::log(std::string_view line) const {
    if (log_) log_(line);
}

} // namespace plat
