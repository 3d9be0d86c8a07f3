#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/storage/log_sink.h"

namespace plat {

// How large each kind of file the game opens may be. Generous next to what ships,
// small enough that a hostile file cannot take the machine's memory.
namespace file_limits {
inline constexpr std::uintmax_t picture = 32u * 1024u * 1024u;
inline constexpr std::uintmax_t font = 16u * 1024u * 1024u;
inline constexpr std::uintmax_t sound = 32u * 1024u * 1024u;
inline constexpr std::uintmax_t table = 16u * 1024u * 1024u;
inline constexpr std::uintmax_t text = 1u * 1024u * 1024u;
} // namespace file_limits

enum class FileProblem { None, Missing, NotRegular, TooLarge, Unreadable };

// The engine's file opener: every file the game reads goes through here first. A
// FIFO, device, directory or over-large file is refused before anything waits on
// it or reads it in. Every refusal but a missing file writes one line to log
// ("files: refused <path>: <why>"). With KR_LOG_OPENS set in the environment each
// accepted path is also written to stderr ("files: opened <path>"), so a run can
// show everything it opened.
FileProblem checkRegularFile(const std::filesystem::path& path, std::uintmax_t maxBytes, const LogSink& log);

// Whole contents of a regular file no larger than maxBytes. Opened without
// blocking and checked again on the open descriptor, and never read past
// maxBytes even if the file grows meanwhile. problem tells why when empty.
std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::uintmax_t maxBytes,
                                           const LogSink& log, FileProblem* problem = nullptr);

// The same for callers that say in one line of their own what they do without the
// file: the refusal's reason ("missing", "a FIFO", ...) goes to why, not to a log.
std::optional<std::string> readRegularFileQuietly(const std::filesystem::path& path, std::uintmax_t maxBytes,
                                                  std::string& why);

// A sink for the calls above that keeps only the reason of a refusal of path in why,
// for callers that fold it into a line of their own.
LogSink reasonInto(const std::filesystem::path& path, std::string& why);

// A regular file opened through the same checks, for a reader that takes it in
// pieces instead of whole; the descriptor closes with it.
class RegularFile {
public:
    RegularFile(int fd, std::uintmax_t size) : fd_(fd), size_(size) {}
    RegularFile(RegularFile&& o) noexcept : fd_(o.fd_), size_(o.size_) { o.fd_ = -1; }
    RegularFile& operator=(RegularFile&& o) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();
    int fd() const { return fd_; }
    // As fstat found it when opened.
    std::uintmax_t size() const { return size_; }
    // Hands the descriptor over; the file no longer closes it.
    int release();

private:
    int fd_;
    std::uintmax_t size_;
};

std::optional<RegularFile> openRegularFile(const std::filesystem::path& path, std::uintmax_t maxBytes, const LogSink& log,
                                           FileProblem* problem = nullptr);

// At most count bytes from the start of a regular file no larger than maxBytes
// (for sniffing a header without reading the whole file).
std::optional<std::string> readRegularFilePrefix(const std::filesystem::path& path, std::size_t count,
                                                 std::uintmax_t maxBytes, const LogSink& log,
                                                 FileProblem* problem = nullptr);

} // namespace plat
