#pragma once
#include <string>
#include <string_view>

#include "platform/net/http.h"

namespace plat {

// A request's address checked and completed with its query.
struct HttpAddress {
    HttpFailure failure = HttpFailure::None;
    std::string reason;
    std::string url;   // with the query appended
    std::string host;
    bool secure = false;
};

HttpAddress buildAddress(const std::string& url, const HttpParams& query);

// "name=value&..." with every name and value URL-encoded; an empty list gives "".
std::string encodeParams(const HttpParams& params);

// 127.0.0.0/8, ::1 and localhost: reachable without a network.
bool isLoopbackHost(std::string_view host);

} // namespace plat
