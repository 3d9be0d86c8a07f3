#include "platform/social/token_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/social/social_replies.h"
#include "platform/storage/regular_file.h"

namespace plat {

std::optional<AccessToken> TokenStore::load() const {
    if (file_.empty()) return std::nullopt;
    std::string why;
    const auto text = readRegularFileQuietly(file_, 64 * 1024, why);
    if (!text) return std::nullopt;
    // Someone widened its mode: narrow it again before trusting it further.
    struct stat st {};
    if (::stat(file_.c_str(), &st) == 0 && (st.st_mode & 077) != 0) ::chmod(file_.c_str(), 0600);
    const auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    auto token = social_replies::parseTokenReply(*text);
    if (!token) return std::nullopt;
    AccessToken out{*token, {}};
    if (const auto p = j.find("permissions"); p != j.end() && p->is_array()) {
        for (const auto& name : *p)
            if (name.is_string() && out.permissions.size() < social_replies::kMaxPermissions)
                out.permissions.push_back(name.get<std::string>());
    }
    return out;
}

bool TokenStore::save(const AccessToken& token) const {
    if (file_.empty()) return false;
    const std::string text =
        nlohmann::json{{"access_token", token.token}, {"permissions", token.permissions}}.dump();
    const auto temp = file_.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    ::fchmod(fd, 0600);  // whatever the umask left
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(temp.c_str(), file_.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

void TokenStore::remove() const {
    if (!file_.empty()) ::unlink(file_.c_str());
}

} // namespace plat
