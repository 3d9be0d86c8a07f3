#pragma once
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The game's console. Every line goes to the sink (stderr unless replaced) and the
// last ones are kept, so a test can read what was said and how often.
class GameLog {
public:
    using Sink = std::function<void(const LogLine&)>;
    static constexpr size_t kKept = 256;

    void write(LogLevel level, std::string text);
    void setSink(Sink sink) { sink_ = std::move(sink); }
    // Kept lines that contain the text (at the level, or at any level).
    size_t count(std::string_view containing) const;
    size_t count(LogLevel level, std::string_view containing) const;

private:
    Sink sink_;
    // The last lines, oldest overwritten: a steady stream of lines allocates nothing here.
    std::array<LogLine, kKept> recent_{};
    size_t next_ = 0, kept_ = 0;
};
