#pragma once
#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "platform/storage/storage.h"

namespace plat {

// A save killed mid-write leaves "<file>.tmp.<pid>" next to the file. Removes
// those of the named files ("*.png" names every picture) from the documents directory, except the ones of a
// process that still runs (another copy of the game may be saving right now).
// Each removal is one log line; returns how many were removed.
size_t removeStaleTemporaries(const Storage& storage, std::initializer_list<std::string_view> fileNames);

} // namespace plat
