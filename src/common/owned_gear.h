#pragma once
#include <string_view>

#include <nlohmann/json.hpp>

// Owned gear lives in `shop` of the player's record: one comma-joined list of ids
// per kind ("board", "shirt", ...).
namespace gear {

bool owns(const nlohmann::ordered_json& userdata, std::string_view kind, std::string_view id);
// Adds the id to its kind's list unless it is there already; false when it was.
bool acquire(nlohmann::ordered_json& userdata, std::string_view kind, std::string_view id);

} // namespace gear
