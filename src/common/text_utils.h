#pragma once
// Small text and list helpers shared by every screen.
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace util {

// A whole amount with commas between groups of three digits ("2,592,000").
// Nothing counts as 0; amounts of more than 12 digits show without commas.
std::string formatEndScoring(std::optional<int64_t> value);
// Fractions are dropped; NaN and infinities show as 0.
std::string formatEndScoring(double value);
template <std::integral T>
    requires(!std::same_as<T, bool>)
std::string formatEndScoring(T value) {
    if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(int64_t)) {
        if (value > static_cast<T>(std::numeric_limits<int64_t>::max()))
            return formatEndScoring(std::optional<int64_t>(std::numeric_limits<int64_t>::max()));
    }
    return formatEndScoring(std::optional<int64_t>(static_cast<int64_t>(value)));
}

// ASCII case changes (names and ids are ASCII; other bytes pass unchanged).
std::string lower(std::string_view text);
std::string upper(std::string_view text);

// The pieces between separators. A leading separator yields no empty first
// piece and a trailing one no empty last piece; empty pieces inside are kept.
std::vector<std::string> split(std::string_view text, std::string_view separator);

// True when any entry (array element or object value) equals value.
bool inTable(const nlohmann::ordered_json& table, const nlohmann::ordered_json& value);
template <std::ranges::input_range Range, class T>
    requires(!std::same_as<std::remove_cvref_t<Range>, nlohmann::ordered_json>)
bool inTable(const Range& table, const T& value) {
    for (const auto& entry : table) {
        if (entry == value) return true;
    }
    return false;
}

// Form encoding for web-service queries: line feeds become CR LF, every byte but
// ASCII letters, digits and spaces becomes %XX, then spaces become '+'.
std::optional<std::string> urlEncode(const std::optional<std::string>& text);

// Reseeds the game's generator with the time in whole seconds, then shuffles in
// place (for i from n down to 2, swap entry i with a uniform j in 1..i), so two
// lists of one length shuffled within the same second come out alike. JSON
// values that are not arrays are left alone (the generator is still reseeded).
template <class List>
List& shuffle(List& list, std::mt19937& rng, int64_t epochSeconds) {
    rng.seed(static_cast<std::mt19937::result_type>(epochSeconds));
    if constexpr (std::is_same_v<List, nlohmann::ordered_json> || std::is_same_v<List, nlohmann::json>) {
        if (!list.is_array()) return list;
    }
    using std::swap;
    for (std::size_t i = list.size(); i >= 2; --i) {
        std::uniform_int_distribution<std::size_t> pick(1, i);
        const std::size_t j = pick(rng);
        swap(list[i - 1], list[j - 1]);
    }
    return list;
}

} // namespace util
