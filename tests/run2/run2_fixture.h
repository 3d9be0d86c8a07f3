#pragma once
// The whole game booted headless past its loading screen, with the run's world
// that start-up built; helpers to place objects, touch them and read the sounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/null_audio_device.h"
#include "src/game/engine/engine.h"
#include "src/game/gui/gui.h"
#include "src/main/game.h"
#include "tests/support/engine_access.h"
#include "tests/support/harness.h"

namespace run2 {

inline test::Harness::Options options(uint32_t seed = 7) {
    test::Harness::Options o;
    o.launchType = "Apple";
    o.seed = seed;
    return o;
}

class RunGame {
public:
    explicit RunGame(test::Harness::Options o = options()) : h(std::move(o)) {
        h.runMs(10000);  // past the loading screen and its warm-up
        if (auto menus = h.game().layer_menus) menus->visible = false;
    }
    Game& game() { return h.game(); }
    Engine& engine() { return *h.game().engine; }
    Gui& gui() { return *h.game().gui; }
    engine::Rider& rider() { return EngineTestAccess::rider(engine()); }
    // The run as the roll-in's end starts it.
    void start() {
        engine().startGame();
        h.step();
    }
    // A pool object put into play at (x, y), visible.
    plat::NodePtr place(const std::string& pool, float x, float y, const std::string& group = "obstacle") {
        auto obj = engine().getImageCache(pool);
        if (!obj) return nullptr;
        obj->visible = true;
        obj->alpha = 1;
        engine().putInWorld(obj, engine().world()->fieldAs<plat::Group>(group), x, y);
        return obj;
    }
    // The contact of the rider with an object, as the physics reports it.
    void contact(const plat::NodePtr& obj, bool began = true) {
        auto* p = engine().pooled(obj.get());
        ASSERT_TRUE(p && p->body) << "no body on " << (obj ? obj->id : "nothing");
        plat::Contact c{began ? plat::ContactPhase::Began : plat::ContactPhase::Ended, rider().body, p->body};
        engine().onPlayerCollision(c);
    }
    plat::NullAudioDevice& audio() { return dynamic_cast<plat::NullAudioDevice&>(h.platform().audio()); }
    size_t soundMark() { return audio().log().size(); }
    // The sounds started since the mark, in order.
    std::vector<std::string> soundsSince(size_t mark) {
        std::vector<std::string> out;
        const auto& log = audio().log();
        for (size_t i = mark; i < log.size(); ++i)
            if (log[i].event == "play" || log[i].event == "skip") out.push_back(log[i].name);
        return out;
    }
    bool played(size_t mark, const std::string& name) {
        for (const auto& s : soundsSince(mark))
            if (s == name) return true;
        return false;
    }
    plat::GroupPtr group(const std::string& name) { return engine().world()->fieldAs<plat::Group>(name); }
    int64_t ud(const std::string& key) { return game().userdata.value(key, int64_t{0}); }
    template <class Pred>
    bool stepUntil(Pred pred, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            h.step();
        }
        return pred();
    }

    test::Harness h;
};

} // namespace run2
