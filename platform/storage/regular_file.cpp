/*
 * Opens and reads files only after checking that they are regular and within a byte limit. The
 * calls that hand out contents or a descriptor go through openChecked, which judges the opened
 * descriptor; checkRegularFile judges the path and opens nothing. Both share judge for the verdict
 * and refuse for the log line, so the wording is the same everywhere. A missing file is reported
 * as a FileProblem without a log line.
 */
#include "platform/storage/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace plat {
namespace fs = std::filesystem;

namespace {

// Returns the problem it was given, so a caller can log and report in one statement. reasonInto
// strips this exact prefix again, so the two texts must change together.
FileProblem refuse(const LogSink& log, const fs::path& path, FileProblem problem, const std::string& why) {
    if (log) log("files: refused " + path.string() + ": " + why);
    return problem;
}

// Only the variable's presence counts, so an empty value turns this on too. The line goes to
// stderr whatever sink the caller passed.
void noteOpened(const fs::path& path) {
    if (std::getenv("KR_LOG_OPENS") != nullptr) stderrSink()("files: opened " + path.string());
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// The type is tested before the size, because st_size means a byte count only for some kinds of
// file. A file of exactly maxBytes passes; one byte more is TooLarge.
FileProblem judge(const struct stat& st, const fs::path& path, std::uintmax_t maxBytes, const LogSink& log) {
    if (!S_ISREG(st.st_mode)) return refuse(log, path, FileProblem::NotRegular, kindOf(st.st_mode));
    const auto size = static_cast<std::uintmax_t>(st.st_size);
    if (size > maxBytes)
        return refuse(log, path, FileProblem::TooLarge,
                      std::to_string(size) + " bytes is over the limit of " + std::to_string(maxBytes));
    return FileProblem::None;
}

std::optional<RegularFile> openChecked(const fs::path& path, std::uintmax_t maxBytes, const LogSink& log, FileProblem& out) {
    // O_NONBLOCK: opening a FIFO with no writer must not wait. The descriptor is
    // checked with fstat, so a file swapped in after a path check is caught too.
    const int raw = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (raw < 0) {
        // ENOTDIR means that a parent in the path is not a directory, so the file cannot exist
        // either and counts as missing.
        if (errno == ENOENT || errno == ENOTDIR) {
            out = FileProblem::Missing;
            return std::nullopt;
        }
        out = refuse(log, path, FileProblem::Unreadable, std::strerror(errno));
        return std::nullopt;
    }
    RegularFile file(raw, 0);  // closes it on a refusal
    struct stat st {};
    if (::fstat(file.fd(), &st) != 0) {
        out = refuse(log, path, FileProblem::Unreadable, std::strerror(errno));
        return std::nullopt;
    }
    if ((out = judge(st, path, maxBytes, log)) != FileProblem::None) return std::nullopt;
    out = FileProblem::None;
    // The descriptor moves into a new object that carries the real size. Without release() the
    // local file would close it on return and the caller would hold a dead number.
    return RegularFile(file.release(), static_cast<std::uintmax_t>(st.st_size));
}

// Reads to the smaller of count and maxBytes, while the size check in openChecked still covers the
// whole file: asking for 8 bytes of a file over maxBytes is refused, not cut short. A file shorter
// than count gives what it has, and an empty file gives an empty string, not nullopt.
std::optional<std::string> readUpTo(const fs::path& path, std::size_t count, std::uintmax_t maxBytes,
                                    const LogSink& log, FileProblem* problem) {
    FileProblem dummy = FileProblem::None;
    FileProblem& out = problem ? *problem : dummy;
    auto file = openChecked(path, maxBytes, log, out);
    if (!file) return std::nullopt;
    const auto limit = static_cast<std::uintmax_t>(count) < maxBytes ? static_cast<std::uintmax_t>(count) : maxBytes;
    std::string bytes;
    // Reserves by the size fstat saw, so a large limit costs no memory for a small file. It is
    // only a hint: the loop reads on if the file has grown.
    bytes.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(limit, file->size())));
    char chunk[65536];
    while (bytes.size() < limit) {
        // Never asks for more than is left, so bytes cannot pass limit. With a limit of 70000 the
        // first request is 65536 bytes and, if that is filled, the next is 4464.
        const auto want = std::min<std::uintmax_t>(sizeof chunk, limit - bytes.size());
        const ssize_t n = ::read(file->fd(), chunk, static_cast<std::size_t>(want));
        if (n < 0) {
            // A signal interrupted the read before any data came, so it is tried again.
            if (errno == EINTR) continue;
            out = refuse(log, path, FileProblem::Unreadable, std::strerror(errno));
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    // A whole read that reached the limit must also be at the end of the file.
    if (count >= maxBytes && bytes.size() == maxBytes) {
        // One more byte tells a file that ends exactly at the limit from one that grew since
        // fstat. A prefix read with count below maxBytes skips this, since more data after it is
        // expected.
        char extra = 0;
        if (::read(file->fd(), &extra, 1) > 0) {
            out = refuse(log, path, FileProblem::TooLarge, "grew past the limit of " + std::to_string(maxBytes));
            return std::nullopt;
        }
    }
    noteOpened(path);
    out = FileProblem::None;
    return bytes;
}

} // namespace

// Closes the descriptor held so far before taking the other's. The self test matters: without it,
// assigning an object to itself would close the descriptor it goes on holding.
RegularFile& RegularFile::operator=(RegularFile&& o) noexcept {
    if (this != &o) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(o.fd_, -1);
        size_ = o.size_;
    }
    return *this;
}

