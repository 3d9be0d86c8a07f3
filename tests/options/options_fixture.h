#pragma once
// Boots to the title or into a paused run and opens the options panel there; touches
// the panel's parts by name; a stand-in social plugin that records what it was asked.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/display/text.h"
#include "src/game/engine/engine.h"
#include "src/game/gui/gui.h"
#include "src/main/game.h"
#include "src/menus/options.h"
#include "tests/menus/menus_fixture.h"
#include "tests/support/harness.h"

namespace options_test {

// The panel has faded in far enough to be touched 100 ms after it opens; all in by 300.
inline constexpr double kShownMs = 350;

inline plat::NodePtr part(Game& g, const std::string& path) {
    return g.screens.get<Options>() && g.screens.get<Options>()->root() ? g.screens.get<Options>()->root()->findPath(path) : nullptr;
}

inline std::string label(Game& g, const std::string& path) {
    auto t = std::dynamic_pointer_cast<plat::Text>(part(g, path));
    return t ? t->text() : "<no text at " + path + ">";
}

// A touch (began, ended) at the centre of a display object.
inline void touchNode(test::Harness& h, const plat::NodePtr& n) {
    ASSERT_TRUE(n);
    float wx, wy;
    plat::App::toWindow(*n, 0, 0, wx, wy);
    h.game().app.queueTouch(plat::TouchPhase::Began, wx, wy);
    h.game().app.queueTouch(plat::TouchPhase::Ended, wx, wy);
    h.step();
}

inline void touchPart(test::Harness& h, const std::string& path) { touchNode(h, part(h.game(), path)); }

// Whether a touch at the object's centre reaches it.
inline bool touchable(test::Harness& h, const plat::NodePtr& n) {
    float wx, wy;
    plat::App::toWindow(*n, 0, 0, wx, wy);
    for (const auto& hit : h.game().app.hitTest(wx, wy))
        if (hit == n) return true;
    return false;
}

inline bool switchOn(Game& g, const std::string& name) { return part(g, "main." + name)->prop("on", -1) == 1; }

// Over the title, opened by its settings icon.
inline void openOverTitle(test::Harness& h) {
    menus_test::toTitle(h);
    EXPECT_TRUE(h.tapAt(menus_test::kSettings));
    h.runMs(kShownMs);
}

// PLAY from the title, until the run's pause button has slid in; the button, or nullptr
// when the run never showed it.
inline plat::NodePtr playUntilPauseShows(test::Harness& h) {
    EXPECT_TRUE(h.tapAt(menus_test::kPlay));  // PLAY
    for (int i = 0; i < 200 && !h.game().isInGame; ++i) h.runMs(100);
    if (!h.game().isInGame) return nullptr;
    auto pause = h.game().gui->root()->findPath("pause");
    for (int i = 0; pause && i < 60 && pause->alpha != 1.f; ++i) h.runMs(50);
    return pause;
}

// PLAY, then the run's pause button as soon as it shows; the panel is up on return.
inline bool openInRun(test::Harness& h) {
    menus_test::toTitle(h);
    auto pause = playUntilPauseShows(h);
    auto hit = pause ? h.game().gui->root()->findPath("pause.hit") : nullptr;
    if (!hit) return false;
    touchNode(h, hit);
    h.runMs(200 + kShownMs);
    return h.game().screens.get<Options>()->isBuilt() && h.game().screens.get<Options>()->context() == "pause";
}

// The social network as the panel sees it.
struct FakeSocial {
    bool ready = true;
    std::optional<std::vector<std::string>> granted;  // none: no access token
    std::vector<std::vector<std::string>> logins;     // permissions asked, per login
    int logouts = 0;
    SocialCalls::Listener listener;

    // The game's plugin forwards to this record, which must outlive its use.
    void install(Game& g) {
        struct Plugin : SocialCalls {
            FakeSocial* fake;
            explicit Plugin(FakeSocial* f) : fake(f) {}
            bool isReady() override { return fake->ready; }
            std::optional<std::vector<std::string>> accessToken() override { return fake->granted; }
            void login(Listener l, const std::vector<std::string>& perms) override {
                fake->listener = std::move(l);
                fake->logins.push_back(perms);
            }
            void logout(Listener l) override {
                fake->listener = std::move(l);
                ++fake->logouts;
            }
        };
        g.social = std::make_unique<Plugin>(this);
    }
    void report(const std::string& phase, const std::string& type = "session") {
        if (listener) listener(type, phase);
    }
};

} // namespace options_test
