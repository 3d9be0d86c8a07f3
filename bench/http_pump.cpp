// What the HTTP client costs a frame: one pump with 20 requests waiting on a
// stalled server, and the longest pump over two seconds of 60 Hz frames while
// requests stall, connect to nowhere and run into their time-outs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/net/http_client.h"
#include "tests/support/loopback_server.h"

namespace {

using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

// Pumps until the server has seen that many requests (the transfers are then all
// connected and waiting) or a second has passed.
void settleIn(plat::HttpClient& client, const test::LoopbackServer& server, std::size_t count) {
    const auto end = Steady::now() + 1s;
    while (server.requests().size() < count && Steady::now() < end) {
        client.pump();
        std::this_thread::sleep_for(1ms);
    }
}

void pumpTwentyPending(benchmark::State& state) {
    test::LoopbackServer server({.workers = 24});
    server.on("/stall", test::Reply::stall());
    plat::HttpClient client;
    int completions = 0;
    for (int i = 0; i < 20; ++i) client.send({.url = server.url("/stall")}, [&](const plat::HttpResponse&) { ++completions; });
    settleIn(client, server, 20);
    if (server.requests().size() < 20) state.SkipWithError("the requests did not reach the server");
    for (auto _ : state) client.pump();
    state.counters["pending"] = static_cast<double>(client.pending());
    state.counters["completions"] = completions;
    server.releaseStalls();
}
BENCHMARK(pumpTwentyPending)->Unit(benchmark::kMicrosecond);

void longestFrameWhileStalled(benchmark::State& state) {
    test::LoopbackServer server;
    test::UnansweredPort nowhere;
    server.on("/stall", test::Reply::stall());
    plat::HttpClientConfig config;
    config.limits.connectMs = 500;  // both time-outs fire inside the measured frames
    config.limits.totalMs = 1000;
    for (auto _ : state) {
        plat::HttpClient client(config);
        int failures = 0;
        auto count = [&](const plat::HttpResponse& r) { failures += r.ok() ? 0 : 1; };
        client.send({.url = server.url("/stall")}, count);
        client.send({.url = nowhere.url()}, count);
        double longestMs = 0, totalMs = 0;
        constexpr int kFrames = 120;
        auto next = Steady::now();
        for (int frame = 0; frame < kFrames; ++frame) {
            const auto t0 = Steady::now();
            client.pump();
            const double ms = std::chrono::duration<double, std::milli>(Steady::now() - t0).count();
            longestMs = std::max(longestMs, ms);
            totalMs += ms;
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
        state.counters["longest_ms"] = longestMs;
        state.counters["mean_us"] = totalMs * 1000 / kFrames;
        state.counters["failures"] = failures;  // 2: the stall timed out, the connect did too
        server.releaseStalls();
    }
}
BENCHMARK(longestFrameWhileStalled)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
