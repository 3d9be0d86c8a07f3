#include "src/main/game_log.h"

#include <algorithm>
#include <cstdio>

void GameLog::write(LogLevel level, std::string text) {
    LogLine line{level, std::move(text)};
    if (sink_) sink_(line);
    else std::fprintf(stderr, "%s\n", line.text.c_str());
    recent_.push_back(std::move(line));
    if (recent_.size() > kKept) recent_.pop_front();
}

size_t GameLog::count(std::string_view containing) const {
    return static_cast<size_t>(std::count_if(recent_.begin(), recent_.end(), [&](const LogLine& l) {
        return l.text.find(containing) != std::string::npos;
    }));
}

size_t GameLog::count(LogLevel level, std::string_view containing) const {
    return static_cast<size_t>(std::count_if(recent_.begin(), recent_.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(containing) != std::string::npos;
    }));
}
