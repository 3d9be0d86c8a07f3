/*
 * Reads and extends the comma-joined id lists under shop; acquire asks owns first, so an id is not
 * appended twice.
 */
#include "src/common/owned_gear.h"

#include <string>

#include "src/common/record.h"
#include "src/common/text_utils.h"

namespace gear {

bool owns(const nlohmann::ordered_json& userdata, std::string_view kind, std::string_view id) {
    // An empty id could otherwise match an empty piece, as split keeps the one inside a,,b.
    if (id.empty()) return false;
    const auto list = rec::getStringAt(userdata, {"shop", kind}, "");
    for (const auto& owned : util::split(list, ","))
        if (owned == id) return true;
    return false;
}

bool acquire(nlohmann::ordered_json& userdata, std::string_view kind, std::string_view id) {
    if (id.empty() || !userdata.is_object() || owns(userdata, kind, id)) return false;
    auto& shop = userdata["shop"];
    if (!shop.is_object()) shop = nlohmann::ordered_json::object();
    const std::string key(kind);
    std::string list = shop.contains(key) && shop[key].is_string() ? shop[key].get<std::string>() : std::string();
    // A first id gives ,board06, whose leading empty piece split drops.
    list += ",";
    list += id;
    shop[key] = list;
    return true;
}

} // namespace gear
