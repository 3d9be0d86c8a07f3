/*
 * Clears temporaries left by interrupted saves out of the documents directory. Each directory
 * entry is matched against the given names by tempOwner, which also yields the pid in its name,
 * and running then decides whether that process may still need the file. Only regular files whose
 * owner is gone are deleted.
 */
#include "platform/storage/stale_temps.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace plat {
namespace fs = std::filesystem;

namespace {

// The pid of "<fileName>.tmp.<pid>", or nothing when the name is not such a
// temporary. A fileName of "*<suffix>" stands for any name ending in the suffix.
std::optional<pid_t> tempOwner(std::string_view name, std::string_view fileName) {
    // The last mark is the one that counts, so a saved name may itself contain ".tmp.". For
    // "save.json.tmp.412" the mark is at 9, saved is "save.json" and digits is "412".
    const size_t mark = name.rfind(".tmp.");
    if (mark == std::string_view::npos) return std::nullopt;
    const std::string_view saved = name.substr(0, mark);
    if (fileName.starts_with('*')) {
        const std::string_view suffix = fileName.substr(1);
        // The star must stand for at least one character: "*.png" matches "a.png.tmp.412" but not
        // ".png.tmp.412".
        if (saved.size() <= suffix.size() || !saved.ends_with(suffix)) return std::nullopt;
    } else if (saved != fileName) {
        return std::nullopt;
    }
    const std::string_view digits = name.substr(mark + 5);
    pid_t pid = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    // The digits must be used up, so "12x" and an empty or overflowing number are no match. Zero
    // and negative values are dropped because kill would take them for process groups.
    if (ec != std::errc() || end != digits.data() + digits.size() || pid <= 0) return std::nullopt;
    return pid;
}

// Signal 0 delivers nothing and only tests for the process. EPERM means it exists but belongs to
// someone else, so it counts as running.
bool running(pid_t pid) {
    if (pid == ::getpid()) return false;  // this process is not saving while it starts
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

} // namespace

size_t removeStaleTemporaries(const Storage& storage, std::initializer_list<std::string_view> fileNames) {
    const auto dir = storage.directory(Dir::Documents);
    if (!dir) return 0;
    size_t removed = 0;
    std::error_code ec;
    // The error_code forms keep this from throwing: a directory that cannot be opened gives 0, and
    // an error midway ends the loop with the count so far.
    for (fs::directory_iterator it(*dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        for (const std::string_view fileName : fileNames) {
            const auto pid = tempOwner(name, fileName);
            if (!pid || running(*pid)) continue;
            std::error_code typeEc, rmEc;
            // is_regular_file follows links, so the second test is what leaves a symlink to a
            // regular file alone.
            if (!it->is_regular_file(typeEc) || it->is_symlink(typeEc)) continue;
            if (fs::remove(it->path(), rmEc)) {
                ++removed;
                storage.log("removed the leftover of an interrupted save: " + name);
            }
        }
    }
    return removed;
}

} // namespace plat
