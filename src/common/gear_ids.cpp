/*
 * Checks the ids of equipped gear and builds picture paths from them. The word fieldOf gives for a
 * kind is both the record's field and the prefix of its ids. hasIdForm tests the spelling,
 * isKnownId adds a look in the catalogue, and checkEquipped applies that to a saved record and
 * writes defaults over what fails. picturePath asks for the right form only, not for a catalogue
 * entry.
 */
#include "src/common/gear_ids.h"

#include <cstdio>

namespace gear {

std::string_view fieldOf(Kind kind) {
    switch (kind) {
    case Kind::Skater: return "skater";
    case Kind::Board: return "board";
    case Kind::Shirt: return "shirt";
    case Kind::Pants: return "pants";
    }
    return "";
}

std::string_view defaultOf(Kind kind) {
    switch (kind) {
    case Kind::Skater: return "skater01";
    case Kind::Board: return "board06";
    case Kind::Shirt: return "shirt02";
    case Kind::Pants: return "pants07";
    }
    return "";
}

std::optional<Kind> kindOf(std::string_view field) {
    for (const Kind kind : kKinds)
        if (fieldOf(kind) == field) return kind;
    return std::nullopt;
}

bool hasIdForm(std::string_view id, Kind kind) {
    const std::string_view name = fieldOf(kind);
    // The length test comes first, so both digit reads below stay inside the id. "board06" has 5 +
    // 2 characters and passes, "board6" fails on length, and "board00" fails on the last test.
    if (id.size() != name.size() + 2 || !id.starts_with(name)) return false;
    const char tens = id[name.size()], ones = id[name.size() + 1];
    return tens >= '0' && tens <= '9' && ones >= '0' && ones <= '9' && !(tens == '0' && ones == '0');
}

bool isKnownId(std::string_view id, Kind kind, const nlohmann::ordered_json& catalogue) {
    if (!hasIdForm(id, kind)) return false;
    // Without a catalogue the form alone decides; otherwise checkEquipped would replace all the
    // gear whenever the list is empty.
    if (!catalogue.is_array() || catalogue.empty()) return true;
    for (const auto& r : catalogue) {
        if (!r.is_object()) continue;
        const auto found = r.find("id");
        // The type is tested before get_ref, which throws on a value that is not a string. Entries
        // without a usable id are passed over.
        if (found != r.end() && found->is_string() && found->get_ref<const std::string&>() == id) return true;
    }
    return false;
}

namespace {

// An id as a console line can show it: short, with control bytes spelled out.
std::string shown(const nlohmann::ordered_json& value) {
    if (!value.is_string()) return value.is_null() ? "nothing" : std::string("a ") + value.type_name();
    std::string out = "\"";
    const auto& id = value.get_ref<const std::string&>();
    for (std::size_t i = 0; i < id.size() && i < 40; ++i) {
        const auto c = static_cast<unsigned char>(id[i]);
        // Quotes and backslashes are spelled out too, so the closing quote stays unmistakable: a
        // line feed shows as \x0a and a quote as \x22.
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        }
    }
    if (id.size() > 40) out += "...";
    return out + "\"";
}

} // namespace

int checkEquipped(nlohmann::ordered_json& userdata, const nlohmann::ordered_json& catalogue,
                  const std::function<void(const std::string&)>& log) {
    if (!userdata.is_object()) return 0;
    int replaced = 0;
    for (const Kind kind : kKinds) {
        const std::string field(fieldOf(kind));
        // Indexing adds a missing field as null. That fails the string test below, so an absent
        // item gets the default and counts as replaced.
        auto& value = userdata[field];
        if (value.is_string() && isKnownId(value.get_ref<const std::string&>(), kind, catalogue)) continue;
        if (log)
            log("userdata.json: " + field + " " + shown(value) + " is no " + field + " the game has; " +
                std::string(defaultOf(kind)) + " takes its place");
        // Written after the log line, which still shows the old value.
        value = std::string(defaultOf(kind));
        ++replaced;
    }
    return replaced;
}

std::optional<std::string> picturePath(std::string_view folder, std::string_view id, Kind kind) {
    if (!hasIdForm(id, kind)) return std::nullopt;
    return std::string(folder) + std::string(id) + ".png";
}

} // namespace gear
