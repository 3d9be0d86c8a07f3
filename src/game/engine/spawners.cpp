/*
 * Puts birds, pedestrians, trucks, shoes and power-ups into the world. A spawner takes an idle
 * node from a pool, resets the state its last use left behind and hands it to putInWorld; it
 * returns null when nothing can be placed. Single birds come from a repeating timer, while a
 * level-up raises the speeds, shortens that timer and starts a wave of birds. During a wave the
 * "isBirdSequence" property of game_ holds back timed birds, pedestrians and trucks. The clear
 * methods at the end send nodes back to the cache.
 */
#include <algorithm>
#include <array>
#include <random>

#include "src/common/record.h"
#include "src/common/utilities.h"
#include "src/game/engine/engine.h"
#include "src/game/engine/run_numbers.h"
#include "src/game/gui/gui.h"
#include "src/game/vfx/vfx.h"
#include "src/main/game.h"

namespace {

constexpr float kGreySpeed = 450;

struct BirdKind {
    const char* pool;
    float speed;
};
// Bird kind k is entry k - 1. The speeds come to 450, 675 and 225.
constexpr BirdKind kBirds[] = {{"bird", kGreySpeed}, {"birdRed", 1.5f * kGreySpeed}, {"birdBlue", 0.5f * kGreySpeed}};

struct Walker {
    const char* pool;
    float dy;
};
// By bag value 1 to 5.
constexpr Walker kWalkers[] = {{"cop", 10}, {"stickup", 20}, {"paparazzi", 24}, {"girl", 16}, {"trashcan", 20}};

// The rows of a wave by its counter (2 to 7 and more).
const std::vector<int>& formation(int counter) {
    // Static, so the vectors are built once and the returned reference stays valid after the call.
    static const std::array<std::vector<int>, 6> rows = {{
        {2, 6},
        {2, 4, 6},
        {1, 3, 5, 7},
        {2, 3, 4, 5, 6},
        {1, 2, 3, 5, 6, 7},
        {1, 2, 3, 4, 5, 6, 7},
    }};
    // A counter below 2 gets the first formation and one above 7 the last: 1 gives {2, 6}, 9 gives
    // all seven rows.
    return rows[static_cast<size_t>(std::clamp(counter, 2, 7) - 2)];
}

} // namespace

// --- the bird timer

bool Engine::birdTimerActive() const { return birdTimer_ && g_.app.timers().isActive(*birdTimer_); }

void Engine::startBirdTimer() {
    cancelBirdTimer();
    // The interval is handed over when the timer is made, so a change of birdInterval_ takes
    // effect only through another startBirdTimer.
    birdTimer_ = g_.app.timers().performWithDelay(birdInterval_, [this](const plat::TimerEvent&) { onBirdTimer(); }, 0);
    birdTimerPaused_ = false;
}

void Engine::cancelBirdTimer() {
    if (birdTimer_) g_.app.timers().cancel(*birdTimer_);
    // The id is dropped along with the timer, so a second cancel does nothing.
    birdTimer_.reset();
    birdTimerPaused_ = false;
}

void Engine::onBirdTimer() {
    // The timer keeps running during a wave; its ticks just add no bird.
    if (!game_ || isBirdSequence()) return;
    addBird();
}

bool Engine::isBirdSequence() const { return game_ && game_->prop("isBirdSequence", 0) != 0; }

// --- level-ups

void Engine::increaseDifficulty() {
    if (!game_ || rider_.isDead) return;
    ++level_;
    lowSpeed += tuning_.SPEED_INC;
    highSpeed += tuning_.SPEED_INC;
    // The current speed is a copy of one of the two, so it must be taken again after both were
    // raised.
    runSpeed = rider_.hasSpeed ? highSpeed : lowSpeed;
    // Must be read before startBirdTimer, which clears the flag. Without it, a level-up during a
    // pause would leave the new timer running.
    const bool paused = birdTimerPaused_;
    // The interval never drops below 1000: with 1200 and an OBS_INC of 300 it becomes 1000, not
    // 900.
    birdInterval_ = std::max(1000.0, birdInterval_ - tuning_.OBS_INC);
    startBirdTimer();
    if (paused && birdTimer_) {
        g_.app.timers().pause(*birdTimer_);
        birdTimerPaused_ = true;
    }
    setNextTint();
    startBirdSequence();
}

// --- birds and waves

