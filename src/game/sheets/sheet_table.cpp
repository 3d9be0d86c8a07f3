/*
 * Reads the JSON description of a packed image into frame rectangles and a name lookup, and
 * accepts it whole or not at all. Loading checks the module name, reads the file up to a size
 * limit and passes the text to the parser, which checks the sheet size first, then each frame
 * against it, then each name against the frame count. The helpers return false and leave a reason
 * in a shared Failure; only the entry points print it, so one bad table gives one line.
 */
#include "src/game/sheets/sheet_table.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/storage/regular_file.h"

namespace game {
namespace {

using nlohmann::json;

// Larger than any sheet we ship; keeps hostile numbers from overflowing sums later.
constexpr long long kMaxSide = 16384;
// 4 MiB, since 4 is shifted left by 20 bits; handed to the file reader as its size limit.
constexpr std::uintmax_t kMaxFileBytes = 4u << 20;
constexpr std::size_t kMaxFrames = 4096;

// Carries the reason for the first failed check up to the caller that prints it.
struct Failure {
    std::string why;
};

// Reads one required whole number from lo to hi. `out` is written only on success, and both bounds
// must fit an int for the final cast to keep the value. A number written as 3.0 is refused,
// because the JSON library stores it as floating point.
bool readInt(const json& obj, const char* key, long long lo, long long hi, int& out, Failure& err) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        err.why = std::string("missing \"") + key + "\"";
        return false;
    }
    if (!it->is_number_integer()) {
        err.why = std::string("\"") + key + "\" is not a whole number";
        return false;
    }
    long long v = 0;
    if (it->is_number_unsigned()) {
        auto u = it->get<unsigned long long>();
        // Values above the signed maximum would turn negative in the cast below, so they are
        // refused before it.
        if (u > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) {
            err.why = std::string("\"") + key + "\" is out of range";
            return false;
        }
        v = static_cast<long long>(u);
    } else {
        v = it->get<long long>();
    }
    if (v < lo || v > hi) {
        err.why = std::string("\"") + key + "\" is out of range";
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

// Fills one frame and checks its two rectangles. `f` may be partly written when this returns
// false, so the caller must drop it.
bool readFrame(const json& rec, int sheetW, int sheetH, plat::SheetFrame& f, Failure& err) {
    if (!rec.is_object()) {
        err.why = "a frame record is not an object";
        return false;
    }
    if (!readInt(rec, "x", 0, kMaxSide, f.x, err) || !readInt(rec, "y", 0, kMaxSide, f.y, err) ||
        !readInt(rec, "width", 1, kMaxSide, f.width, err) || !readInt(rec, "height", 1, kMaxSide, f.height, err) ||
        !readInt(rec, "sourceX", 0, kMaxSide, f.sourceX, err) || !readInt(rec, "sourceY", 0, kMaxSide, f.sourceY, err) ||
        !readInt(rec, "sourceWidth", 1, kMaxSide, f.sourceWidth, err) ||
        !readInt(rec, "sourceHeight", 1, kMaxSide, f.sourceHeight, err)) {
        return false;
    }
    // Both terms are at most 16384, so the sum cannot overflow an int. Touching the edge is
    // allowed: on a sheet 1024 wide, x 1000 with width 24 passes and width 25 fails.
    if (f.x + f.width > sheetW || f.y + f.height > sheetH) {
        err.why = "a frame lies outside the content size";
        return false;
    }
    // The packed picture may be smaller than its source; its offset plus its packed size must
    // still fit inside the source size.
    if (f.sourceX + f.width > f.sourceWidth || f.sourceY + f.height > f.sourceHeight) {
        err.why = "a frame's trim lies outside its source size";
        return false;
    }
    return true;
}

// The order matters: frames are checked against the sheet size read before them, and names against
// the finished frame list. A failure can leave `opts` and `index` half filled.
bool readTable(const json& doc, plat::SheetOptions& opts, std::unordered_map<std::string, int>& index,
               Failure& err) {
    if (!doc.is_object()) {
        err.why = "not a JSON object";
        return false;
    }
    auto o = doc.find("options");
    if (o == doc.end() || !o->is_object()) {
        err.why = "missing \"options\"";
        return false;
    }
    if (!readInt(*o, "sheetContentWidth", 1, kMaxSide, opts.sheetContentWidth, err) ||
        !readInt(*o, "sheetContentHeight", 1, kMaxSide, opts.sheetContentHeight, err)) {
        return false;
    }
    auto fr = o->find("frames");
    if (fr == o->end() || !fr->is_array() || fr->empty()) {
        err.why = "missing or empty \"frames\"";
        return false;
    }
    // Checked before the reserve, so the file cannot dictate the size of that allocation.
    if (fr->size() > kMaxFrames) {
        err.why = "too many frames";
        return false;
    }
    opts.frames.reserve(fr->size());
    for (const auto& rec : *fr) {
        plat::SheetFrame f;
        if (!readFrame(rec, opts.sheetContentWidth, opts.sheetContentHeight, f, err)) {
            return false;
        }
        opts.frames.push_back(f);
    }
    auto names = doc.find("frameIndexesByName");
    if (names == doc.end() || !names->is_object()) {
        err.why = "missing \"frameIndexesByName\"";
        return false;
    }
    const auto count = static_cast<long long>(opts.frames.size());
    for (const auto& [name, value] : names->items()) {
        if (!value.is_number_integer()) {
            err.why = "frame number of \"" + name + "\" is not a whole number";
            return false;
        }
        long long v = 0;
        if (value.is_number_unsigned()) {
            const auto u = value.get<unsigned long long>();
            // Any too large unsigned number becomes count + 1, which the range check below
            // refuses. With 12 frames, 4000000000 becomes 13 instead of being narrowed to some
            // other value.
            v = u > static_cast<unsigned long long>(count) ? count + 1 : static_cast<long long>(u);
        } else {
            v = value.get<long long>();
        }
        if (v < 1 || v > count) {
            err.why = "frame number of \"" + name + "\" is not a frame of the sheet";
            return false;
        }
        // Numbers stay 1-based as in the file. Several names may point to the same frame.
        index.emplace(name, static_cast<int>(v));
    }
    return true;
}

// A module name is a relative path inside the resources; anything that could climb out
// of them is refused.
bool safeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos) {
        return false;
    }
    // Compares whole path components, so "a/../b" is refused while "a..b" passes.
    for (const auto& part : std::filesystem::path(std::string(name))) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

} // namespace

