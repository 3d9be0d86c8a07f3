#pragma once
// The run's world with the effects handed its world, as a world build does.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "src/common/utilities.h"
#include "src/game/supers/supers.h"
#include "src/game/vfx/vfx.h"
#include "tests/run/run_fixture.h"

namespace vfxtest {

inline const char* const kParticlePools[] = {"stars", "pink", "spark", "fire", "p-roll", "smoke", "p-gem"};

class World : public runtest::RunWorld {
public:
    World() {
        vfx().setGroupMain(engine().world());
        game().userdata["skater"] = "skater06";
        // Let the world build's own animations settle, so tests can count what effects start.
        h.runMs(1500);
    }
    Game& game() { return h.game(); }
    Vfx& vfx() { return *h.game().vfx; }
    Supers& supers() { return *h.game().supers; }
    plat::GroupPtr backFX() { return group("backFX"); }
    plat::GroupPtr backFXB() { return group("backFXB"); }
    size_t pool(const std::string& id) { return engine().poolSize(id); }
    std::map<std::string, size_t> pools() {
        std::map<std::string, size_t> m;
        for (const char* id : kParticlePools) m[id] = pool(id);
        return m;
    }
    // Moves objects out of a pool until it holds `left` (they wait in a parked group).
    plat::GroupPtr drain(const std::string& id, size_t left) {
        auto park = std::make_shared<plat::Group>();
        engine().world()->insert(park);
        while (pool(id) > left) park->insert(engine().getImageCache(id));
        return park;
    }
    void ms(double t) { h.runMs(t); }
    // A new world for the skater (the vehicle is built with it) and a run started in it.
    void rebuildAs(const std::string& skater) {
        game().userdata["skater"] = skater;
        engine().buildModule();
        if (auto black = game().layer_modal->field("black")) black->alpha = 0;
        start();
    }
};

// The console lines written while fn runs.
template <class Fn>
std::string consoleOf(Fn fn) {
    testing::internal::CaptureStderr();
    fn();
    return testing::internal::GetCapturedStderr();
}

} // namespace vfxtest
