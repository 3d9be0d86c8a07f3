#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/storage/log_sink.h"

namespace plat {

// Bounds on what a JSON file may hold before we even try to decode it. A hostile
// or damaged file must not exhaust memory, the stack, or the time of a frame
// (objects with ordered keys are decoded in quadratic time in their size).
struct JsonLimits {
    std::uintmax_t maxBytes = 16u * 1024u * 1024u;
    std::size_t maxDepth = 512;
    std::size_t maxMembers = 10000;
};

// Whole, decoded contents of the file at path, or nothing when it is missing,
// unreadable, empty, too large, too deep or does not decode. Every refusal but a
// missing file writes one line to log. Never throws.
std::optional<nlohmann::ordered_json> readJsonFile(const std::filesystem::path& path, const LogSink& log,
                                                   const JsonLimits& limits = {});

enum class WriteResult { Written, TooLarge, Failed };

// Writes value as compact JSON so that the file at path always holds either its
// old or its new contents: temporary file in the same directory, fsync, rename,
// fsync of the directory. A value that readJsonFile would refuse under the same
// limits is not written (TooLarge), so a save can never cost the next start its
// record. Anything but Written leaves the old file untouched and writes one line
// to log. Never throws.
WriteResult writeJsonFileAtomic(const std::filesystem::path& path, const nlohmann::ordered_json& value,
                                const LogSink& log, const JsonLimits& limits = {});

} // namespace plat