RegularFile::~RegularFile() {
    if (fd_ >= 0) ::close(fd_);
}

// Leaves -1 behind, which the destructor and the move assignment take as nothing to close.
int RegularFile::release() { return std::exchange(fd_, -1); }

std::optional<RegularFile> openRegularFile(const fs::path& path, std::uintmax_t maxBytes, const LogSink& log,
                                           FileProblem* problem) {
    FileProblem dummy = FileProblem::None;
    auto file = openChecked(path, maxBytes, log, problem ? *problem : dummy);
    if (file) noteOpened(path);
    return file;
}

// Works by stat alone, so a FIFO cannot block it. It judges type and size, not whether the file
// may be read.
FileProblem checkRegularFile(const fs::path& path, std::uintmax_t maxBytes, const LogSink& log) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return FileProblem::Missing;
        return refuse(log, path, FileProblem::Unreadable, std::strerror(errno));
    }
    const FileProblem problem = judge(st, path, maxBytes, log);
    if (problem == FileProblem::None) noteOpened(path);
    return problem;
}

std::optional<std::string> readRegularFile(const fs::path& path, std::uintmax_t maxBytes, const LogSink& log,
                                           FileProblem* problem) {
    // Passing the limit itself as count makes this a whole read, which turns on the growth check
    // in readUpTo. The cap at SIZE_MAX keeps the cast from wrapping where size_t is narrower than
    // uintmax_t.
    const auto all = static_cast<std::size_t>(std::min<std::uintmax_t>(maxBytes, SIZE_MAX));
    return readUpTo(path, all, maxBytes, log, problem);
}

// The sink keeps a reference to why, so why must outlive it. "files: refused a.png: a FIFO" leaves
// "a FIFO"; a line without the prefix is kept whole, and a later line replaces an earlier one.
LogSink reasonInto(const fs::path& path, std::string& why) {
    return [prefix = "files: refused " + path.string() + ": ", &why](std::string_view line) {
        why = line.substr(line.starts_with(prefix) ? prefix.size() : 0);
    };
}

std::optional<std::string> readRegularFileQuietly(const fs::path& path, std::uintmax_t maxBytes, std::string& why) {
    FileProblem problem = FileProblem::None;
    auto bytes = readRegularFile(path, maxBytes, reasonInto(path, why), &problem);
    // A missing file sends no line to the sink, so its reason is filled in here. On success why
    // keeps what it held before.
    if (problem == FileProblem::Missing) why = "missing";
    return bytes;
}

std::optional<std::string> readRegularFilePrefix(const fs::path& path, std::size_t count, std::uintmax_t maxBytes,
                                                 const LogSink& log, FileProblem* problem) {
    return readUpTo(path, count, maxBytes, log, problem);
}

} // namespace plat
