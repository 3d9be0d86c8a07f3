#pragma once
// The run at its busiest, as a player meets it, for the busy-frame benchmark and
// the steady-frame tests: one bird wave after another (as level-ups start them),
// three pedestrians and a truck on the street ahead, a blue bird hovering with
// its bomb, around level 10, in a normal run or in super mode. The rider never falls.
#include <algorithm>

#include "src/game/engine/engine.h"
#include "src/main/game.h"
#include "tests/support/engine_access.h"

namespace test {

inline bool isPedestrian(const plat::Node& n) {
    for (const char* who : {"cop", "girl", "stickup", "paparazzi", "trashcan"})
        if (n.id == who) return true;
    return false;
}

// One frame's upkeep of the moment, before the frame runs.
inline void keepBusy(Engine& e, bool super) {
    auto& r = EngineTestAccess::rider(e);
    r.health = 1 << 20;
    if (super && !r.hasSpecial) e.setToSpecial();
    if (super) r.specialTick = std::max(r.specialTick, 300);
    if (!e.isBirdSequence() && e.pendingWaveTimers() == 0) e.startBirdSequence();
    auto obstacles = e.getObstacles();
    const float x = e.getPlayerX();
    size_t ahead = 0;
    bool truck = false, blue = false;
    for (const auto& c : obstacles->children()) {
        ahead += c->x > x && isPedestrian(*c);
        truck = truck || c->id == "truck";
        blue = blue || c->id == "birdBlue";
    }
    // People and trucks keep off the street during a wave; these were there before it.
    const bool wave = e.isBirdSequence();
    if (wave) e.endBirdSequence();
    if (!truck) e.addTruck(x + 1600, 162);
    if (ahead < 3) e.addPedestrian(x + 1200 + 350 * static_cast<float>(ahead), 200);
    if (wave) e.world()->setProp("isBirdSequence", 1);  // the same wave goes on
    if (!blue)
        if (auto bird = e.addBird(3)) {
            bird->x = x + 600;
            e.holdBird(bird);
        }
}

// From a booted game with the title up: the screens closed as PLAY closes them, a
// run started, some segments in, then level 7, from where the HUD's own level-ups
// carry it past 10; every frame kept busy. `step` runs one frame.
template <class Step>
void startBusyRun(Game& g, bool super, Step&& step) {
    for (const auto& alias : g.screens.aliases())
        if (g.screens.isBuilt(alias)) g.screens.killModule(alias);
    Engine& e = *g.engine;
    e.startGame();
    auto frame = [&] {
        keepBusy(e, super);
        step();
    };
    for (int i = 0; i < 600; ++i) frame();
    while (e.level() < 7) e.increaseDifficulty();
    for (int i = 0; i < 900; ++i) frame();
}

} // namespace test
