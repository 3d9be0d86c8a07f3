/*
 * Builds the address of a web request from a base link, a path and name=value pairs, and sends it
 * through the caller's scope or, without one, through the platform's client.
 */
#include "src/menus/leaderboard/web_service.h"

#include "src/common/text_utils.h"
#include "src/main/game.h"

namespace online {

std::string webAddress(const std::string& webLink, const std::string& path, const Query& query) {
    std::string url = webLink + path;
    // The first pair takes '?' and later ones '&', so an empty query adds no separator.
    char sep = '?';
    for (const auto& [name, value] : query) {
        url += sep;
        // A value that can't be encoded goes out empty, keeping its name in the address.
        url += name + "=" + util::urlEncode(value).value_or("");
        sep = '&';
    }
    return url;
}

void sendWeb(Game& game, const std::string& path, const Query& query, plat::HttpCompletion done,
             plat::HttpRequestScope* scope) {
    plat::HttpRequest r;
    r.url = webAddress(game.webLink, path, query);
    if (scope) scope->send(std::move(r), std::move(done));
    else game.platform.http().send(std::move(r), std::move(done));
}

bool succeeded(const plat::HttpResponse& r) { return r.ok() && r.status >= 200 && r.status < 300; }

int deviceType(const std::string& platformName) { return platformName == "Android" ? 2 : 1; }

} // namespace online