SheetTable SheetTable::parse(std::string_view jsonText, std::string_view origin) {
    // The last argument turns parse exceptions off; damaged text comes back as a discarded value
    // instead.
    json doc = json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
    if (doc.is_discarded()) {
        std::fprintf(stderr, "sheet table %.*s: not valid JSON\n", static_cast<int>(origin.size()), origin.data());
        return {};
    }
    SheetTable t;
    Failure err;
    if (!readTable(doc, t.options_, t.indexByName_, err)) {
        std::fprintf(stderr, "sheet table %.*s: %s\n", static_cast<int>(origin.size()), origin.data(),
                     err.why.c_str());
        // A new empty table is returned rather than `t`, which may already hold frames from before
        // the failed check.
        return {};
    }
    return t;
}

SheetTable SheetTable::load(const std::filesystem::path& resourceRoot, std::string_view name) {
    if (!safeName(name)) {
        std::fprintf(stderr, "sheet table %.*s: not a resource name\n", static_cast<int>(name.size()), name.data());
        return {};
    }
    const auto file = resourceRoot / (std::string(name) + ".json");
    std::string why;
    const auto text = plat::readRegularFileQuietly(file, kMaxFileBytes, why);
    if (!text) {
        std::fprintf(stderr, "sheet table %.*s: cannot be read (%s)\n", static_cast<int>(name.size()), name.data(),
                     why.c_str());
        return {};
    }
    // The module name serves as the origin, so a parse failure is reported under the name that was
    // asked for.
    return parse(*text, name);
}

std::optional<int> SheetTable::getFrameIndexByName(const std::string& fileName) const {
    auto it = indexByName_.find(fileName);
    if (it == indexByName_.end()) {
        return std::nullopt;
    }
    return it->second;
}

} // namespace game
