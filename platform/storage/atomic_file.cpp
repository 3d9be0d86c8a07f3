#include "platform/storage/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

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
    ~Fd() { close(); }
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    // Closes now and reports whether the close itself succeeded.
    bool close() {
        const int fd = std::exchange(fd_, -1);
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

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

bool writeFileAtomic(const fs::path& path, std::string_view bytes, const LogSink& log) {
    fs::path temp;
    try {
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
            return false;
        }
        if (!writeAll(fd.get(), bytes) || ::fsync(fd.get()) != 0 || !fd.close()) {
            say(log, path.string() + ": cannot write (" + errnoText() + ")");
            fd.close();
            ::unlink(temp.c_str());
            return false;
        }
        if (::rename(temp.c_str(), path.c_str()) != 0) {
            say(log, path.string() + ": cannot replace (" + errnoText() + ")");
            ::unlink(temp.c_str());
            return false;
        }
        syncDirectory(dir);
        return true;
    } catch (const std::exception& e) {
        say(log, path.string() + ": cannot write (" + e.what() + ")");
    } catch (...) {
        say(log, path.string() + ": cannot write");
    }
    if (!temp.empty()) ::unlink(temp.c_str());
    return false;
}

} // namespace plat
