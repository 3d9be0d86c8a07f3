/*
 * Hands each line to the sink, or to stderr without one, then keeps it in a fixed ring that the
 * counts search.
 */
#include "src/main/game_log.h"

#include <algorithm>
#include <cstdio>

void GameLog::write(LogLevel level, std::string text) {
    LogLine line{level, std::move(text)};
    if (sink_) sink_(line);
    else std::fprintf(stderr, "%s\n", line.text.c_str());
    // Moved only now, since the sink reads the line first.
    recent_[next_] = std::move(line);
    next_ = (next_ + 1) % kKept;
    // After 300 lines next_ is 44 and kept_ stays at 256.
    kept_ = std::min(kept_ + 1, kKept);
}

size_t GameLog::count(std::string_view containing) const {
    return static_cast<size_t>(std::count_if(recent_.begin(), recent_.begin() + static_cast<long>(kept_), [&](const LogLine& l) {
        return l.text.find(containing) != std::string::npos;
    }));
}

size_t GameLog::count(LogLevel level, std::string_view containing) const {
    return static_cast<size_t>(std::count_if(recent_.begin(), recent_.begin() + static_cast<long>(kept_), [&](const LogLine& l) {
        return l.level == level && l.text.find(containing) != std::string::npos;
    }));
}
