#pragma once
// Level segment data, one JSON file per segment, resources/game/info/seqs/seqNN.json:
//
//   { "cash":   [ {"x": 400, "y": 500}, ... ],
//     "grinds": [ {"x": 993, "y": 506, "name": "rail05", "angle": -45, "lock": true, "hidden": true}, ... ],
//     "other":  [ {"x": 1220, "y": 546, "kind": "truck"}, ... ] }
//
// x runs from the segment's origin (0..2262), y from the top of the 768-unit
// content area. "angle" (0, 22, -22, 45, -45), "lock" and "hidden" are optional;
// "other" may be missing. Kinds: "shoe", "pimp", "truck"; "drone", "magnet",
// "speed" and "roll" place nothing. An entry that does not read cleanly is
// dropped with one console line; the rest of the file still counts.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct CashPoint {
    float x = 0, y = 0;
};

struct GrindEntry {
    float x = 0, y = 0;
    std::string name;  // pool id, "rail01".."rail05"
    float angle = 0;
    bool lock = false;
    bool hidden = false;
};

struct OtherEntry {
    float x = 0, y = 0;
    std::string kind;
};

struct SegmentData {
    std::vector<CashPoint> cash;
    std::vector<GrindEntry> grinds;
    std::vector<OtherEntry> other;
};

// "seq07" for 7.
std::string segmentModuleName(int number);

// Reads one segment from its JSON text; nothing when the text is no object.
// log receives one line per dropped entry (and one for a file that is no segment).
std::optional<SegmentData> parseSegment(std::string_view text, std::string_view origin,
                                        const std::function<void(const std::string&)>& log);

// Reads <resourceRoot>/game/info/seqs/seqNN.json; nothing (one line) when missing or damaged.
std::optional<SegmentData> loadSegment(const std::filesystem::path& resourceRoot, int number,
                                       const std::function<void(const std::string&)>& log);

} // namespace engine
