/*
 * Tries plat::probe and plat::openUrl against a loopback server, a closed port and addresses that
 * are not http. The timed tests read a steady clock first and bound the elapsed seconds at the
 * end, so a right answer that comes too late still fails.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/net/probe.h"
#include "tests/support/loopback_server.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

TEST(ProbeTest, AnyHttpAnswerCountsAsOnline) {
    test::LoopbackServer server;
    server.on("/", test::Reply::oversized(1 << 20));
    const auto t0 = Clock::now();
    EXPECT_TRUE(plat::probe(server.url("/")));
    EXPECT_TRUE(plat::probe(server.url("/missing")));
    EXPECT_LT(secondsSince(t0), 2.0);  // the large body is not downloaded
}

TEST(ProbeTest, ClosedPortIsOfflineAtOnce) {
    const int port = test::closedPort();
    const auto t0 = Clock::now();
    EXPECT_FALSE(plat::probe("http://127.0.0.1:" + std::to_string(port) + "/"));
    EXPECT_LT(secondsSince(t0), 1.0);
}

TEST(ProbeTest, ServerThatNeverAnswersIsOfflineAfterTheTimeOut) {
    test::LoopbackServer server;
    server.on("/stall", test::Reply::stall());
    const auto t0 = Clock::now();
    EXPECT_FALSE(plat::probe(server.url("/stall"), {.connectMs = 300, .totalMs = 500}));
    const double took = secondsSince(t0);
    // 0.4 s lies between the 300 ms connect limit and the 500 ms total, so a probe that gave up
    // when the connect limit ran out would fail here.
    EXPECT_GE(took, 0.4);
    EXPECT_LT(took, 2.0);
}

TEST(ProbeTest, OnlyWebAddressesAreProbedOrOpened) {
    for (const char* address : {"file:///index.html", "ftp://127.0.0.1/", "javascript:alert(1)", ""}) {
        EXPECT_FALSE(plat::probe(address)) << address;
        EXPECT_FALSE(plat::openUrl(address)) << address;
    }
}

} // namespace
