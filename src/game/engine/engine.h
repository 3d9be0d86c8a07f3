#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/timers.h"
#include "platform/anim/tweens.h"
#include "platform/display/node.h"
#include "platform/display/shapes.h"
#include "platform/display/events.h"
#include "platform/physics/world.h"
#include "platform/runtime/events.h"
#include "src/game/engine/run_numbers.h"
#include "src/game/engine/segment_data.h"
#include "src/main/module_calls.h"
#include "src/game/sheets/sheet_table.h"

class Game;

namespace engine {

using ::ShoeRow;

// Fields the run hangs on a pooled object while it is in play. Kept beside the
// display object so that a frame of the run allocates nothing.
struct RunFields {
    std::optional<float> speed;        // obstacles move left at it, pick-ups right
    std::optional<int> missileTick;    // a falling bomb
    std::optional<int> holdTick;       // a hovering blue bird
    std::optional<int> dropTick;
    float oldSpeed = 0;
    bool didDrop = false;
    bool pausePhysics = false;
    bool markerFlash = false;
    bool homing = false;
    std::string mode;                  // pedestrians
    std::optional<float> angle;        // sloped rails
    bool lock = false;
    std::optional<float> railHeight;   // trash cans
    int shoeRow = -1;                  // shoes: index into the shoe set
};

// A pooled object: its picture (or group), its body when it has one, its pool.
struct Pooled {
    plat::NodePtr node;
    plat::BodyPtr body;
    std::string pool;
    std::string color;                 // shoes
    RunFields f;
};

// The rider's body and record.
struct Rider {
    plat::BodyPtr body;
    std::shared_ptr<plat::Circle> node;
    bool canJump = true;
    int curJump = 0;
    bool isDown = false;
    plat::NodePtr grind;               // the rail, trash can or bird being ground
    float grindOffset = 0;
    bool hasSpecial = false;
    bool hasDrone = false;
    bool droneBoost = false;
    bool hasSpeed = false;
    bool hasMagnet = false;
    int specialTick = 0;
    bool wasHit = false;
    bool isDead = false;
    bool isDone = false;
    bool isStill = false;
    float lastVY = 0;
    // The horizontal speed the run last gave the body, in the run's own numbers: the body
    // keeps it scaled and in single precision, and a 100 read back as 99.99999 would end
    // the death roll a step early.
    double speedX = 0;
    int health = 1;
    bool hasTrick = false;
    plat::GroupPtr art;                // the rig's group (a stand-in until the rig lands)
    plat::GroupPtr vehicle;
    std::shared_ptr<plat::Sprite> spark;
    std::shared_ptr<plat::Sprite> explosion;
    std::string animation;             // the last animation asked of the rig

    void setVelocity(double vx, float vy) {
        speedX = vx;
        if (body) body->setVelocity(static_cast<float>(vx), vy);
    }
};

// The start values of the tuning table; the file replaces them at start-up.
struct Tuning {
    double BASE_SPEED_LOW = run::kBaseSpeedLow;
    double BASE_SPEED_HIGH = run::kBaseSpeedHigh;
    double SPEED_INC = 50;
    double OBS_INC = 250;
    int SPECIAL_TIME = 600;
    double MAG_FORCE = 30;
    double MAG_RADIUS = 500;
    bool RAIL_DAMAGE = false;
    double JUMP_VELOCITY = 800;
    double FEET_SCALE = run::kFeetScale;  // the HUD's feet per unit, as it was handed over
};

// One recycled scene layer: its tiles in ring order and the leftmost one.
struct TileRing {
    plat::GroupPtr layer;
    std::vector<plat::NodePtr> tiles;
    int curIndex = 1;  // 1-based, as the layer's field
};

} // namespace engine

// The run: its world, pools and tuning, the city scene, the rider's motion,
// combos and the level segments.
class Engine {
public:
    explicit Engine(Game& game);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- tuning
    void loadData();
    void applyVariables(const nlohmann::ordered_json& records);
    std::optional<nlohmann::ordered_json> getVariable(std::string_view key) const;
    const engine::Tuning& tuning() const { return tuning_; }

