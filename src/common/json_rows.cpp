/*
 * Decodes a JSON list in one go and, when that fails, scans the text for the records that are
 * still complete, tracking brackets and strings to find where each one ends.
 */
#include "src/common/json_rows.h"

namespace rec {

namespace {

std::vector<nlohmann::ordered_json> wholeRows(std::string_view text) {
    std::vector<nlohmann::ordered_json> rows;
    size_t i = text.find('[');
    if (i == std::string_view::npos) return rows;
    int depth = 0;
    bool inString = false, escaped = false;
    size_t start = 0;
    for (++i; i < text.size(); ++i) {
        const char c = text[i];
        // Brackets inside strings must not count towards the depth, and an escaped quote must not
        // end the string.
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '{' || c == '[') {
            // A record runs from the bracket that leaves depth 0 to the one that returns to it. In
            // [{"a":1},{"b": the second never returns, so only the first is kept. Bare numbers or
            // strings between records are skipped.
            if (depth++ == 0) start = i;
        } else if (c == '}' || c == ']') {
            if (depth == 0) break;  // the list's own end
            if (--depth == 0) {
                auto row = nlohmann::ordered_json::parse(text.substr(start, i + 1 - start), nullptr, false);
                if (row.is_discarded()) break;
                rows.push_back(std::move(row));
            }
        }
    }
    return rows;
}

} // namespace

std::vector<nlohmann::ordered_json> tableRows(std::string_view text, bool& whole) {
    auto all = nlohmann::ordered_json::parse(text, nullptr, false);
    whole = all.is_array();
    // Text that decodes to something other than a list also goes to the scan, which starts at its
    // first '['.
    if (whole) return {all.begin(), all.end()};
    return wholeRows(text);
}

} // namespace rec
