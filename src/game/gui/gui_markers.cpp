/*
 * Keeps markers at the right edge for obstacles still off screen and starts an obstacle's
 * animation as it comes into view. updateMarkers pairs the children of the obstacle group with
 * pooled markers, sets each marker to its obstacle's height and shows or hides it by alpha. That
 * alpha doubles as memory of the last sweep: finding it at 1 when the obstacle is already in view
 * is what calls startIdleAnimation. Flags are read through the pointers of run.obstacleFlags if
 * that callback is set, otherwise from properties on the node.
 */
#include "src/game/engine/run_numbers.h"
#include "src/game/gui/gui.h"
#include "src/game/vfx/vfx.h"
#include "src/main/game.h"

namespace {

constexpr float kRightEdge = run::kStageHalfWidth;

// Matches part of the id, so birdRed and birdBlue share the bird pool, and an id with neither word
// falls to the person pool.
const char* markerPoolFor(const std::string& id) {
    if (id.find("bird") != std::string::npos) return "marker";
    if (id.find("truck") != std::string::npos) return "marker-truck";
    return "marker-person";
}

// When linked, a null pointer reads as false and the node's property is not consulted; writeFlag
// likewise drops a write to a null pointer.
bool readFlag(const plat::Node& obj, const bool* p, const char* name, bool linked) {
    if (linked) return p && *p;
    return obj.prop(name) != 0;
}

void writeFlag(plat::Node& obj, bool* p, const char* name, bool v, bool linked) {
    if (linked) {
        if (p) *p = v;
        return;
    }
    obj.setProp(name, v ? 1 : 0);
}

} // namespace

gui::ObstacleFlags Gui::flagsOf(plat::Node& obstacle) {
    return run.obstacleFlags ? run.obstacleFlags(obstacle) : gui::ObstacleFlags{};
}

void Gui::updateMarkers(const plat::GroupPtr& obstacles) {
    auto markerLayer = group("markers");
    if (!obstacles || !markerLayer) return;
    const auto world = world_.lock();
    const float worldX = world ? world->x : 0;
    const bool linked = static_cast<bool>(run.obstacleFlags);
    // Markers reached in this sweep are stamped with its number, which lets the last loop tell
    // which ones were passed over.
    const size_t stamp = ++markerSweep_;

    const auto& objects = obstacles->children();
    for (size_t i = 0; i < objects.size(); ++i) {
        const plat::NodePtr obj = objects[i];
        // 1. A marker for the object's whole life.
        auto it = findMarker(obj.get());
        // Markers are looked up by address, and a new obstacle may occupy the address of a
        // destroyed one. The expired weak pointer exposes the stale entry.
        if (it != markers_.end() && it->obstacle.expired()) {
            returnToPool(it->marker);
            markers_.erase(it);
            it = markers_.end();
        }
        if (it == markers_.end()) {
            const char* pool = markerPoolFor(obj->id);
            // Leaving here also skips the steps below for this obstacle, the bomb drop included.
            if (poolCount(pool) == 0) continue;  // no marker this frame; tried again the next
            auto m = takeFromPool(pool);
            markerLayer->insert(m);
            m->anchorX = 1;
            m->x = kRightEdge;
            m->setProp("baseX", kRightEdge);
            markers_.push_back({obj.get(), obj, m});
            // push_back may invalidate iterators, so the new entry is looked up afresh.
            it = markers_.end() - 1;
        }
        const plat::NodePtr marker = it->marker;
        marker->setProp("seen", static_cast<double>(stamp));
        // 2.
        marker->y = obj->y;
        const gui::ObstacleFlags flags = flagsOf(*obj);
        // 3. Red birds drift to the rider's height while still off screen.
        if (readFlag(*obj, flags.homing, "homing", linked) && marker->alpha == 1.f && run.getPlayer)
            if (auto player = run.getPlayer()) obj->y += player->y > obj->y ? 2.f : -2.f;
        // 4.
        const float left = obj->x + worldX - obj->width() * std::abs(obj->xScale) / 2;
        // The left edge must be more than 150 units inside the screen. An obstacle 100 wide counts
        // as in view with its centre 200 units inside, but not yet at 90.
        if (left + 150 < kRightEdge) {
            if (marker->alpha == 1.f) startIdleAnimation(obj);
            marker->alpha = 0;
        } else {
            marker->alpha = 1;
        }
        // 5. The blue bird stops once, 200 units into the screen, and drops its bomb.
        if (obj->id == "birdBlue" && left + 150 < kRightEdge - 200 && !readFlag(*obj, flags.didDrop, "didDrop", linked)) {
            // Set before the call, so that later sweeps find the flag and do not drop again.
            writeFlag(*obj, flags.didDrop, "didDrop", true, linked);
            game_.log("drop missile");
            if (run.holdBird) run.holdBird(obj);
        }
        // 6.
        if (readFlag(*obj, flags.markerFlash, "markerFlash", linked)) {
            // Lowered at once, so one raised flag gives one flash.
            writeFlag(*obj, flags.markerFlash, "markerFlash", false, linked);
            if (vfx.flashMarker) vfx.flashMarker(marker);
        }
    }
    // Markers of objects no longer in play stay hidden; those of destroyed objects go back.
    for (auto it = markers_.begin(); it != markers_.end();) {
        if (it->obstacle.expired()) {
            returnToPool(it->marker);
            it = markers_.erase(it);
            continue;
        }
        // The marker is hidden but keeps its entry, so an obstacle that returns to the group gets
        // the same one back.
        if (it->marker->prop("seen") != static_cast<double>(stamp)) it->marker->alpha = 0;
        ++it;
    }
}

// Puts parts back to their rest scale or height before animating, so that a value left by an
// earlier animation does not become the new base. Ids not listed get no animation.
void Gui::startIdleAnimation(const plat::NodePtr& obj) {
    auto g = std::dynamic_pointer_cast<plat::Group>(obj);
    if (!g) return;
    const std::string& id = obj->id;
    auto restYScale = [&](const char* part) {
        if (auto p = g->field(part)) p->yScale = static_cast<float>(p->prop("baseScale", p->yScale));
    };
    if (id == "cop" || id == "stickup" || id == "girl") {
        restYScale("img");
        if (game_.vfx) game_.vfx->bounceYScale(obj, 0.03f, 400);
    } else if (id == "paparazzi") {
        restYScale("img");
        if (game_.vfx) game_.vfx->flashPaparazzi(obj);
    } else if (id == "bird" || id == "birdRed") {
        for (const char* part : {"img", "wing01", "wing02"})
            if (auto p = g->field(part)) {
                p->y = static_cast<float>(p->prop("baseY", p->y));
                if (game_.vfx) game_.vfx->bounceBirdY(p);
            }
        for (const char* wing : {"wing01", "wing02"}) {
            restYScale(wing);
            if (auto w = g->field(wing); w && vfx.flapWing) vfx.flapWing(w);
        }
    } else if (id == "birdBlue") {
        for (const char* wing : {"wing01", "wing02"}) {
            restYScale(wing);
            if (auto w = g->field(wing); w && vfx.flapWing) vfx.flapWing(w);
        }
    }
}
