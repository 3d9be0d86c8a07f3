#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace plat {

struct AccessToken {
    std::string token;
    std::vector<std::string> permissions;  // granted
};

// Keeps the access token across launches in one file that only the player can
// read (mode 0600), replaced atomically. An empty path keeps nothing.
class TokenStore {
public:
    explicit TokenStore(std::filesystem::path file) : file_(std::move(file)) {}
    std::optional<AccessToken> load() const;
    bool save(const AccessToken& token) const;
    void remove() const;

private:
    std::filesystem::path file_;
};

} // namespace plat
