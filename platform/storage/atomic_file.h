#pragma once
#include <filesystem>
#include <string_view>

#include "platform/storage/log_sink.h"

namespace plat {

// Writes bytes so that the file at path always holds either its old or its new
// contents: "<file>.tmp.<pid>" in the same directory (made when missing), fsync,
// rename, fsync of the directory. On any failure the temporary is gone, the old
// file is untouched and one line naming path goes to log. Never throws.
bool writeFileAtomic(const std::filesystem::path& path, std::string_view bytes, const LogSink& log);

} // namespace plat
