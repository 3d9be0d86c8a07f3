#pragma once
// The resident memory of this process, as the kernel counts it.
#include <fstream>
#include <string>

namespace bench {

constexpr double kMB = 1024.0 * 1024.0;

// "VmRSS" (resident now) or "VmHWM" (its peak) of this process, in bytes.
inline double procStatus(const std::string& key) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) * 1024.0;
    return 0;
}

// Lets the peak resident set start again from what is resident now.
inline void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

} // namespace bench
