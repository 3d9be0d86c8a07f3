#pragma once
// The built game run as a child process, the way a player or a script starts it.
#include <filesystem>
#include <string>
#include <vector>

namespace test {

// Runs the game binary with the arguments and waits for it. Its standard output and
// error go to the two files (one file when both are the same path); `extraEnv` holds
// "NAME=value" entries added to this process's environment. Returns the exit code,
// 128 + the signal when it was killed, or -1 when it could not be started.
int launchGame(const std::vector<std::string>& args, const std::filesystem::path& out,
               const std::filesystem::path& err, const std::vector<std::string>& extraEnv = {});

} // namespace test
