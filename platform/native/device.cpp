/*
 * Derives a repeatable identifier from the machine id and the user id by hashing them, and reports
 * the platform's name.
 */
#include "platform/native/device.h"

#include <openssl/sha.h>
#include <unistd.h>

#include <SDL.h>

#include "platform/storage/regular_file.h"

namespace plat {

std::string deviceIdentifier() {
    std::string why;
    auto id = readRegularFileQuietly("/etc/machine-id", 256, why);
    // The second path is tried when the first gives nothing or an empty file.
    if (!id || id->empty()) id = readRegularFileQuietly("/var/lib/dbus/machine-id", 256, why);
    // Any change to this text changes every identifier.
    std::string seed = "krewz-run:" + (id ? *id : std::string("no-machine-id")) + ":" + std::to_string(::getuid());
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(seed.data()), seed.size(), digest);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // Half of the 32-byte digest is used, giving 32 hex digits.
    for (int i = 0; i < 16; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

std::string platformName() { return SDL_GetPlatform(); }

} // namespace plat
