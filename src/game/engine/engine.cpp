/*
 * Sets up and tears down the run's fixed state, starts a run's numbers and listeners, and forwards
 * calls to the sound, rig, HUD, effects and super modules. beginRun copies the tuning into the
 * live speeds, rebuilds the level order and trick list, then hooks onRunFrame into the app's frame
 * event. The forwarders let the rest of the engine call a module without testing for it first;
 * where one is absent, most do nothing and a few fall back to a local value.
 */
#include "src/game/engine/engine.h"

#include <random>

#include "src/audio/mixer.h"
#include "src/game/engine/run_numbers.h"
#include "src/game/gui/gui.h"
#include "src/game/supers/supers.h"
#include "src/game/vfx/vfx.h"
#include "src/main/game.h"
#include "src/rig/tovan.h"

namespace {
constexpr const char* kRunFrameTag = "engine.onRunFrame";
constexpr const char* kSunTag = "engine.rotateSun";
}

Engine::Engine(Game& game) : g_(game) {
    // The row order matters: a pooled shoe stores its index into this table as shoeRow.
    shoeSet_ = {
        {"red", "skater02", "ostro"},  {"purple", "skater03", "pelko"}, {"blue", "skater04", "dolmer"},
        {"green", "skater05", "zk"},   {"yellow", "skater06", "vuvo"},  {"gold", "skater07", "tovan"},
    };
    // Successive runs show successive banners, starting somewhere in the first three.
    bannerCounter_ = std::uniform_int_distribution<int>(1, 3)(g_.rng);
    // Room is set aside up front so that filling the lists during a run does not allocate until
    // they outgrow it.
    for (auto& l : lists_) l.reserve(512);
    comboList_.reserve(64);
    lastTally_.reserve(64);
}

Engine::~Engine() {
    // The frame callback captures this, so it must be gone before the engine is.
    g_.app.enterFrame().remove(kRunFrameTag);
    g_.app.enterFrame().remove(kSunTag);
    destroyWorld();
}

float Engine::getPlayerX() const { return rider_.body ? rider_.body->x() : 0.f; }

plat::GroupPtr Engine::getObstacles() const {
    // Null while there is no world, so callers have to test the result.
    return game_ ? game_->fieldAs<plat::Group>("obstacle") : nullptr;
}

plat::GroupPtr Engine::getSunMoon() const { return sunmoon_; }

void Engine::registerRunListeners() {
    // Removing first makes a repeated call harmless: the tag never holds two callbacks that would
    // each step the run.
    removeRunListeners();
    g_.app.enterFrame().add(kRunFrameTag, [this](const plat::FrameEvent& e) { onRunFrame(e); });
    runFrameRegistered_ = true;
    touchRegistered_ = true;
}

void Engine::removeRunListeners() {
    g_.app.enterFrame().remove(kRunFrameTag);
    runFrameRegistered_ = false;
    touchRegistered_ = false;
}

void Engine::removeRunFrameListener() {
    g_.app.enterFrame().remove(kRunFrameTag);
    // touchRegistered_ is left as it was, unlike in removeRunListeners.
    runFrameRegistered_ = false;
}

void Engine::beginRun() {
    highSpeed = tuning_.BASE_SPEED_HIGH;
    lowSpeed = tuning_.BASE_SPEED_LOW;
    // Taken from lowSpeed after the tuning is copied, so each run starts at the slow end and not
    // at the last run's speed.
    runSpeed = lowSpeed;
    segmentCount_ = 0;
    buildSequences();
    comboList_.clear();
    lastTally_.clear();
    resetTint();
    jumpSpeed = run::kJumpSpeed;
    buildTrickList();
    removeRunListeners();
    frameTick_ = 0;
    registerRunListeners();
    g_.platform.physics().start();
    runPaused = false;
}

void Engine::rigPlay(const std::string& animation) {
    rider_.animation = animation;
    if (g_.spineArt && rider_.art && rider_.art == g_.spineArt->group()) g_.spineArt->switchAnimation(animation);
}

void Engine::achievementsSet(const char* type, int amount) { g_.achievements->setAchievement(type, amount); }

void Engine::achievementsKillCarousel() { g_.achievements->killModule(); }

void Engine::sfx(const std::string& name) {
    if (g_.mixer) g_.mixer->playSFX(name);
}

void Engine::sfxLoop(const std::string& name) {
    if (g_.mixer) g_.mixer->playLoop(name);
}

void Engine::sfxStopLoop() {
    if (g_.mixer) g_.mixer->stopLoop();
}

void Engine::supersBuildVehicle() {
    // Without the supers module, a vehicle left on the rider is made invisible instead.
    if (g_.supers) g_.supers->buildVehicle(game_);
    else if (rider_.vehicle) rider_.vehicle->alpha = 0;
}

void Engine::supersAddVehicleTrail() {
    if (g_.supers) g_.supers->addVehicleTrail(game_);
}

void Engine::vfxSetGroupMain() {
    if (g_.vfx) g_.vfx->setGroupMain(game_);
}

void Engine::vfxAddTrail(const plat::NodePtr& obj, int dy, const char*) {
    if (g_.vfx) g_.vfx->addTrail(obj, static_cast<float>(dy));
}

void Engine::vfxAddImageTrail(const plat::NodePtr& obj, int dy, const char* poolId) {
    if (g_.vfx) g_.vfx->addImageTrail(obj, static_cast<float>(dy), poolId);
}

// The HUD's own scale wins; the tuning value serves only while there is no HUD.
double Engine::hudFeetScale() const { return g_.gui ? g_.gui->getFeetScale() : tuning_.FEET_SCALE; }
