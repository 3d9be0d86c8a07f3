#include "platform/storage/log_sink.h"

#include <cstdio>
#include <string>

namespace plat {

LogSink stderrSink() {
    return [](std::string_view line) {
        std::string text(line);
        text += '\n';
        std::fputs(text.c_str(), stderr);
    };
}

} // namespace plat
