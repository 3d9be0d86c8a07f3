// Plays the social network and the game's web service on this machine, so the
// whole online part can be tried by hand: start it, then start the game with the
// options it prints. Ends with Ctrl+C.
#include <csignal>
#include <cstdio>
#include <thread>

#include "tests/support/online_double.h"

namespace {
volatile std::sig_atomic_t stop = 0;
}

int main() {
    std::signal(SIGINT, [](int) { stop = 1; });
    std::signal(SIGTERM, [](int) { stop = 1; });
    test::OnlineDouble net;
    net.change([](test::OnlineDouble::World& w) {
        w.ownScore = 1200;
        w.friends = {{"2002", "Bo Li", 8000}, {"1001", "Ana Ruiz", 1200}, {"3003", "Cy Moreau", 950}, {"4004", "Dee", 40}};
    });
    std::printf("Playing the social network and the web service on 127.0.0.1:%d\n", net.server.port());
    std::printf("Start the game with:\n  scripts/play --graph %s --web %s --app-id %s\n", net.graphUrl().c_str(),
                net.webUrl().c_str(), test::OnlineDouble::kAppId);
    std::fflush(stdout);
    size_t seen = 0;
    while (!stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const auto all = net.server.requests();
        for (; seen < all.size(); ++seen) std::printf("  %s %s\n", all[seen].method.c_str(), all[seen].path.c_str());
        std::fflush(stdout);
    }
    return 0;
}
