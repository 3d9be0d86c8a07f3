/*
 * Turns an address and its parameters into the finished URL, host and TLS flag a request needs,
 * leaving the parsing to libcurl. buildAddress reports trouble through the failure and reason of
 * its result, and fills in the other fields only once the whole query is in place. encodeParams
 * does the escaping, both for that query and for POST forms.
 */
#include "platform/net/http_address.h"

#include <curl/curl.h>

#include <memory>

namespace plat {
namespace {

struct CurlFree {
    void operator()(char* p) const { curl_free(p); }
};
using CurlText = std::unique_ptr<char, CurlFree>;

std::string escape(const std::string& text) {
    // The handle argument is unused by libcurl since 7.82.
    CurlText out(curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())));
    return out ? std::string(out.get()) : std::string();
}

// The returned string is copied before the temporary CurlText frees libcurl's buffer. A part the
// address lacks gives an empty string.
std::string part(CURLU* u, CURLUPart which) {
    char* raw = nullptr;
    if (curl_url_get(u, which, &raw, 0) != CURLUE_OK) return {};
    return CurlText(raw).get();
}

HttpAddress refused(HttpFailure f, std::string reason) {
    HttpAddress a;
    a.failure = f;
    a.reason = std::move(reason);
    return a;
}

} // namespace

std::string encodeParams(const HttpParams& params) {
    std::string out;
    for (const auto& [name, value] : params) {
        if (!out.empty()) out += '&';
        out += escape(name);
        out += '=';
        out += escape(value);
    }
    return out;
}

HttpAddress buildAddress(const std::string& url, const HttpParams& query) {
    if (url.empty()) return refused(HttpFailure::NoAddress, "no address configured");
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), &curl_url_cleanup);
    if (!u) return refused(HttpFailure::Other, "out of memory");
    if (const CURLUcode rc = curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0); rc != CURLUE_OK)
        return refused(HttpFailure::BadAddress, "bad address \"" + url + "\": " + curl_url_strerror(rc));
    const std::string scheme = part(u.get(), CURLUPART_SCHEME);
    if (scheme != "http" && scheme != "https")
        return refused(HttpFailure::BadAddress, "not a web address \"" + url + "\"");
    for (const auto& pair : query) {
        // The address may already have a query: b=2 added to /p?a=1 gives /p?a=1&b=2. The piece is
        // escaped already, so asking libcurl to encode it would escape its percent signs twice.
        const std::string piece = encodeParams({pair});
        if (curl_url_set(u.get(), CURLUPART_QUERY, piece.c_str(), CURLU_APPENDQUERY) != CURLUE_OK)
            return refused(HttpFailure::BadAddress, "cannot add \"" + piece + "\" to \"" + url + "\"");
    }
    HttpAddress a;
    a.url = part(u.get(), CURLUPART_URL);
    a.host = part(u.get(), CURLUPART_HOST);
    a.secure = scheme == "https";
    return a;
}

bool isLoopbackHost(std::string_view host) {
    if (host == "localhost" || host == "[::1]" || host == "::1") return true;
    // The digits-and-dots test keeps a name such as 127.example.com from passing as loopback.
    return host.starts_with("127.") && host.find_first_not_of("0123456789.") == std::string_view::npos;
}

} // namespace plat
