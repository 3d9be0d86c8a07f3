#include "platform/storage/json_file.h"

#include "platform/storage/atomic_file.h"
#include "platform/storage/regular_file.h"

#include <string>
#include <vector>

namespace plat {
namespace fs = std::filesystem;

namespace {

void say(const LogSink& log, const std::string& line) {
    if (log) log(line);
}

// Checks nesting depth and object sizes without decoding, so a hostile file is
// refused before the decoder spends the stack or minutes on it.
bool shapeWithinLimits(std::string_view text, const JsonLimits& limits, std::string& why) {
    struct Level {
        bool object;
        std::size_t members;
    };
    std::vector<Level> levels;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
        case '"': inString = true; break;
        case '{':
        case '[':
            if (levels.size() >= limits.maxDepth) {
                why = "nested deeper than " + std::to_string(limits.maxDepth) + " levels";
                return false;
            }
            levels.push_back({c == '{', 1});
            break;
        case '}':
        case ']':
            if (!levels.empty()) levels.pop_back();
            break;
        case ',':
            if (!levels.empty() && levels.back().object && ++levels.back().members > limits.maxMembers) {
                why = "an object with more than " + std::to_string(limits.maxMembers) + " fields";
                return false;
            }
            break;
        default: break;
        }
    }
    return true;
}

} // namespace

std::optional<nlohmann::ordered_json> readJsonFile(const fs::path& path, const LogSink& log,
                                                   const JsonLimits& limits) {
    try {
        std::string why;
        const auto read = readRegularFileQuietly(path, limits.maxBytes, why);
        if (!read) {
            if (why != "missing") say(log, path.string() + ": refused, " + why);
            return std::nullopt;
        }
        const std::string& text = *read;
        if (text.empty()) {
            say(log, path.string() + ": empty file");
            return std::nullopt;
        }
        std::string shape;
        if (!shapeWithinLimits(text, limits, shape)) {
            say(log, path.string() + ": refused, " + shape);
            return std::nullopt;
        }
        auto value = nlohmann::ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
        if (value.is_discarded()) {
            say(log, path.string() + ": does not decode as JSON");
            return std::nullopt;
        }
        return value;
    } catch (const std::exception& e) {
        say(log, path.string() + ": cannot read (" + e.what() + ")");
    } catch (...) {
        say(log, path.string() + ": cannot read");
    }
    return std::nullopt;
}

WriteResult writeJsonFileAtomic(const fs::path& path, const nlohmann::ordered_json& value, const LogSink& log,
                                const JsonLimits& limits) {
    try {
        // Invalid UTF-8 in a text becomes U+FFFD rather than failing the whole save.
        const std::string text = value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        std::string why;
        if (text.size() > limits.maxBytes)
            why = std::to_string(text.size()) + " bytes is over the limit of " + std::to_string(limits.maxBytes);
        else if (!shapeWithinLimits(text, limits, why)) why = "it holds " + why;
        if (!why.empty()) {
            say(log, path.string() + ": not saved, " + why + "; the previous file is kept");
            return WriteResult::TooLarge;
        }
        return writeFileAtomic(path, text, log) ? WriteResult::Written : WriteResult::Failed;
    } catch (const std::exception& e) {
        say(log, path.string() + ": cannot write (" + e.what() + ")");
    } catch (...) {
        say(log, path.string() + ": cannot write");
    }
    return WriteResult::Failed;
}

} // namespace plat
