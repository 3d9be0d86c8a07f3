/*
 * Runs the game binary with the given arguments and environment, sends its two output streams to
 * files, waits for it to end and returns its exit code.
 */
#include "tests/support/game_binary.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace test {

int launchGame(const std::vector<std::string>& args, const std::filesystem::path& out,
               const std::filesystem::path& err, const std::vector<std::string>& extraEnv) {
    std::vector<std::string> all{KR_GAME_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The extra entries come before the inherited ones, so a lookup that takes the first match
    // finds them.
    std::vector<std::string> env(extraEnv);
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // With one shared file, the second stream duplicates the first and shares its write position.
    // Two separate opens would overwrite each other.
    if (err == out) posix_spawn_file_actions_adddup2(&fa, 1, 2);
    else posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int code = -1;
    pid_t pid = 0;
    if (posix_spawn(&pid, KR_GAME_BINARY, &fa, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // Death by a signal becomes 128 plus its number, such as 137 for signal 9. The result
        // stays -1 if the spawn fails.
        code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&fa);
    return code;
}

} // namespace test
