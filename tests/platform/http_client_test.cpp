/*
 * Runs the HTTP client against servers on the local machine and checks what its completions
 * receive and when. Sending only queues a request; completions run inside pump, so the helpers
 * pump in a loop until a condition holds or a time limit passes. An Outcome counts completions and
 * keeps the last response, which lets a test notice a missing or a repeated one. The later tests
 * cover cancelling, request scopes, destroying the client from within a completion, many requests
 * at once, and the mode in which a pump waits for its replies.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/http_client.h"
#include "tests/support/loopback_server.h"

using namespace plat;
using test::LoopbackServer;
using test::Reply;
using namespace std::chrono_literals;

namespace {

// The default cap in withLimits. Replies of one byte more are also expected to fail with a default
// configuration.
constexpr std::size_t kMiB = std::size_t{1} << 20;

// Pumps as a frame would until the condition holds; false after the real-time limit.
bool pumpUntil(HttpClient& client, const std::function<bool()>& done, std::chrono::milliseconds limit = 8s) {
    // The condition is tested before the first pump, so one that already holds returns without
    // pumping. The time is checked between pumps only, so a pump that blocks can overrun the
    // limit.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        client.pump();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

struct Outcome {
    int calls = 0;
    HttpResponse response;
    // The completion holds a pointer to this Outcome, which must therefore stay in place until the
    // request has completed or been cancelled. The response is copied because the reference is the
    // client's.
    HttpCompletion record() {
        return [this](const HttpResponse& r) {
            ++calls;
            response = r;
        };
    }
};

// Sends one request and pumps until its one completion ran.
HttpResponse fetch(HttpClient& client, HttpRequest request) {
    Outcome out;
    client.send(std::move(request), out.record());
    // An EXPECT, since the ASSERT forms return without a value and cannot be used in a function
    // that returns one. After a timeout the caller gets a default response.
    EXPECT_TRUE(pumpUntil(client, [&] { return out.calls > 0; })) << "no completion for the request";
    // One more pump gives a repeated completion the chance to show up before the count is checked.
    client.pump();
    EXPECT_EQ(out.calls, 1);
    return out.response;
}

HttpClientConfig withLimits(long connectMs, long totalMs, std::size_t maxReplyBytes = kMiB) {
    HttpClientConfig c;
    c.limits = {connectMs, totalMs, maxReplyBytes};
    return c;
}

} // namespace

TEST(HttpClient, WholeRepliesArriveWithStatusHeadersAndBody) {
    LoopbackServer server;
    Reply withHeader = Reply::json(R"({"ok":1})");
    withHeader.headers = {{"X-Rank-Window", "12"}};
    // The reply in the table is made by a second call, so the comparison relies on noise giving
    // the same bytes for the same size.
    const std::string noise = Reply::noise(4096).body;
    struct Case {
        const char* path;
        Reply reply;
        long status;
        std::string body;
    };
    const std::vector<Case> cases = {
        {"/json", withHeader, 200, R"({"ok":1})"},
        {"/missing", Reply::text("gone", 404), 404, "gone"},
        {"/error", Reply::json(R"({"error":"db"})", 500), 500, R"({"error":"db"})"},
        {"/noise", Reply::noise(4096), 200, noise},
        {"/empty", Reply::json(""), 200, ""},
        {"/chunked", Reply::oversized(200 * 1024, true), 200, std::string(200 * 1024, 'x')},
        {"/slow", Reply::slow(150ms, "late"), 200, "late"},
    };
    // One client serves all the cases, so a reply must not leave anything behind that shows up in
    // the next.
    HttpClient client;
    for (const auto& c : cases) {
        server.on(c.path, c.reply);
        const HttpResponse r = fetch(client, {.url = server.url(c.path)});
        // Here ok() means that a whole reply arrived, not that the server was content: the 404 and
        // 500 rows pass this check too, and callers have to look at the status.
        EXPECT_TRUE(r.ok()) << c.path << ": " << r.reason;
        EXPECT_EQ(r.status, c.status) << c.path;
        EXPECT_EQ(r.body, c.body) << c.path;
        // Header names are looked up without regard to case, as the odd spelling shows.
        EXPECT_EQ(r.header("content-TYPE"), c.reply.contentType) << c.path;
    }
    server.on("/json", withHeader);
    EXPECT_EQ(fetch(client, {.url = server.url("/json")}).header("x-rank-window"), "12");
}

TEST(HttpClient, EveryFailureEndsOnceWithAReasonAndNoPartOfTheReply) {
    LoopbackServer server;
    LoopbackServer secure({.tls = true});
    test::UnansweredPort unanswered;
    const int closed = test::closedPort();
    server.on("/stall", Reply::stall());
    server.on("/slow", Reply::slow(2s));
    server.on("/drop", Reply::drop());
    // Part of the body is sent before the connection drops, and the response must still come back
    // with an empty body and status 0.
    server.on("/drop-mid-body", Reply::drop(40));
    server.on("/garbage", Reply::garbage());
    server.on("/big", Reply::oversized(kMiB + 1));
    server.on("/big-chunked", Reply::oversized(kMiB + 1, true));
    server.on("/cap", Reply::oversized(8 * 1024));
    secure.on("/", Reply::json("{}"));

    struct Case {
        const char* what;
        std::string url;
        HttpClientConfig config;
        HttpFailure expected;
    };
    // The reachable hook refuses every host, so the request has to fail as offline.
    HttpClientConfig offline;
    offline.reachable = [](std::string_view) { return false; };
    // In each timeout row one limit is clearly the shorter, so the failure shows which one ended
    // the request: 300 ms in total against 1000 to connect gives Timeout, 200 ms to connect
    // against 5000 in total gives ConnectTimeout.
    const std::vector<Case> cases = {
        {"stalled past the total limit", server.url("/stall"), withLimits(1000, 300), HttpFailure::Timeout},
        {"slower than the total limit", server.url("/slow"), withLimits(1000, 300), HttpFailure::Timeout},
        {"connection never accepted", unanswered.url(), withLimits(200, 5000), HttpFailure::ConnectTimeout},
        {"nothing listening", "http://127.0.0.1:" + std::to_string(closed) + "/", {}, HttpFailure::Unreachable},
        {"dropped before the body", server.url("/drop"), {}, HttpFailure::Dropped},
        {"dropped mid-body", server.url("/drop-mid-body"), {}, HttpFailure::Dropped},
        {"unreadable status line", server.url("/garbage"), {}, HttpFailure::BadReply},
        {"body over 1 MiB with its length", server.url("/big"), {}, HttpFailure::TooLarge},
        {"body over 1 MiB without a length", server.url("/big-chunked"), {}, HttpFailure::TooLarge},
        {"body over a configured cap", server.url("/cap"), withLimits(1000, 5000, 4096), HttpFailure::TooLarge},
        {"untrusted certificate", secure.url("/"), {}, HttpFailure::Tls},
        {"no address configured", "", {}, HttpFailure::NoAddress},
        {"address without a scheme", "personal_rank.php", {}, HttpFailure::BadAddress},
        {"not a web address", "file:///etc/hostname", {}, HttpFailure::BadAddress},
        {"offline", "http://service.example/rank", offline, HttpFailure::Offline},
    };
    for (const auto& c : cases) {
        HttpClient client(c.config);
        const HttpResponse r = fetch(client, {.url = c.url});
        EXPECT_EQ(r.failure, c.expected) << c.what << ": got " << toString(r.failure) << " (" << r.reason << ")";
        EXPECT_FALSE(r.reason.empty()) << c.what;
        // A failed request reports no status, body or headers even when some had already arrived,
        // so a caller cannot take half a reply for a whole one.
        EXPECT_EQ(r.status, 0) << c.what;
        EXPECT_TRUE(r.body.empty() && r.headers.empty()) << c.what;
        EXPECT_EQ(client.pending(), 0u) << c.what;
    }
}

TEST(HttpClient, BodyExactlyAtTheCapIsWhole) {
    LoopbackServer server;
    for (const std::size_t cap : {std::size_t{4096}, kMiB}) {
        HttpClient client(withLimits(1000, 5000, cap));
        // A chunked reply does not announce its length, so the cap can be noticed only by counting
        // the bytes as they come in. Both ways must accept exactly the cap and refuse one byte
        // more.
        for (const bool chunked : {false, true}) {
            server.on("/at-cap", Reply::oversized(cap, chunked));
            server.on("/over-cap", Reply::oversized(cap + 1, chunked));
            const HttpResponse fits = fetch(client, {.url = server.url("/at-cap")});
            EXPECT_TRUE(fits.ok()) << cap << (chunked ? " chunked: " : ": ") << fits.reason;
            EXPECT_EQ(fits.body.size(), cap);
            EXPECT_EQ(fetch(client, {.url = server.url("/over-cap")}).failure, HttpFailure::TooLarge) << cap << chunked;
        }
    }
}

TEST(HttpClient, RequestsThatCannotStartFailOnTheNextPumpNotInsideSend) {
    HttpClientConfig offline;
    offline.reachable = [](std::string_view) { return false; };
    // The first request fails with "no address" although this client is also offline, so the
    // address is judged before reachability.
    HttpClient client(offline);
    std::vector<std::string> log;
    client.send({.url = ""}, [&](const HttpResponse& r) {
        log.push_back(toString(r.failure));
        // A retry from inside a completion waits for the pump after.
        client.send({.url = "http://service.example/"}, [&](const HttpResponse& again) { log.push_back(toString(again.failure)); });
    });
    // Nothing may run inside send, so a caller can finish its own setup before the completion
    // arrives. The failed request counts as pending until then.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(client.pending(), 1u);
    client.pump();
    // The retry is not in the log yet. If it ran in the same pump, a completion that resends on
    // every failure would keep that pump from ever returning.
    EXPECT_EQ(log, (std::vector<std::string>{"no address"}));
    client.pump();
    EXPECT_EQ(log, (std::vector<std::string>{"no address", "offline"}));
    EXPECT_EQ(client.pending(), 0u);
}

TEST(HttpClient, QueryAndFormValuesArriveAsSentInOrder) {
    LoopbackServer server;
    server.on("/rank.php", Reply::json("{}"));
    // The values contain characters that have a meaning of their own in a query, such as &, =, +,
    // %, # and ?, as well as UTF-8, a line break and an empty value. They are compared as an
    // ordered list, so a changed order fails too.
    const HttpParams odd = {
        {"first_name", "Zoë Ann"},   {"last_name", "O'Neil & Sons"}, {"eq", "a=b=c"},
        {"plus", "1+1"},             {"pct", "100%"},                {"hash", "#tag?x"},
        {"empty", ""},               {"utf8", "日本語 ✓"},            {"lines", "one\ntwo"},
        {"high_score", "12345"},     {"name with space", "v"},
    };
    HttpClient client;
    for (const HttpMethod method : {HttpMethod::Get, HttpMethod::Post}) {
        HttpRequest req{.method = method, .url = server.url("/rank.php?v=2")};
        (method == HttpMethod::Get ? req.query : req.form) = odd;
        ASSERT_TRUE(fetch(client, req).ok());
        const auto got = server.requests().back();
        EXPECT_EQ(got.method, method == HttpMethod::Get ? "GET" : "POST");
        EXPECT_EQ(got.path, "/rank.php");
        test::Pairs expected = odd;
        if (method == HttpMethod::Get) {
            expected.insert(expected.begin(), {"v", "2"});  // the address's own query comes first
            EXPECT_EQ(got.query, expected);
            // A raw space would end the address early in the request line, so it has to be
            // escaped.
            EXPECT_EQ(got.rawQuery.find(' '), std::string::npos);
        } else {
            // For a POST the address keeps its own query, and the fields travel in the body alone.
            EXPECT_EQ(got.query, (test::Pairs{{"v", "2"}}));
            EXPECT_EQ(got.form, expected);
        }
    }
    // A POST without fields still sends an (empty) form.
    ASSERT_TRUE(fetch(client, {.method = HttpMethod::Post, .url = server.url("/rank.php")}).ok());
    EXPECT_EQ(server.requests().back().method, "POST");
    EXPECT_EQ(server.requests().back().body, "");
}

TEST(HttpClient, PumpReturnsWhileTheServerStalls) {
    LoopbackServer server;
    server.on("/stall", Reply::stall("released"));
    HttpClient client;
    Outcome out;
    client.send({.url = server.url("/stall")}, out.record());
    // Waits until the server has the request, so the pumps that follow meet a reply that is being
    // held back and not a connection still being made.
    ASSERT_TRUE(pumpUntil(client, [&] { return server.requests().size() == 1; }));
    // Had a pump waited for the reply, this loop would hang, since the stall is released after it.
    for (int frame = 0; frame < 30; ++frame) client.pump();
    EXPECT_EQ(out.calls, 0);
    EXPECT_EQ(client.pending(), 1u);
    server.releaseStalls();
    ASSERT_TRUE(pumpUntil(client, [&] { return out.calls > 0; }));
    EXPECT_EQ(out.response.body, "released");
}

TEST(HttpClient, CancelledRequestsNeverComplete) {
    LoopbackServer server;
    server.on("/stall", Reply::stall());
    server.on("/quick", Reply::json("{}"));
    // Each run sends a request that records into the Outcome and sees to its cancelling. The
    // cancelling may itself happen during the pumps that follow the run.
    struct Case {
        const char* what;
        std::function<void(HttpClient&, Outcome&)> run;
    };
    const std::vector<Case> cases = {
        {"sent, before its first pump",
         [&](HttpClient& c, Outcome& o) { EXPECT_TRUE(c.cancel(c.send({.url = server.url("/quick")}, o.record()))); }},
        {"in flight, with its answer waiting to be read",
         [&](HttpClient& c, Outcome& o) {
             const auto id = c.send({.url = server.url("/stall")}, o.record());
             // The server is shared by all cases and remembers earlier requests, so the wait
             // compares with a baseline and not with a fixed count.
             const auto before = server.requests().size();
             pumpUntil(c, [&] { return server.requests().size() > before; });
             server.releaseStalls();
             // Gives the released reply time to reach this side while nothing pumps, so the cancel
             // comes when the answer is there but not yet read.
             std::this_thread::sleep_for(30ms);
             EXPECT_TRUE(c.cancel(id));
         }},
        {"failed at once, before the next pump",
         [&](HttpClient& c, Outcome& o) { EXPECT_TRUE(c.cancel(c.send({.url = ""}, o.record()))); }},
        {"by an earlier completion of the same pump",
         [&](HttpClient& c, Outcome& o) {
             // The first completion needs an id that exists only after the second send. Both hold
             // the shared value, which must outlive this function because the completion runs in a
             // later pump.
             auto later = std::make_shared<HttpRequestId>(0);
             c.send({.url = ""}, [&c, later](const HttpResponse&) { EXPECT_TRUE(c.cancel(*later)); });
             *later = c.send({.url = ""}, o.record());
         }},
        {"its owner scope closed",
         [&](HttpClient& c, Outcome& o) {
             // At the reset the scope owns two requests in different states, one on its way to the
             // server and one that has failed but not been reported. Closing it must silence both.
             auto scope = std::make_unique<HttpRequestScope>(c);
             scope->send({.url = server.url("/stall")}, o.record());
             c.pump();
             scope->send({.url = ""}, o.record());
             scope.reset();
             server.releaseStalls();
         }},
    };
    for (const auto& c : cases) {
        HttpClient client;
        Outcome cancelled;
        c.run(client, cancelled);
        pumpUntil(client, [&] { return client.pending() == 0; });
        // Further pumps after nothing is pending, so that a late completion would be counted.
        for (int i = 0; i < 5; ++i) client.pump();
        EXPECT_EQ(cancelled.calls, 0) << c.what;
        EXPECT_EQ(client.pending(), 0u) << c.what;
    }
}

TEST(HttpClient, AScopeCancelsOnlyItsOwnAndMayOutliveTheClient) {
    LoopbackServer server;
    server.on("/quick", Reply::json("{}"));
    // Held by pointer so that it can be destroyed while the scope on the stack lives on.
    auto client = std::make_unique<HttpClient>();
    Outcome mine, theirs;
    HttpRequestScope scope(*client);
    scope.send({.url = server.url("/quick")}, mine.record());
    client->send({.url = server.url("/quick")}, theirs.record());
    // Drops the first request and leaves the one sent directly through the client, although both
    // go to the same path.
    scope.cancelAll();
    ASSERT_TRUE(pumpUntil(*client, [&] { return theirs.calls > 0; }));
    EXPECT_EQ(mine.calls, 0);
    // The scope still works after cancelAll, and outlives the client harmlessly.
    scope.send({.url = server.url("/quick")}, mine.record());
    ASSERT_TRUE(pumpUntil(*client, [&] { return mine.calls > 0; }));
    scope.send({.url = server.url("/quick")}, mine.record());
    // The request just sent is still open, and destroying the client must drop it without running
    // its completion.
    client.reset();
    // With the client gone, the scope sends nothing and returns 0. The count stays at 1, from the
    // request made after cancelAll.
    EXPECT_EQ(scope.send({.url = server.url("/quick")}, mine.record()), 0u);
    EXPECT_EQ(mine.calls, 1);
}

TEST(HttpClient, ClosingTheClientInsideACompletionStopsTheRest) {
    auto client = std::make_unique<HttpClient>();
    int ran = 0;
    client->send({.url = ""}, [&](const HttpResponse&) {
        ++ran;
        // Destroys the client while its own pump is on the stack. Once the completion returns,
        // that pump must not touch the client's members again, nor go on to the second request,
        // which had failed just the same.
        client.reset();
    });
    client->send({.url = ""}, [&](const HttpResponse&) { ++ran; });
    client->pump();
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(client);
}

TEST(HttpClient, FiftyRequestsAtOnceEachCompleteOnceWithTheirOwnReply) {
    LoopbackServer server;
    // Answers with the value of the first query parameter, so each reply identifies the request it
    // belongs to.
    server.on("/echo", [](const test::RecordedRequest& r) { return Reply::json(r.query.at(0).second); });
    HttpClient client;
    constexpr int kRequests = 50;
    // Sized in advance, because completions write by index and may run in any order. Each captures
    // its own i by value; a reference would point to a loop variable that no longer exists.
    std::vector<int> calls(kRequests, 0);
    std::vector<std::string> bodies(kRequests);
    for (int i = 0; i < kRequests; ++i)
        client.send({.url = server.url("/echo"), .query = {{"n", std::to_string(i)}}}, [&, i](const HttpResponse& r) {
            ++calls[i];
            // Keeps the reason on failure, so a mismatch below prints why the request failed.
            bodies[i] = r.ok() ? r.body : r.reason;
        });
    EXPECT_EQ(client.pending(), static_cast<std::size_t>(kRequests));
    ASSERT_TRUE(pumpUntil(client, [&] { return client.pending() == 0; }));
    for (int i = 0; i < kRequests; ++i) {
        EXPECT_EQ(calls[i], 1) << i;
        EXPECT_EQ(bodies[i], std::to_string(i)) << i;
    }
    // Exactly 50 arrivals, so no request was sent twice on the way to its one completion.
    EXPECT_EQ(server.requests().size(), static_cast<std::size_t>(kRequests));
}

TEST(HttpClient, SettlingPumpsDeliverEachReplyOnThePumpAfterItsRequest) {
    LoopbackServer server;
    server.on("/quick", Reply::json("{}"));
    server.on("/slow", Reply::slow(60ms));
    server.on("/stall", Reply::stall());
    // The total limit of 400 ms lies above the 60 ms of the slow reply and bounds the stalled one,
    // which would otherwise hold up its pump.
    HttpClientConfig config = withLimits(1000, 400);
    config.settleEachPump = true;
    HttpClient client(config);
    for (const char* path : {"/quick", "/slow", "/stall", "/quick"}) {
        Outcome out;
        client.send({.url = server.url(path)}, out.record());
        EXPECT_EQ(out.calls, 0) << path;
        // In this mode a single pump stays until the request has ended, by reply or by time limit,
        // so one call is enough for every path here.
        client.pump();
        EXPECT_EQ(out.calls, 1) << path;
        EXPECT_EQ(out.response.failure, std::string(path) == "/stall" ? HttpFailure::Timeout : HttpFailure::None) << path;
    }
}
