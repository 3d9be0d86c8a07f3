#include <algorithm>
#include <cctype>
#include <string_view>

#include "src/common/record.h"
#include "src/common/text_utils.h"
#include "src/menus/achievements/achievements.h"

using Json = nlohmann::ordered_json;

namespace {

template <size_t N>
bool oneOf(const std::string& v, const char* const (&names)[N]) {
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return v == n; });
}

// The objects that stand whole at the top level of a list, up to where the text
// breaks off or stops making sense.
std::vector<Json> wholeRows(std::string_view text) {
    std::vector<Json> rows;
    size_t i = text.find('[');
    if (i == std::string_view::npos) return rows;
    int depth = 0;
    bool inString = false, escaped = false;
    size_t start = 0;
    for (++i; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '{' || c == '[') {
            if (depth++ == 0) start = i;
        } else if (c == '}' || c == ']') {
            if (depth == 0) break;  // the list's own end
            if (--depth == 0) {
                auto row = Json::parse(text.substr(start, i + 1 - start), nullptr, false);
                if (row.is_discarded()) break;
                rows.push_back(std::move(row));
            }
        }
    }
    return rows;
}

// Why a row cannot be used, or empty when it can.
std::string fault(const Json& row) {
    if (!row.is_object()) return "is not a record";
    for (const char* key : {"id", "name", "type", "medal", "rewardLine"})
        if (!row.contains(key) || !row[key].is_string()) return std::string("has no text \"") + key + "\"";
    if (!oneOf(util::lower(row["type"].get<std::string>()), Achievements::kKinds)) return "has an unknown type";
    if (!oneOf(util::lower(row["medal"].get<std::string>()), Achievements::kMedals)) return "has an unknown medal";
    const auto* limit = rec::find(row, "limit");
    if (!limit || !rec::isFiniteNumber(*limit) || !rec::withinWholeRange(*limit) || rec::asInt(limit, -1) < 0)
        return "has no whole limit";
    return {};
}

} // namespace

Json parseAchievementTable(const std::string& text, const std::function<void(const std::string&)>& log) {
    std::vector<Json> rows;
    auto whole = Json::parse(text, nullptr, false);
    if (whole.is_array()) {
        rows.assign(whole.begin(), whole.end());
    } else {
        rows = wholeRows(text);
        log(std::string(whole.is_discarded() ? "does not decode" : "is not a list") + "; keeping " +
            std::to_string(rows.size()) + " whole rows");
    }
    Json kept = Json::array();
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto why = fault(rows[i]);
        if (!why.empty()) {
            log("row " + std::to_string(i + 1) + " " + why + "; dropped");
            continue;
        }
        if (rows[i]["name"].get<std::string>().empty()) continue;
        kept.push_back(std::move(rows[i]));
    }
    return kept;
}