    // --- world and pools
    void buildModule();
    bool hasWorld() const { return static_cast<bool>(game_); }
    plat::NodePtr getImageCache(std::string_view poolId);
    void returnToCache(const plat::NodePtr& obj);
    // Moves a pool object into a world group at (x, y), body enabled and moved with it.
    void putInWorld(const plat::NodePtr& obj, const plat::GroupPtr& group, float x, float y);
    const std::vector<ShoeRow>& getShoeSet() const { return shoeSet_; }
    float getPlayerX() const;
    plat::GroupPtr getObstacles() const;
    plat::GroupPtr getSunMoon() const;
    std::pair<int, int> getPowerupData() const { return {TOTAL_HEALTH, TOTAL_DODGE}; }
    engine::Pooled* pooled(const plat::Node* n);
    const engine::Pooled* pooled(const plat::Node* n) const;
    size_t poolSize(std::string_view poolId) const;
    size_t pooledCount() const { return pooled_.size(); }
    plat::GroupPtr world() const { return game_; }
    plat::GroupPtr cacheGroup() const { return cache_; }
    // The rider, to read; what others may change goes through the intents below.
    const engine::Rider& player() const { return rider_; }
    // Super mode's vehicle, which the rider's motion carries along.
    void rideVehicle(plat::GroupPtr vehicle) { rider_.vehicle = std::move(vehicle); }
    int totalHealth() const { return TOTAL_HEALTH; }
    int totalDodge() const { return TOTAL_DODGE; }
    const std::vector<std::string>& trickList() const { return trickList_; }
    int trickIndex() const { return trickIndex_; }
    // Rebuilt at every run start: the equipped board, the other owned boards, the three basics.
    void buildTrickList();

    // --- run loop and input (listeners registered by the run start)
    // The part of the run start this module owns: speeds, the level order,
    // combo, jump speed, trick list, listeners, physics on. The lifecycle adds
    // music, timers, the HUD and the fade around it.
    void beginRun();
    void registerRunListeners();
    void removeRunListeners();
    void removeRunFrameListener();  // the end of a run: touches stay registered
    void onRunFrame(const plat::FrameEvent& e);
    void onTouch(const plat::TouchEvent& e);
    void onDroneTouch(const plat::TouchEvent& e);
    void playerJump();
    bool canGrind(const plat::NodePtr& obj) const;
    void startGrind(const plat::NodePtr& obj);
    void leaveGrind(const plat::NodePtr& obj);
    void landPlayer(float vy);
    void onPlayerCollision(const plat::Contact& c);
    void addToCombo(const std::string& entry, bool refreshSign);
    void endCombo();
    void setHasTrick(bool on) { rider_.hasTrick = on; }
    bool runPaused = false;
    int getFrameTick() const { return frameTick_; }
    double runSpeed = run::kBaseSpeedLow, lowSpeed = run::kBaseSpeedLow, highSpeed = run::kBaseSpeedHigh,
           jumpSpeed = run::kJumpSpeed;
    const std::vector<std::string>& comboList() const { return comboList_; }
    // What the last landing handed to the HUD's tally (empty when nothing was).
    const std::vector<std::string>& lastTally() const { return lastTally_; }
    int segmentCount() const { return segmentCount_; }

    // --- scene
    void buildScene();
    std::vector<std::string> buildStreetRow();
    void scrollScene();
    void tintScene(float r, float g, float b);
    void tintSceneSky(float r, float g, float b);
    void setNextTint();
    void fadeSceneTint(float r, float g, float b);
    void fadeSkyTint(float r, float g, float b);
    // Steps a tint from the stored colour to (r, g, b) on timers, one world only; the
    // stored colour is the target at once.
    void fadeTint(double& curR, double& curG, double& curB, float r, float g, float b,
                  void (Engine::*apply)(float, float, float));
    void rotateSun(const plat::FrameEvent& e);
    int tintIndex() const { return tintIndex_; }
    void resetTint();
    const engine::TileRing* ring(std::string_view layer) const;
    size_t sceneTintCount() const { return sceneTint_.size(); }

    // --- segments
    void buildSequences();
    void placeSequence();
    void releaseSequences();  // the teardown's release of the data modules
    const std::vector<std::string>& sequenceOrder() const { return order_; }
    int bannerCounter() const { return bannerCounter_; }
    int lastPlacedSegment() const { return lastPlaced_; }
    const engine::SegmentData* segmentData(int number) const;
    // Objects out of the pools for the newest (0) to three back (3) segment.
    size_t segmentListSize(int back) const;

    // --- collisions, damage and super mode
    void hitPlayer();
    void setToSpecial();
    void endSpecialMode();
    bool getPlayerHasSpecial() const { return rider_.hasSpecial; }

