/*
 * Turns the achievements table's text into a list of usable rows. The text is first split into
 * rows, as many as can be recovered, then each row is checked, and the good ones are moved to the
 * result in file order. Damage costs rows and log lines but never stops the parse.
 */
#include <algorithm>
#include <cctype>
#include <string_view>

#include "src/common/json_rows.h"
#include "src/common/record.h"
#include "src/common/text_utils.h"
#include "src/menus/achievements/achievements.h"

using Json = nlohmann::ordered_json;

namespace {

template <size_t N>
bool oneOf(const std::string& v, const char* const (&names)[N]) {
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return v == n; });
}

// Why a row cannot be used, or empty when it can.
std::string fault(const Json& row) {
    // The order matters: the text fields are proved to be strings before type and medal are read
    // as such.
    if (!row.is_object()) return "is not a record";
    for (const char* key : {"id", "name", "type", "medal", "rewardLine"})
        if (!row.contains(key) || !row[key].is_string()) return std::string("has no text \"") + key + "\"";
    if (!oneOf(util::lower(row["type"].get<std::string>()), Achievements::kKinds)) return "has an unknown type";
    if (!oneOf(util::lower(row["medal"].get<std::string>()), Achievements::kMedals)) return "has an unknown medal";
    // A limit of 0 passes and a negative one is refused.
    const auto* limit = rec::find(row, "limit");
    if (!limit || !rec::isFiniteNumber(*limit) || !rec::withinWholeRange(*limit) || rec::asInt(limit, -1) < 0)
        return "has no whole limit";
    return {};
}

} // namespace

Json parseAchievementTable(const std::string& text, const std::function<void(const std::string&)>& log) {
    bool whole = false;
    auto rows = rec::tableRows(text, whole);
    // Tells valid JSON of the wrong shape from text that does not parse; either way the recovered
    // rows go on to the checks.
    if (!whole)
        log(std::string(Json::accept(text) ? "is not a list" : "does not decode") + "; keeping " +
            std::to_string(rows.size()) + " whole rows");
    Json kept = Json::array();
    for (size_t i = 0; i < rows.size(); ++i) {
        // Row numbers in the log count from 1 over the recovered rows, dropped ones included, so
        // index 0 is reported as row 1.
        const auto why = fault(rows[i]);
        if (!why.empty()) {
            log("row " + std::to_string(i + 1) + " " + why + "; dropped");
            continue;
        }
        // Comes after the fault check, which proved name is a string; a nameless row with another
        // fault is therefore still logged.
        if (rows[i]["name"].get<std::string>().empty()) continue;
        kept.push_back(std::move(rows[i]));
    }
    return kept;
}
