#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/net/http_client.h"

class Game;

namespace online {

using Query = std::vector<std::pair<std::string, std::string>>;

// webLink + path + "?" + name=value pairs joined by "&", every value through urlEncode.
std::string webAddress(const std::string& webLink, const std::string& path, const Query& query);

// A GET to the game's web service; scope (when given) cancels it with its owner.
void sendWeb(Game& game, const std::string& path, const Query& query, plat::HttpCompletion done,
             plat::HttpRequestScope* scope = nullptr);

// A whole reply with a success status.
bool succeeded(const plat::HttpResponse& r);

// 2 on Android, 1 elsewhere.
int deviceType(const std::string& platformName);

} // namespace online