    // --- spawners and difficulty
    void increaseDifficulty();
    void onBirdTimer();
    // kind 1 grey, 2 red, 3 blue; none: drawn by the level.
    plat::NodePtr addBird(std::optional<int> kind = std::nullopt, std::optional<float> y = std::nullopt);
    void startBirdSequence();
    void endBirdSequence();
    void holdBird(const plat::NodePtr& bird);
    void dropMissile(const plat::NodePtr& bird);
    void releaseBird(const plat::NodePtr& bird);
    plat::NodePtr addPedestrian(float x, float y);
    plat::NodePtr addTruck(float x, float y);
    plat::NodePtr addShoe(float x, float y);
    bool hasPowerup(std::string_view id) const;
    plat::NodePtr addPowerup(float x, float y, const std::string& kind);
    void clearObstacles();
    void clearPowerups();
    void resetBirdWaves() { waveCount_ = 1; }
    int level() const { return level_; }
    double birdInterval() const { return birdInterval_; }
    bool birdTimerActive() const;
    bool birdTimerPaused() const { return birdTimerPaused_; }
    bool isBirdSequence() const;
    int waveCount() const { return waveCount_; }
    size_t pendingWaveTimers() const { return waveTimers_.size(); }
    const std::vector<int>& pedestrianBag() const { return bag_; }

    // --- run lifecycle
    void startIntro(const std::string& origin = "");
    void startGame();
    void endGame();
    void resurrectPlayer();
    void reviveGame();
    void pauseEngine();
    void resumeEngine();
    void resetGame(const std::string& mode);
    void rebuildGame();
    void killGame();
    void scrollSceneLoad();
    void resetSceneLoad();
    void hidePlayer();
    void stopRender() {}
    // The rebuild's mode: "title" or "" (straight into the next run).
    const std::string& resetMode() const { return resetMode_; }
    bool firstIntro() const { return firstIntro_; }
    const std::string& lastGoalId() const { return lastGoalId_; }
    // Connects the menus' and the HUD's calls to this run.
    void linkModules();


private:
    friend struct EngineTestAccess;
    // tuning
    bool readTuningNumber(std::string_view key, double lo, double hi, double& out);

    // world
    void destroyWorld();
    void buildPlayer();
    void buildRiderStandIn();
    void buildOverlays();
    void computeGearTotals();
    void addCharacter();
    void buildImageCache();
    std::shared_ptr<plat::SheetImage> frame(const std::string& sheetKey, const std::string& frameName);
    // Every frame of a sheet of kSheets in turn, one cycle in cycleMs; nothing when it has no frames.
    std::shared_ptr<plat::Sprite> animation(const std::string& sheetKey, double cycleMs, int loops);
    engine::Pooled& addPooled(const plat::GroupPtr& pool, const plat::NodePtr& node, const std::string& id);
    void addBoxBody(engine::Pooled& p, b2BodyType type, float w, float h, float friction, bool gravity,
                    float density = 1);
    void addCircleBody(engine::Pooled& p, float radius);
    void addSensorBody(engine::Pooled& p, plat::BodyDef bd, plat::ShapeDef sd);
    void parkBody(engine::Pooled& p);

    // scene
    plat::ImageSheetPtr sheetFor(const std::string& key);
    // Each sheet the world shows only some frames of is held as those frames.
    void keepShownFrames();
    std::shared_ptr<plat::SheetImage> buildingFrame(const std::string& name);
    void recycleRing(engine::TileRing& ring);

    // motion
    void moveGrinding();
    void runPickups();
    void runObstacles();
    void runMagnet();

    // segments
    void loadSequenceModules();
    void placeRail(const engine::GrindEntry& g, float originX, std::vector<std::pair<plat::NodePtr, const plat::Node*>>& list);
    void recycleList(std::vector<std::pair<plat::NodePtr, const plat::Node*>>& list);

    // Calls into the other modules; each is skipped while its module is absent.
    void rigPlay(const std::string& animation);     // rig: switchAnimation
    void sfx(const std::string& name);              // mixer: playSFX
    void sfxLoop(const std::string& name);          // mixer: playLoop
    void sfxStopLoop();                             // mixer: stopLoop
    // The HUD's calls; bodies in src/game/gui/engine_link.cpp.
    void guiUpdateCombo();                          // gui: updateCombo(comboList)
    void guiTallyCombo(const std::vector<std::string>& list);  // gui: tallyCombo
    void guiUpdateSpecial(double fraction);         // gui: updateSpecial
    void guiSetVariables(double levelStep, double feetScale, double diamondValue);  // gui: setVariables
    void guiSetEngineMain();                        // gui: setEngineMain(world)
    void vfxSetGroupMain();                         // vfx: setGroupMain(world)
    void vfxAddTrail(const plat::NodePtr& obj, int dy, const char*);             // vfx: addTrail
    void vfxAddImageTrail(const plat::NodePtr& obj, int dy, const char* poolId); // vfx: addImageTrail
    void achievementsSet(const char* type, int amount);  // achievements: setAchievement
    void achievementsKillCarousel();                // achievements: killModule
    void supersBuildVehicle();                      // supers: buildVehicle(world)
    void supersAddVehicleTrail();                   // supers: addVehicleTrail
    double hudFeetScale() const;                    // gui: getFeetScale

