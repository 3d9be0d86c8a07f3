#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

// Name/value pairs in the order they are sent (web services may read them by position).
using HttpParams = std::vector<std::pair<std::string, std::string>>;

enum class HttpMethod { Get, Post };

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;    // http:// or https://, may carry a query of its own
    HttpParams query;   // appended to the address's query, names and values URL-encoded
    HttpParams form;    // POST only: the body, as an URL-encoded form
};

// Why a request ended without a whole reply.
enum class HttpFailure {
    None,
    NoAddress,       // the address is empty
    BadAddress,      // not a well-formed http or https address
    Offline,         // no network to reach the host
    Unreachable,     // refused, or the host's name did not resolve
    ConnectTimeout,  // no connection within the connect limit
    Timeout,         // the reply did not end within the total limit
    TooLarge,        // the reply is over the size cap
    Dropped,         // the connection closed before the reply ended
    BadReply,        // not a readable HTTP reply
    Tls,             // secure connection failed, certificate included
    Other,
};

const char* toString(HttpFailure f);

struct HttpResponse {
    HttpFailure failure = HttpFailure::None;
    std::string reason;   // one readable line when failed
    long status = 0;      // the HTTP status; 0 when failed
    HttpParams headers;   // as received, in order
    std::string body;     // empty when failed: a failure never carries part of a reply

    // A whole reply arrived, whatever its status.
    bool ok() const { return failure == HttpFailure::None; }
    // The first header of that name, compared without case.
    std::optional<std::string> header(std::string_view name) const;
};

using HttpCompletion = std::function<void(const HttpResponse&)>;
using HttpRequestId = std::uint64_t;  // 0 is never a request

struct HttpLimits {
    long connectMs = 3000;
    long totalMs = 10000;
    std::size_t maxReplyBytes = std::size_t{1} << 20;  // the body; the head has a cap as large of its own
};

} // namespace plat
