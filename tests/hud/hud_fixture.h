#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/shapes.h"
#include "platform/display/text.h"
#include "src/game/gui/gui.h"
#include "src/main/game.h"
#include "tests/support/stand_in.h"
#include "tests/support/harness.h"

namespace hudtest {

// The whole game booted headless past the loading screen's module load, with
// the HUD built afresh against a stand-in run that records what it is asked.
class HudTest : public ::testing::Test {
public:
    void SetUp() override { boot(); }

    void boot(test::Harness::Options o = {}) {
        h = std::make_unique<test::Harness>(std::move(o));
        h->runMs(2600);  // the loading screen has loaded the modules and built the HUD
        h->game().layer_loader->visible = false;  // it would take every touch until it closes
        // The countdown ends a multiplier with no time left; the ones tests set have a day.
        h->game().userdata["rollCountdown"] = h->game().platform.clock().epochSeconds() + 86400;
        ASSERT_TRUE(h->game().gui);
        gui = h->game().gui.get();
        gui->run = {};
        gui->run.getPowerupData = [this] { return std::pair<int, int>{healthTotal, dodgeTotal}; };
        gui->run.increaseDifficulty = [this] { ++levelUps; };
        gui->run.addPowerup = [this](float x, float y, const std::string& kind) { orders.push_back({x, y, kind}); };
        gui->run.getPlayerHasSpecial = [this] { return special; };
        gui->run.setToSpecial = [this] { ++superStarts; };
        gui->run.pauseEngine = [this] { ++pauses; };
        gui->run.holdBird = [this](const plat::NodePtr&) { ++holds; };
        gui->run.getPlayer = [this] { return player; };
        test::achievements(h->game()).onSet = [this](const std::string& type, int64_t n) { counted.push_back({type, n}); };
        gui->vfx.flashGameScreen = [this](double, double) { ++flashes; };
        gui->vfx.flapWing = [this](const plat::NodePtr&) { ++flaps; };
        gui->vfx.flashMarker = [this](const plat::NodePtr&) { ++markerFlashes; };
        test::standIn(h->game(), "options", [this](const std::string& from) { panels.push_back(from); });
        rebuild();
    }

    void rebuild() {
        gui->buildModule();
        gui->setEngineMain(world);
    }

    Game& game() { return h->game(); }
    nlohmann::ordered_json& userdata() { return h->game().userdata; }
    plat::NodePtr find(const std::string& path) const { return gui->root() ? gui->root()->findPath(path) : nullptr; }
    std::shared_ptr<plat::Text> text(const std::string& path) const {
        return std::dynamic_pointer_cast<plat::Text>(find(path));
    }
    std::string textOf(const std::string& path) const {
        auto t = text(path);
        return t ? t->text() : std::string("<none>");
    }
    void runMs(double ms) { h->runMs(ms); }

    struct Order {
        float x, y;
        std::string kind;
    };

    std::unique_ptr<test::Harness> h;
    Gui* gui = nullptr;
    int healthTotal = 3, dodgeTotal = 2;
    bool special = false;
    int levelUps = 0, superStarts = 0, pauses = 0, holds = 0, flashes = 0, flaps = 0, markerFlashes = 0;
    std::vector<Order> orders;
    std::vector<std::pair<std::string, int64_t>> counted;
    std::vector<std::string> panels;
    plat::GroupPtr world = std::make_shared<plat::Group>();
    plat::NodePtr player = std::make_shared<plat::Circle>(64);
};

} // namespace hudtest