    // collisions
    void smash(const plat::NodePtr& obj);
    void explodeAtRider();
    void clearComboUnpaid();
    void knockOut();
    void quitSpecialMode(bool flash);
    float riderScreenX() const;
    float riderScreenY() const;

    // spawners
    void startBirdTimer();
    void cancelBirdTimer();
    void cancelWaveTimers();
    void shufflePedestrians();
    plat::NodePtr takeShoe(const std::string& color);

    // lifecycle
    plat::TimerId later(double ms, plat::Callback fn);
    void fadeBlack(float alpha, double time, double delay, plat::Easing easing, bool overPause = false);
    plat::GroupPtr black() const;
    void buildGoalBanner();
    void spinLogo();
    void cancelLifecycleTimers();
    void setRunSpritesPlaying(bool playing);

    Game& g_;
    engine::Tuning tuning_;
    int TOTAL_HEALTH = 1;
    int TOTAL_DODGE = 0;
    std::vector<ShoeRow> shoeSet_;

    // world
    plat::GroupPtr game_;
    plat::GroupPtr cache_;
    plat::GroupPtr touchArea_;
    std::map<std::string, plat::GroupPtr, std::less<>> poolGroups_;
    std::vector<std::unique_ptr<engine::Pooled>> pooled_;
    std::unordered_map<const plat::Node*, engine::Pooled*> byNode_;
    std::map<std::string, bool, std::less<>> emptyLogged_;
    std::map<std::string, game::SheetTable, std::less<>> tables_;
    std::map<std::string, plat::ImageSheetPtr, std::less<>> sheets_;
    // The frames the world's pictures of each sheet show; played: an animation runs through it.
    struct SheetUse {
        std::vector<int> frames;
        bool played = false;
    };
    std::map<std::string, SheetUse, std::less<>> sheetUse_;
    std::map<std::string, bool, std::less<>> missingLogged_;
    plat::BodyPtr floorBody_, ceilBody_;
    plat::NodePtr floor_, ceil_;
    engine::Rider rider_;
    int worldGeneration_ = 0;

    // run
    int frameTick_ = 0;
    bool runFrameRegistered_ = false;
    bool touchRegistered_ = false;
    std::vector<std::string> comboList_;
    std::vector<std::string> lastTally_;
    std::vector<std::string> trickList_;
    int trickIndex_ = 1;
    int segmentCount_ = 0;

    // scene
    std::map<std::string, engine::TileRing, std::less<>> rings_;
    std::vector<plat::NodePtr> sceneTint_, skyTint_;
    plat::GroupPtr sunmoon_;
    plat::NodePtr sunImg_;
    int tintIndex_ = 1;

    // collisions and spawners
    int level_ = 1;
    double birdInterval_ = 6500;
    std::optional<plat::TimerId> birdTimer_;
    bool birdTimerPaused_ = false;
    std::vector<plat::TimerId> waveTimers_;
    int waveCount_ = 1;
    std::vector<int> bag_;
    int bagPos_ = 1;

    // lifecycle
    bool firstIntro_ = true;
    std::string lastGoalId_;
    std::string resetMode_;
    unsigned lifeGeneration_ = 0;  // one per world; timers of an older world do nothing
    std::vector<plat::TimerId> lifeTimers_;
    std::vector<plat::TimerId> warmupTimers_;
    std::vector<std::weak_ptr<plat::Sprite>> pausedSprites_;

    // segments
    std::vector<std::string> order_;
    int orderIndex_ = 0;
    int bannerCounter_ = 1;
    int lastPlaced_ = 0;
    std::array<std::optional<engine::SegmentData>, 28> modules_;
    std::array<std::vector<std::pair<plat::NodePtr, const plat::Node*>>, 4> lists_;
    int newestList_ = 0;
};