plat::NodePtr Engine::addBird(std::optional<int> kind, std::optional<float> givenY) {
    // The spawn point is measured from the rider's body, so without one there is no bird, not even
    // with a given y.
    if (!game_ || !rider_.body) return nullptr;
    const float x = rider_.body->x() + 4000;
    float y = rider_.body->y();
    int k = 1;
    // A kind outside 1 to 3 is treated like no kind at all and drawn by level.
    if (kind && *kind >= 1 && *kind <= 3) {
        k = *kind;
    } else {
        // From level 3 a bird is red one time in four. From level 5 a second draw can overrule
        // that: one in five red, one in five blue, otherwise the first draw stands. That makes 0.2
        // + 0.6 * 0.25 = 35% red, 20% blue and 45% plain.
        if (level_ >= 3 && std::uniform_int_distribution<int>(1, 4)(g_.rng) == 1) k = 2;
        if (level_ >= 5) {
            const int second = std::uniform_int_distribution<int>(1, 5)(g_.rng);
            if (second == 1) k = 2;
            else if (second == 2) k = 3;
        }
    }
    const BirdKind& bk = kBirds[k - 1];
    auto bird = getImageCache(bk.pool);
    if (!bird) return nullptr;
    engine::Pooled* p = pooled(bird.get());
    if (!p) return nullptr;
    p->f.speed = bk.speed;
    // Written for each kind, not just for the red one, because the record may still hold the value
    // of an earlier use.
    p->f.homing = k == 2;
    p->f.holdTick.reset();
    p->f.dropTick.reset();
    if (k == 3) {
        y = -264;
    } else {
        // Spreads the bird up to 25 units above or below the rider's height. Smaller y is higher
        // on the stage, so -350 is the upper limit and 200 the lower one.
        y += 25 - 50 * std::uniform_real_distribution<float>(0, 1)(g_.rng);
        if (y < -350) y = -350;
    }
    if (y > 200) y = 200;
    // Comes after the limits on purpose of order: a given height is taken as it is. The lowest
    // wave row, 260, would otherwise be pulled up to 200.
    if (givenY) y = *givenY;
    p->f.markerFlash = true;
    bird->visible = true;
    putInWorld(bird, getObstacles(), x, y);
    return bird;
}

// Schedules a whole wave in advance: one timer for each bird and a last one that ends the
// sequence. Level-ups call it after the bird timer was restarted.
void Engine::startBirdSequence() {
    if (!game_) return;
    game_->setProp("isBirdSequence", 1);
    const bool down = std::uniform_int_distribution<int>(1, 2)(g_.rng) == 1;
    ++waveCount_;
    const auto& rows = formation(waveCount_);
    // Each callback carries the life it was made in. If lifeGeneration_ has moved on when it
    // fires, it adds no bird and leaves the sequence flag alone.
    const unsigned gen = lifeGeneration_;
    // For the rows {2, 6} the birds come at 2500 and 3300, and the sequence ends at 4100 + 1000 =
    // 5100.
    double at = 2500;
    for (int row : rows) {
        // Rows are 90 units apart, counted from the top at -300 or from the bottom at 260. Row 2
        // is at -210 in a wave going down and at 170 in one going up.
        const float y = down ? -300.f + 90.f * static_cast<float>(row - 1) : 260.f - 90.f * static_cast<float>(row - 1);
        waveTimers_.push_back(g_.app.timers().performWithDelay(at, [this, gen, y](const plat::TimerEvent& e) {
            // A fired timer takes its own id out, so waveTimers_ holds just the pending ones for
            // cancelWaveTimers.
            std::erase(waveTimers_, e.id);
            if (gen == lifeGeneration_ && game_) addBird(1, y);
        }));
        at += 800;
    }
    waveTimers_.push_back(g_.app.timers().performWithDelay(at + 1000, [this, gen](const plat::TimerEvent& e) {
        std::erase(waveTimers_, e.id);
        if (gen == lifeGeneration_) endBirdSequence();
    }));
}

void Engine::endBirdSequence() {
    if (game_) game_->setProp("isBirdSequence", 0);
}

void Engine::cancelWaveTimers() {
    for (auto id : waveTimers_) g_.app.timers().cancel(id);
    waveTimers_.clear();
    // The closing timer is cancelled with the others, so the flag has to be cleared here. Left at
    // 1 it would keep pedestrians, trucks and timed birds away.
    if (game_) game_->setProp("isBirdSequence", 0);
}

void Engine::holdBird(const plat::NodePtr& bird) {
    if (!bird || rider_.isDead) return;
    engine::Pooled* p = pooled(bird.get());
    if (!p) return;
    // Saved for releaseBird, which puts it back. A second hold without a release in between would
    // save the hold speed instead. A bird with no speed set is saved as 0.
    p->f.oldSpeed = p->f.speed.value_or(0);
    p->f.holdTick = 120;
    p->f.dropTick = 60;
    p->f.speed = static_cast<float>(-runSpeed);
}

