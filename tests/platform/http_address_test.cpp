/*
 * Checks how a request address is put together from a URL and parameters, and which host names
 * count as the local machine.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/net/http_address.h"

using namespace plat;

TEST(HttpAddress, QueriesAreEncodedAndAppended) {
    struct Case {
        std::string url;
        HttpParams query;
        std::string expected;
    };
    // Parameters follow a "?" or, if the URL already has a query, an "&"; with none the URL is
    // unchanged. A space becomes %20, and é becomes its two UTF-8 bytes, %C3%A9.
    const std::vector<Case> cases = {
        {"http://svc.example/rank.php", {{"id", "12"}}, "http://svc.example/rank.php?id=12"},
        {"http://svc.example/rank.php?v=1", {{"id", "12"}, {"x", ""}}, "http://svc.example/rank.php?v=1&id=12&x="},
        {"https://svc.example/a", {{"n", "a b&c=d"}}, "https://svc.example/a?n=a%20b%26c%3Dd"},
        {"http://svc.example/a", {{"é", "日"}}, "http://svc.example/a?%C3%A9=%E6%97%A5"},
        {"http://svc.example/a", {}, "http://svc.example/a"},
    };
    for (const auto& c : cases) {
        const HttpAddress a = buildAddress(c.url, c.query);
        EXPECT_EQ(a.failure, HttpFailure::None) << c.url << ": " << a.reason;
        // libcurl may write the hex digits of an escape in either case.
        auto lower = [](std::string t) {
            // The cast matters because tolower is undefined for negative values, which a plain
            // char may hold.
            for (auto& ch : t) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            return t;
        };
        EXPECT_EQ(lower(a.url), lower(c.expected));
        EXPECT_EQ(a.host, "svc.example");
    }
    EXPECT_EQ(encodeParams({{"a", "1"}, {"b", "x y"}, {"", ""}}), "a=1&b=x%20y&=");
}

TEST(HttpAddress, LoopbackHosts) {
    for (const char* host : {"127.0.0.1", "127.1.2.3", "localhost", "[::1]"}) EXPECT_TRUE(isLoopbackHost(host)) << host;
    // 127.example.com is a name that merely starts like a loopback address, and 1127.0.0.1 merely
    // contains one.
    for (const char* host : {"127.example.com", "10.0.0.1", "example.com", "", "1127.0.0.1"})
        EXPECT_FALSE(isLoopbackHost(host)) << host;
}
