/*
 * Turns the JSON text of a level segment into SegmentData, checking each value before it is
 * stored. loadSegment reads the file under a size limit and hands the text to parseSegment, which
 * goes through the three lists in turn with the small helpers above it. Damage is contained at the
 * smallest level: a bad entry is dropped, a bad list leaves that list empty, and just an
 * unreadable file or a text that is no JSON object yields no segment. Each of these cases goes to
 * log, which must hold a callable, as an empty std::function throws when called.
 */
#include "src/game/engine/segment_data.h"

#include "platform/storage/regular_file.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

using Json = nlohmann::json;

// Far wider than any layout needs; keeps hostile numbers out of the world.
constexpr double kMaxX = 10000, kMaxY = 3000;
constexpr size_t kMaxFileBytes = 1u << 20;
// Applies to each list separately; entries past this count are skipped without a log line.
constexpr size_t kMaxEntries = 4096;

// A required number: absent or of another type fails, and out is written on success alone. The
// limit itself is allowed, so x = 10000 passes and 10000.5 does not.
bool readCoord(const Json& e, const char* key, double limit, float& out) {
    auto it = e.find(key);
    if (it == e.end() || !it->is_number()) return false;
    const double v = it->get<double>();
    if (!std::isfinite(v) || std::abs(v) > limit) return false;
    out = static_cast<float>(v);
    return true;
}

// Optional flag: absent is false, anything but a boolean is damage.
bool readFlag(const Json& e, const char* key, bool& out) {
    auto it = e.find(key);
    if (it == e.end() || it->is_null()) {
        out = false;
        return true;
    }
    if (!it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}

// The accepted names serve as pool ids when the rail is placed, so a new rail type has to be added
// here too.
bool isRailName(const std::string& n) {
    return n == "rail01" || n == "rail02" || n == "rail03" || n == "rail04" || n == "rail05";
}

// Exact comparison works because these whole numbers have exact double values: 22 and 22.0 both
// pass, 22.5 fails.
bool isSlope(double a) { return a == 0 || a == 22 || a == -22 || a == 45 || a == -45; }

// The list under key: absent counts as empty, anything but an array is damage.
const Json* list(const Json& doc, const char* key, bool& damaged) {
    auto it = doc.find(key);
    if (it == doc.end() || it->is_null()) return nullptr;
    if (!it->is_array()) {
        damaged = true;
        return nullptr;
    }
    // Points into doc, so the result is usable just as long as the parsed document lives.
    return &*it;
}

} // namespace

std::string segmentModuleName(int number) {
    // Sixteen bytes hold the longest case: three letters, eleven characters for the lowest 32-bit
    // int, and the terminator. Two digits are a minimum, so 123 gives "seq123".
    char buf[16];
    std::snprintf(buf, sizeof buf, "seq%02d", number);
    return buf;
}

std::optional<SegmentData> parseSegment(std::string_view text, std::string_view origin,
                                        const std::function<void(const std::string&)>& log) {
    const std::string where(origin);
    // The last argument turns exceptions off; a syntax error comes back as a discarded value,
    // which the next test catches.
    Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        log(where + ": not a segment (no JSON object); nothing of it is placed");
        return std::nullopt;
    }
    SegmentData out;
    auto drop = [&](const char* what, size_t i) {
        // Entries are counted from 1 in the log, so index 0 is reported as entry 1.
        log(where + ": " + what + " entry " + std::to_string(i + 1) + " is damaged and is not placed");
    };

    bool damaged = false;
    if (const Json* cash = list(doc, "cash", damaged)) {
        for (size_t i = 0; i < cash->size() && i < kMaxEntries; ++i) {
            const Json& e = (*cash)[i];
            CashPoint p;
            if (!e.is_object() || !readCoord(e, "x", kMaxX, p.x) || !readCoord(e, "y", kMaxY, p.y)) {
                drop("cash", i);
                continue;
            }
            out.cash.push_back(p);
        }
    }
    if (damaged) log(where + ": \"cash\" is not a list; no bills are placed");

    // Cleared before each list so that damage in one is not reported against the next.
    damaged = false;
    if (const Json* grinds = list(doc, "grinds", damaged)) {
        for (size_t i = 0; i < grinds->size() && i < kMaxEntries; ++i) {
            const Json& e = (*grinds)[i];
            GrindEntry g;
            bool ok = e.is_object() && readCoord(e, "x", kMaxX, g.x) && readCoord(e, "y", kMaxY, g.y);
            if (ok) {
                auto n = e.find("name");
                // The type test has to come before get, which throws on a value that is not a
                // string.
                ok = n != e.end() && n->is_string() && isRailName(n->get<std::string>());
                if (ok) g.name = n->get<std::string>();
            }
            if (ok) {
                auto a = e.find("angle");
                // A missing or null angle leaves the default 0, a flat rail. Any other value must
                // be one of the permitted slopes, or the whole entry is dropped.
                if (a != e.end() && !a->is_null()) {
                    ok = a->is_number() && isSlope(a->get<double>());
                    if (ok) g.angle = static_cast<float>(a->get<double>());
                }
            }
            ok = ok && readFlag(e, "lock", g.lock) && readFlag(e, "hidden", g.hidden);
            if (!ok) {
                drop("grinds", i);
                continue;
            }
            out.grinds.push_back(std::move(g));
        }
    }
    if (damaged) log(where + ": \"grinds\" is not a list; no rails are placed");

    damaged = false;
    if (const Json* other = list(doc, "other", damaged)) {
        for (size_t i = 0; i < other->size() && i < kMaxEntries; ++i) {
            const Json& e = (*other)[i];
            OtherEntry o;
            bool ok = e.is_object() && readCoord(e, "x", kMaxX, o.x) && readCoord(e, "y", kMaxY, o.y);
            if (ok) {
                auto k = e.find("kind");
                // Only the length is checked, up to 32 bytes. An unknown kind is kept here and
                // places nothing later on.
                ok = k != e.end() && k->is_string() && k->get_ref<const std::string&>().size() <= 32;
                if (ok) o.kind = k->get<std::string>();
            }
            if (!ok) {
                drop("other", i);
                continue;
            }
            out.other.push_back(std::move(o));
        }
    }
    if (damaged) log(where + ": \"other\" is not a list; none of its objects are placed");
    return out;
}

std::optional<SegmentData> loadSegment(const std::filesystem::path& resourceRoot, int number,
                                       const std::function<void(const std::string&)>& log) {
    // The relative path also serves as the origin in log lines, which keeps the resource root out
    // of them.
    const std::string rel = "game/info/seqs/" + segmentModuleName(number) + ".json";
    std::error_code ec;
    const auto file = resourceRoot / rel;
    std::string why;
    const auto text = plat::readRegularFileQuietly(file, kMaxFileBytes, why);
    if (!text) {
        log("segment " + rel + " cannot be read (" + why + "); that segment places nothing");
        return std::nullopt;
    }
    return parseSegment(*text, rel, log);
}

} // namespace engine
