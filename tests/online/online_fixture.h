#pragma once
// A whole game pointed at the loopback double of the social network and the web
// service, with the engine's real social client and a browser that follows the
// authorisation page's redirect back to the game.
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/display/text.h"
#include "src/common/utilities.h"
#include "src/main/game.h"
#include "src/main/social_link.h"
#include "tests/menus/menus_fixture.h"
#include "tests/support/harness.h"
#include "tests/support/online_double.h"
#include "tests/support/stand_in.h"

namespace online_test {

struct Alert {
    std::string title, message;
};

// The alerts up now, oldest first.
inline std::vector<Alert> alerts(Game& g) {
    std::vector<Alert> out;
    for (const auto& n : g.app.root()->children()) {
        auto a = std::dynamic_pointer_cast<plat::Group>(n);
        if (!a || a->name != "alert") continue;
        auto title = std::dynamic_pointer_cast<plat::Text>(a->field("txt_title"));
        auto body = std::dynamic_pointer_cast<plat::Text>(a->field("txt_value"));
        out.push_back({title ? title->text() : "", body ? body->text() : ""});
    }
    return out;
}

inline test::Harness::Options pointedAt(const test::OnlineDouble& net, int width, int height) {
    test::Harness::Options o;
    o.width = width;
    o.height = height;
    o.configure = [&net](GameConfig& c) { net.configure(c); };
    return o;
}

struct OnlineGame {
    test::OnlineDouble net;
    test::Harness h;
    int browsed = 0;

    explicit OnlineGame(int width = 1366, int height = 768) : h(pointedAt(net, width, height)) {
        menus_test::toTitle(h);
        game().social = std::make_unique<PlatformSocial>(game(), [this](const std::string& url) {
            ++browsed;
            return test::OnlineDouble::browse(url);
        });
    }
    Game& game() { return h.game(); }

    // Frames until the condition holds (the network answers in real time).
    bool until(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            h.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    // Frames until nothing new has reached the double for a while.
    void settle(int quietFrames = 25) {
        size_t seen = net.server.requests().size();
        int quiet = 0;
        for (int i = 0; i < 2000 && quiet < quietFrames; ++i) {
            h.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            const size_t now = net.server.requests().size();
            quiet = now == seen && game().platform.http().pending() == 0 ? quiet + 1 : 0;
            seen = now;
        }
    }
    void connectedProfile() {
        game().fbUserData = {{"id", "1001"}, {"first_name", "Ana"}, {"last_name", "Ruiz"}};
    }
};

// The query of a recorded request as name=value pairs, in order.
inline std::vector<std::pair<std::string, std::string>> queryOf(const test::RecordedRequest& r) { return r.query; }

} // namespace online_test