void Engine::dropMissile(const plat::NodePtr& bird) {
    if (!bird || !game_) return;
    auto bomb = getImageCache("missile");
    if (!bomb) return;
    engine::Pooled* p = pooled(bomb.get());
    if (!p) return;
    // Only a group can have a "missile" field, so the kind is checked before the cast. The carried
    // picture is hidden because the separate bomb node takes its place.
    if (bird->kind() == plat::NodeKind::Group)
        if (auto carried = static_cast<plat::Group&>(*bird).field("missile")) carried->alpha = 0;
    p->f.speed = static_cast<float>(-runSpeed);
    // Drawn anew for each drop, from 25 to 40 with both ends included.
    p->f.missileTick = std::uniform_int_distribution<int>(25, 40)(g_.rng);
    p->f.pausePhysics = true;
    bomb->rotation = 0;
    bomb->visible = true;
    bomb->alpha = 1;
    // Starts 100 units below the bird, as y grows downwards.
    putInWorld(bomb, getObstacles(), bird->x, bird->y + 100);
    if (p->body) p->body->setGravityScale(1);
}

void Engine::releaseBird(const plat::NodePtr& bird) {
    engine::Pooled* p = bird ? pooled(bird.get()) : nullptr;
    if (!p) return;
    p->f.holdTick.reset();
    p->f.dropTick.reset();
    p->f.speed = p->f.oldSpeed;
}

// --- pedestrians, trucks, shoes, power-ups

void Engine::shufflePedestrians() {
    // Each of the five kinds comes once in every round, in random order. bagPos_ counts from 1, so
    // the reads subtract 1.
    bag_ = {1, 2, 3, 4, 5};
    g_.util->shuffle(bag_);
    bagPos_ = 1;
}

plat::NodePtr Engine::addPedestrian(float x, float y) {
    if (!game_ || isBirdSequence()) return nullptr;
    // Fills the bag on first use; any other size than 5 would make the index below invalid.
    if (bag_.size() != 5) shufflePedestrians();
    const int value = std::clamp(bag_[static_cast<size_t>(bagPos_ - 1)], 1, 5);
    // Moves on before the pool is asked, so a kind whose pool is empty still uses up its turn. The
    // fifth draw shuffles the next round at once.
    if (++bagPos_ > 5) shufflePedestrians();
    const Walker& w = kWalkers[value - 1];
    auto obj = getImageCache(w.pool);
    if (!obj) return nullptr;
    engine::Pooled* p = pooled(obj.get());
    if (!p) return nullptr;
    p->f.mode = w.pool;
    p->f.markerFlash = true;
    obj->visible = true;
    // Each kind has its own offset: a girl asked for at y 100 is placed at 116, a cop at 110.
    putInWorld(obj, getObstacles(), x, y + w.dy);
    return obj;
}

plat::NodePtr Engine::addTruck(float x, float y) {
    if (!game_ || isBirdSequence()) return nullptr;
    auto obj = getImageCache("truck");
    if (!obj) return nullptr;
    // Unlike the other spawners, this one places the node even when it has no pool record.
    if (engine::Pooled* p = pooled(obj.get())) p->f.markerFlash = true;
    obj->visible = true;
    putInWorld(obj, getObstacles(), x, y);
    return obj;
}

plat::NodePtr Engine::takeShoe(const std::string& color) {
    auto it = poolGroups_.find("shoes");
    if (it == poolGroups_.end()) return nullptr;
    // Only looks the shoe up; the node is not taken out of the pool group here.
    for (const auto& n : it->second->children()) {
        const engine::Pooled* p = pooled(n.get());
        if (p && p->color == color) return n;
    }
    return nullptr;
}

