#include "platform/storage/json_file.h"

#include "platform/storage/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace plat {
namespace fs = std::filesystem;

namespace {

void say(const LogSink& log, const std::string& line) {
    if (log) log(line);
}

std::string errnoText() { return std::strerror(errno); }

// Closes a descriptor on every way out.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { reset(); }
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    // Closes now and reports whether the close itself succeeded.
    bool close() {
        const int fd = std::exchange(fd_, -1);
        return fd < 0 || ::close(fd) == 0;
    }

private:
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd_;
};

// Checks nesting depth and object sizes without decoding, so a hostile file is
// refused before the decoder spends the stack or minutes on it.
bool shapeWithinLimits(std::string_view text, const JsonLimits& limits, std::string& why) {
    struct Level {
        bool object;
        std::size_t members;
    };
    std::vector<Level> levels;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
        case '"': inString = true; break;
        case '{':
        case '[':
            if (levels.size() >= limits.maxDepth) {
                why = "nested deeper than " + std::to_string(limits.maxDepth) + " levels";
                return false;
            }
            levels.push_back({c == '{', 1});
            break;
        case '}':
        case ']':
            if (!levels.empty()) levels.pop_back();
            break;
        case ',':
            if (!levels.empty() && levels.back().object && ++levels.back().members > limits.maxMembers) {
                why = "an object with more than " + std::to_string(limits.maxMembers) + " fields";
                return false;
            }
            break;
        default: break;
        }
    }
    return true;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void syncDirectory(const fs::path& dir) {
    Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.ok()) ::fsync(fd.get());
}

} // namespace

std::optional<nlohmann::ordered_json> readJsonFile(const fs::path& path, const LogSink& log,
                                                   const JsonLimits& limits) {
    try {
        std::string why;
        const auto read = readRegularFileQuietly(path, limits.maxBytes, why);
        if (!read) {
            if (why != "missing") say(log, path.string() + ": refused, " + why);
            return std::nullopt;
        }
        const std::string& text = *read;
        if (text.empty()) {
            say(log, path.string() + ": empty file");
            return std::nullopt;
        }
        std::string shape;
        if (!shapeWithinLimits(text, limits, shape)) {
            say(log, path.string() + ": refused, " + shape);
            return std::nullopt;
        }
        auto value = nlohmann::ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
        if (value.is_discarded()) {
            say(log, path.string() + ": does not decode as JSON");
            return std::nullopt;
        }
        return value;
    } catch (const std::exception& e) {
        say(log, path.string() + ": cannot read (" + e.what() + ")");
    } catch (...) {
        say(log, path.string() + ": cannot read");
    }
    return std::nullopt;
}

WriteResult writeJsonFileAtomic(const fs::path& path, const nlohmann::ordered_json& value, const LogSink& log,
                                const JsonLimits& limits) {
    fs::path temp;
    try {
        // Invalid UTF-8 in a text becomes U+FFFD rather than failing the whole save.
        const std::string text = value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        std::string why;
        if (text.size() > limits.maxBytes)
            why = std::to_string(text.size()) + " bytes is over the limit of " + std::to_string(limits.maxBytes);
        else if (!shapeWithinLimits(text, limits, why)) why = "it holds " + why;
        if (!why.empty()) {
            say(log, path.string() + ": not saved, " + why + "; the previous file is kept");
            return WriteResult::TooLarge;
        }

        fs::path dir = path.parent_path();
        if (dir.empty()) dir = ".";
        std::error_code ec;
        fs::create_directories(dir, ec);

        // One temporary per process, so two running copies never write into each other's.
        temp = path;
        temp += ".tmp." + std::to_string(::getpid());
        Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (!fd.ok()) {
            say(log, path.string() + ": cannot open for writing (" + errnoText() + ")");
            return WriteResult::Failed;
        }
        if (!writeAll(fd.get(), text) || ::fsync(fd.get()) != 0 || !fd.close()) {
            say(log, path.string() + ": cannot write (" + errnoText() + ")");
            fd.close();
            ::unlink(temp.c_str());
            return WriteResult::Failed;
        }
        if (::rename(temp.c_str(), path.c_str()) != 0) {
            say(log, path.string() + ": cannot replace (" + errnoText() + ")");
            ::unlink(temp.c_str());
            return WriteResult::Failed;
        }
        syncDirectory(dir);
        return WriteResult::Written;
    } catch (const std::exception& e) {
        say(log, path.string() + ": cannot write (" + e.what() + ")");
    } catch (...) {
        say(log, path.string() + ": cannot write");
    }
    if (!temp.empty()) ::unlink(temp.c_str());
    return WriteResult::Failed;
}

} // namespace plat
