#pragma once
// A booted game with the run's world built and its loop registered as the run
// start does, on the virtual clock with a fixed seed. The menus are hidden so
// that taps reach the run.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/display/shapes.h"
#include "src/game/engine/engine.h"
#include "src/main/game.h"
#include "tests/support/engine_access.h"
#include "tests/support/harness.h"

namespace runtest {

inline test::Harness::Options options(int w = 1366, int h = 768) {
    test::Harness::Options o;
    o.width = w;
    o.height = h;
    o.launchType = "Apple";
    return o;
}

class RunWorld {
public:
    explicit RunWorld(test::Harness::Options o = options()) : h(std::move(o)) {
        h.game().userdata["tutorials"]["main"] = true;  // no first-launch slides once the title is up
        // Past the loading screen, so nothing of start-up lands in the middle of a test.
        h.runMs(10000);
        if (auto menus = h.game().layer_menus) menus->visible = false;
        engine().loadData();
        engine().buildModule();
        if (auto black = h.game().layer_modal->field("black")) black->alpha = 0;
    }
    Engine& engine() { return *h.game().engine; }
    engine::Rider& rider() { return EngineTestAccess::rider(engine()); }
    void start() {
        engine().beginRun();
    }
    float x() const { return const_cast<RunWorld*>(this)->rider().body->x(); }
    float y() const { return const_cast<RunWorld*>(this)->rider().body->y(); }
    float vy() const {
        float vx, vyv;
        const_cast<RunWorld*>(this)->rider().body->getVelocity(vx, vyv);
        return vyv;
    }
    // Steps until pred holds, at most max frames; false when it never did.
    template <class Pred>
    bool stepUntil(Pred pred, int max = 600) {
        for (int i = 0; i < max; ++i) {
            if (pred()) return true;
            h.step();
        }
        return pred();
    }
    void tap() { h.touch(plat::TouchPhase::Began, 0, 0); }
    plat::GroupPtr group(const std::string& name) { return engine().world()->fieldAs<plat::Group>(name); }

    test::Harness h;
};

} // namespace runtest