plat::NodePtr Engine::addShoe(float x, float y) {
    if (!game_) return nullptr;
    const auto& ud = g_.userdata;
    // Read in place: a shoe segment comes often late in a run, and its frame allocates nothing.
    const rec::Json* ownedField = rec::findAt(ud, {"shop", "skater"});
    const std::string_view owned =
        ownedField && ownedField->is_string() ? std::string_view(ownedField->get_ref<const std::string&>()) : "";
    // Compares whole entries of the comma-separated list, so an id never matches as part of a
    // longer one. In "skater02,skater05" the entries start at 0 and 9; the next start, 18, is past
    // the length of 17 and ends the loop.
    auto isOwned = [&](std::string_view id) {
        for (size_t at = 0; at <= owned.size();) {
            const size_t end = std::min(owned.find(',', at), owned.size());
            if (owned.substr(at, end - at) == id) return true;
            at = end + 1;
        }
        return false;
    };
    // A fixed array of 24 places, three for each of eight rows; the fill loop stops when it is
    // full.
    std::array<size_t, 3 * 8> candidates{};
    size_t count = 0;
    for (size_t i = 0; i < shoeSet_.size(); ++i) {
        if (isOwned(shoeSet_[i].skater)) continue;
        // Each copy is one ticket in the draw. With just skater07 and one other shoe left,
        // skater07 has a chance of 1 in 4.
        const int copies = shoeSet_[i].skater == "skater07" ? 1 : 3;
        for (int c = 0; c < copies && count < candidates.size(); ++c) candidates[count++] = i;
    }
    // Needed before the draw: count - 1 would wrap around at zero.
    if (count == 0) return nullptr;
    size_t row = candidates[std::uniform_int_distribution<size_t>(0, count - 1)(g_.rng)];
    int64_t collected = 0;
    static constexpr const char* kCrew[] = {"skater02", "skater03", "skater04", "skater05", "skater06", "skater07"};
    // Negative counts in the save are taken as 0, so they can't cancel out real ones.
    for (const char* skater : kCrew) collected += std::max<int64_t>(0, rec::getIntAt(ud, {"shoes", skater}, 0));
    // Until the first shoe has been collected, the draw is overruled and the skater07 row is used.
    if (collected == 0)
        for (size_t i = 0; i < shoeSet_.size(); ++i)
            if (shoeSet_[i].skater == "skater07") row = i;
    auto shoe = takeShoe(shoeSet_[row].color);
    if (!shoe) return nullptr;
    engine::Pooled* p = pooled(shoe.get());
    if (!p) return nullptr;
    // Keeps the index into shoeSet_ with the node, since the pool record itself is matched by
    // colour alone.
    p->f.shoeRow = static_cast<int>(row);
    shoe->id = "shoes";
    shoe->visible = true;
    shoe->alpha = 1;
    putInWorld(shoe, game_->fieldAs<plat::Group>("powerups"), x, y - 6);
    return shoe;
}

plat::NodePtr Engine::addPowerup(float x, float /*y*/, const std::string& kind) {
    if (!game_ || (kind != "roll" && kind != "gem")) return nullptr;
    auto obj = getImageCache(kind);
    if (!obj) return nullptr;
    engine::Pooled* p = pooled(obj.get());
    if (!p) return nullptr;
    obj->visible = true;
    obj->alpha = 1;
    // The height is fixed at 250, whatever y the caller passes.
    putInWorld(obj, game_->fieldAs<plat::Group>("powerups"), x, 250);
    obj->setProp("baseY", 250);
    p->f.speed = 600;
    if (kind == "roll" && obj->kind() == plat::NodeKind::Sprite) static_cast<plat::Sprite&>(*obj).play(g_.app.now());
    if (g_.vfx) g_.vfx->bobObject(obj, 400);
    return obj;
}

// --- clearing

void Engine::clearObstacles() {
    auto group = getObstacles();
    if (!group) return;
    // Goes from the back, because returning a node can shorten the list that is being walked.
    for (size_t i = group->numChildren(); i-- > 0;) {
        // One return may remove more than one child, so the index is checked again on each pass.
        if (i >= group->numChildren()) continue;
        // A copy of the pointer, not a reference: it keeps the node alive and valid while the
        // child list changes.
        const plat::NodePtr obj = group->children()[i];
        if (g_.gui)
            if (auto marker = g_.gui->markerOf(*obj)) marker->alpha = 0;
        // Trucks stay in the world and lose only their marker.
        if (obj->id == "truck") continue;
        if (engine::Pooled* p = pooled(obj.get())) {
            p->f.holdTick.reset();
            p->f.dropTick.reset();
        }
        obj->y = run::kParked;
        returnToCache(obj);
    }
}

void Engine::clearPowerups() {
    auto group = game_ ? game_->fieldAs<plat::Group>("powerups") : nullptr;
    if (!group) return;
    for (size_t i = group->numChildren(); i-- > 0;) {
        if (i >= group->numChildren()) continue;
        const plat::NodePtr obj = group->children()[i];
        if (obj->kind() == plat::NodeKind::Sprite) static_cast<plat::Sprite&>(*obj).pause();
        // Stops the bobbing that addPowerup started, before the node goes back; otherwise it would
        // go on moving a node that is in the cache.
        if (g_.vfx) g_.vfx->cancelTrans(obj);
        returnToCache(obj);
    }
}
