#pragma once
#include <string>

namespace plat {

// Bounds of the blocking probe; it runs on the game's only thread, so both are short.
struct ProbeTimeouts {
    long connectMs = 3000;
    long totalMs = 5000;
};

// Blocking HTTP(S) GET of address: true as soon as any HTTP answer (of any
// status) arrives, false for no answer, a refused connection or a time-out.
bool probe(const std::string& address, ProbeTimeouts timeouts = {});

// Opens an http or https address in the desktop's browser; other schemes are
// refused. False when refused or when the desktop could not open it.
bool openUrl(const std::string& address);

} // namespace plat
