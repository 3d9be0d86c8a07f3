#pragma once
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace rec {

// The records of a data table that is a JSON list: all of them when the text
// decodes, else the ones that stand whole at the top level up to where the text
// breaks off or stops making sense. `whole` says which it was.
std::vector<nlohmann::ordered_json> tableRows(std::string_view text, bool& whole);

} // namespace rec
