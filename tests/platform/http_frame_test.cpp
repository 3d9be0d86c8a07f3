/*
 * Runs a headless platform against a loopback HTTP server to pin down when reply callbacks fire
 * relative to frames. Each test builds its own server, data directory and platform, sends a
 * request, then drives frames by hand and checks what the callback recorded. The settle flag
 * passed to headless decides whether frames wait for replies or run on without them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/platform.h"
#include "tests/support/harness.h"
#include "tests/support/loopback_server.h"

using namespace plat;
using namespace std::chrono_literals;

namespace {

std::unique_ptr<Platform> headless(const test::TempDir& data, bool settle) {
    PlatformConfig cfg;
    cfg.resourceDir = KR_SOURCE_RESOURCES;
    cfg.dataDir = data.path().string();
    cfg.headless = true;
    cfg.render = false;
    cfg.http.settleEachPump = settle;
    return Platform::create(cfg);
}

} // namespace

// Completions land inside a frame after its listeners and the physics contacts.
TEST(HttpFrame, CompletionsRunAfterListenersAndContacts) {
    test::LoopbackServer server;
    server.on("/rank", test::Reply::json(R"({"rank":3})"));
    test::TempDir data;
    auto p = headless(data, true);
    ASSERT_TRUE(p);
    std::vector<std::string> log;
    p->physics().start();
    p->physics().addBody("floor", {.type = b2_staticBody}, {{.width = 200, .height = 20}});
    auto box = p->physics().addBody("box", {.y = 5}, {{.width = 20, .height = 20}});  // already touching
    box->onCollision = [&](const Contact& c) {
        // Other phases are skipped, so a contact adds one entry when it starts and the exact
        // comparison below holds.
        if (c.phase == ContactPhase::Began) log.push_back("contact");
    };
    p->app().enterFrame().add("log", [&](const FrameEvent&) { log.push_back("enterFrame"); });
    // Sent before the only frame, so the reply must arrive within that one call; this relies on
    // settle being true.
    p->http().send({.url = server.url("/rank")}, [&](const HttpResponse& r) { log.push_back("reply " + r.body); });
    p->frame();
    EXPECT_EQ(log, (std::vector<std::string>{"enterFrame", "contact", R"(reply {"rank":3})"}));
}

// By default no frame waits: frames run on while the server stalls.
TEST(HttpFrame, FramesRunOnWhileARequestStalls) {
    test::LoopbackServer server;
    server.on("/stall", test::Reply::stall("late"));
    test::TempDir data;
    auto p = headless(data, false);
    ASSERT_TRUE(p);
    std::string body;
    p->http().send({.url = server.url("/stall")}, [&](const HttpResponse& r) { body = r.body; });
    // One deadline covers both waits, so a lost request or reply ends in a failed check instead of
    // a hang.
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (server.requests().empty() && std::chrono::steady_clock::now() < end) p->frame();
    // The server already has the request here, so these 20 frames run while its reply is held
    // back.
    for (int i = 0; i < 20; ++i) p->frame();
    EXPECT_EQ(body, "");
    server.releaseStalls();
    while (body.empty() && std::chrono::steady_clock::now() < end) {
        p->frame();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(body, "late");
}

// Headless runs that settle get each reply on the frame after its request,
// however long the loopback server takes.
TEST(HttpFrame, SettledHeadlessFramesGetRepliesOnTheNextFrame) {
    test::LoopbackServer server;
    server.on("/slow", test::Reply::slow(80ms, "late"));
    test::TempDir data;
    auto p = headless(data, true);
    ASSERT_TRUE(p);
    // Stays -1 if no reply arrives, which fails the final check.
    int repliedAt = -1;
    p->app().enterFrame().add("ask", [&](const FrameEvent& e) {
        if (e.frame == 3)
            p->http().send({.url = server.url("/slow")}, [&](const HttpResponse& r) {
                EXPECT_EQ(r.body, "late");
                repliedAt = p->app().frameCount();
            });
    });
    // Nothing sleeps between these frames, so the 80 ms reply is only in time if a frame waits for
    // it. A reply landing on a later frame would record a number above 3.
    for (int i = 0; i < 5; ++i) p->frame();
    EXPECT_EQ(repliedAt, 3);
}
