#pragma once
// Ids of the gear a player equips ("skater01", "board06", ...). They come from the
// saved record, so they are checked before anything is built from them, and a
// picture path is made from an id in one place only.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace gear {

enum class Kind { Skater, Board, Shirt, Pants };
inline constexpr Kind kKinds[] = {Kind::Skater, Kind::Board, Kind::Shirt, Kind::Pants};

// The record field of the kind ("board") and the item a new player has on.
std::string_view fieldOf(Kind kind);
std::string_view defaultOf(Kind kind);

// The kind a field name ("board") stands for.
std::optional<Kind> kindOf(std::string_view field);

// The strict form ids have: the kind's field name and two digits, 01 to 99.
bool hasIdForm(std::string_view id, Kind kind);

// An id of the kind the game knows: in the catalogue when one is loaded (a list
// of records with "id" and "type"), else of the strict form.
bool isKnownId(std::string_view id, Kind kind, const nlohmann::ordered_json& catalogue);

// Puts the default item in place of every equipped id the game does not know,
// with one line each. Returns how many were replaced.
int checkEquipped(nlohmann::ordered_json& userdata, const nlohmann::ordered_json& catalogue,
                  const std::function<void(const std::string&)>& log);

// folder + id + ".png" for an id of the strict form, else nothing: the one place
// a file path is made from an id.
std::optional<std::string> picturePath(std::string_view folder, std::string_view id, Kind kind);

} // namespace gear
