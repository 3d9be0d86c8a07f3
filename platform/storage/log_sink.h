#pragma once
#include <functional>
#include <string_view>

namespace plat {

// Where storage writes its console lines. Tests capture them; the game prints them.
using LogSink = std::function<void(std::string_view)>;

// Prints each line to stderr.
LogSink stderrSink();

} // namespace plat
