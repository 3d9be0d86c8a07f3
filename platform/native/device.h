#pragma once
#include <string>

namespace plat {

// The device's identifier for the game's web service: stable on this machine and
// user, and not the machine's own id (a digest of it with the app's name).
std::string deviceIdentifier();

// "Linux", "Windows", "Mac OS X", ... as the platform names itself.
std::string platformName();

} // namespace plat
