#pragma once
#include <nlohmann/json.hpp>

#include "platform/display/node.h"

namespace plat {

// Every object under root as a flat list: its path of names from root, kind,
// id, transform, alpha, visibility, and text, picture file or sheet frame.
nlohmann::ordered_json dumpTree(const Node& root);

} // namespace plat
