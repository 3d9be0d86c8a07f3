#pragma once
#include <filesystem>
#include <vector>

namespace test {

// A copy of the shipped resources at `to`, made of links entry by entry, that
// leaves out the given paths (relative to the resources) so a test can put its
// own files there. The folders on the way to a left-out path are real.
void linkResourcesExcept(const std::filesystem::path& to, const std::vector<std::filesystem::path>& leftOut);

} // namespace test
