// Records that cannot be written at all: the player is told once, in the game's own
// alert, and plays on.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace fs = std::filesystem;

namespace {

std::size_t count(const std::string& text, const std::string& word) {
    std::size_t n = 0;
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

// Runs the built game with stderr in a file; as root, as the unprivileged "nobody",
// since root writes into read-only folders anyway.
int runGame(const std::vector<std::string>& args, const fs::path& errFile) {
    std::vector<std::string> all{KR_GAME_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(err, 2);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(126);
        ::execv(KR_GAME_BINARY, argv.data());
        ::_exit(127);
    }
    ::close(err);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

TEST(UnsavedRecords, APlayerWhoseRecordsCannotBeWrittenIsToldOnceAndPlaysOn) {
    struct Case {
        const char* what;
        void (*make)(const fs::path& data);
    } cases[] = {
        {"a read-only folder", [](const fs::path& data) {
             fs::create_directory(data);
             fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
         }},
        {"a data dir that is a file", [](const fs::path& data) { std::ofstream(data) << "not a folder"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir tmp;
        fs::permissions(tmp.path(), fs::perms::all);  // the unprivileged run writes its tree dump here
        const auto data = tmp.path() / "data";
        c.make(data);
        // Boot saves both records, and both saves fail: still one alert.
        const auto tree = tmp.path() / "tree.json";
        const int code = runGame({"--headless", "--seed", "3", "--frames", "40", "--data-dir", data.string(),
                                  "--dump-tree", "30:" + tree.string()},
                                 tmp.path() / "stderr.txt");
        const std::string err = test::readWholeFile(tmp.path() / "stderr.txt");
        ASSERT_EQ(code, 0) << err;
        EXPECT_EQ(count(test::readWholeFile(tree), "Progress Not Saved"), 1u) << err;
        EXPECT_EQ(count(err, "progress is not being saved"), 1u) << err;
        EXPECT_GE(count(err, "cannot open for writing"), 2u) << "settings and user data: " << err;
    }
}
