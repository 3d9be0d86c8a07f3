/*
 * Formats amounts, splits lists, searches JSON tables, encodes query text and changes ASCII case.
 * The functions keep no state and return new values. The number overloads all end in the optional
 * int64 one, which alone places the commas.
 */
#include "src/common/text_utils.h"

#include <cmath>

namespace util {

std::string formatEndScoring(std::optional<int64_t> value) {
    const int64_t v = value.value_or(0);
    // The magnitude as unsigned, so that the lowest int64 has no overflow.
    const uint64_t magnitude = v < 0 ? uint64_t{0} - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    const std::string digits = std::to_string(magnitude);
    std::string text;
    if (digits.size() >= 4 && digits.size() <= 12) {
        // A comma goes in where the count of digits left is a multiple of three: 2592000 gets one
        // before index 1 (6 left) and index 4 (3 left).
        for (std::size_t i = 0; i < digits.size(); ++i) {
            if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
            text += digits[i];
        }
    } else {
        text = digits;
    }
    return v < 0 ? "-" + text : text;
}

std::string formatEndScoring(double value) {
    // NaN fails both comparisons below, so it must be caught before the cast.
    if (!std::isfinite(value)) return formatEndScoring(std::optional<int64_t>(0));
    // 2^63 is one past the largest int64, and casting a double outside the range is undefined.
    if (value >= 0x1p63) return formatEndScoring(std::optional<int64_t>(std::numeric_limits<int64_t>::max()));
    if (value <= -0x1p63) return formatEndScoring(std::optional<int64_t>(std::numeric_limits<int64_t>::min()));
    return formatEndScoring(std::optional<int64_t>(static_cast<int64_t>(std::trunc(value))));
}

std::vector<std::string> split(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    // The loop below would find an empty separator at the same place forever.
    if (separator.empty()) {
        if (!text.empty()) pieces.emplace_back(text);
        return pieces;
    }
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator, start)) {
        // Position 0 marks a leading separator: ,a,,b, gives a, an empty piece and b.
        const bool leadingEmpty = at == 0;
        if (!leadingEmpty) pieces.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    if (start < text.size()) pieces.emplace_back(text.substr(start));
    return pieces;
}

bool inTable(const nlohmann::ordered_json& table, const nlohmann::ordered_json& value) {
    // Iterating a JSON scalar yields the scalar itself, so without this check 5 would count as
    // containing 5.
    if (!table.is_array() && !table.is_object()) return false;
    for (const auto& entry : table) {
        if (entry == value) return true;
    }
    return false;
}

std::optional<std::string> urlEncode(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text->size() * 3);
    for (const char ch : *text) {
        // As a signed char, a byte from 0x80 up would be negative and index outside kHex.
        const auto byte = static_cast<unsigned char>(ch);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9');
        if (plain) {
            out += ch;
        } else if (byte == ' ') {
            out += '+';
        } else if (byte == '\n') {
            out += "%0D%0A";
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

std::string lower(std::string_view text) {
    std::string s(text);
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string upper(std::string_view text) {
    std::string s(text);
    for (auto& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

} // namespace util
