#pragma once
// The run's private state for tests and benchmarks that set up a moment by hand
// (a rider mid-grind, one hit from the end, in super mode) or feed it made-up segments.
#include <cstddef>
#include <utility>

#include "src/game/engine/engine.h"

struct EngineTestAccess {
    static engine::Rider& rider(Engine& e) { return e.rider_; }
    static void setSegment(Engine& e, int number, engine::SegmentData d) {
        e.modules_[static_cast<size_t>(number)] = std::move(d);
    }
    static void placeRail(Engine& e, const engine::GrindEntry& g, float origin) {
        e.placeRail(g, origin, e.lists_[static_cast<size_t>(e.newestList_)]);
    }
    static int& orderIndex(Engine& e) { return e.orderIndex_; }
};
