#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/tweens.h"
#include "platform/display/node.h"

class Game;

// The game's visual effects (alias `vfx`): particle bursts and the explosion,
// the screen flash and shake, smoke and fire trails, tints and blinks, and the
// self-repeating loops that make objects bob, sway, flap and flicker.
//
// Particles and puffs are borrowed from the run's pools and given back when
// they finish; nothing here creates a display object per effect.
//
//   vfx.setGroupMain(world);                  // at every world build
//   vfx.showExplosion(x, y, 1.7f);            // a smashed obstacle
//   vfx.flashGameScreen(0, 500, "purple");    // super mode starts
//   vfx.bounceY(pose, 20, 1000);              // a shop pose bobs until hidden
class Vfx {
public:
    explicit Vfx(Game& game);
    Vfx(const Vfx&) = delete;
    Vfx& operator=(const Vfx&) = delete;

    // More objects than this in `backFX` and the bomb and ghost trails add nothing.
    static constexpr size_t kCrowdLimit = 40;

    void setGroupMain(const plat::GroupPtr& world);
    plat::GroupPtr world() const { return world_.lock(); }

    // --- bursts, explosion, flash, shake
    // colour "white", "yellow" (pale yellow to white) or "pink" (the pink pool).
    void explodeStarsNew(float x, float y, const std::string& colour, int count, const plat::GroupPtr& parent);
    void explodeStarsNew(float x, float y, const std::string& colour, const plat::GroupPtr& parent) {
        explodeStarsNew(x, y, colour, 10, parent);
    }
    void showExplosion(float x, float y, std::optional<float> scale = std::nullopt);
    void flashGameScreen(double delay = 0, double time = 500, const std::string& colour = "");
    void shakeGameScreen(float amount = 50);
    // The run calls these on pick-ups, grinds, combos and knockouts; they draw nothing.
    void explodeStars() {}
    void addSpark() {}
    void addStar() {}

    // --- trails
    void addTrail(const plat::NodePtr& obj, float dy);
    void addImageTrail(const plat::NodePtr& obj, float dy, const std::string& poolId);
    void addVehicleTrail(const plat::NodePtr& body, float dy, const std::string& colour, float dx = 0);

    // --- tints and blinks
    void tintObject(const plat::NodePtr& obj, plat::Color from, plat::Color to, double delay, double time);
    void setTint(const plat::NodePtr& obj, plat::Color c);
    void flashDistance(const plat::NodePtr& text);
    void flashPaparazzi(const plat::NodePtr& pedestrian);
    void flashCamera(const plat::NodePtr& flash);

    // --- loops: one leg per call, each leg's completion calls again
    void bobObject(const plat::NodePtr& obj, float amount);
    void bounceYScale(const plat::NodePtr& obstacle, float amount, double time);
    void bounceFlame(const plat::NodePtr& pic, float amount, double time);
    void bounceFlame2(const plat::NodePtr& pic, float amount, double time);
    void bounceFlame3(const plat::NodePtr& pic, float amount, double time);
    void bounceX(const plat::NodePtr& obj, float amount = 30, double time = 200);
    void bounceY(const plat::NodePtr& obj, float amount = 30, double time = 200);
    void bounceRotation(const plat::NodePtr& obj, float amount, double time);
    void flashMarker(const plat::NodePtr& marker);
    void bounceBirdY(const plat::NodePtr& part);
    void flapWing(const plat::NodePtr& wing);
    void dripCup(const plat::NodePtr& arm, double period);

    // Cancels the loop tween an object keeps in its `trans` field (the run does
    // this when it recycles the object).
    void cancelTrans(const plat::NodePtr& obj);

    // --- queries the effects and their tests share
    // In the display tree: reaches the app's root.
    bool inTree(const plat::Node* n) const;
    // Back in its pool: its parent group carries its own id.
    static bool inPool(const plat::Node& n);
    // Hidden: it, or a group above it, is invisible or fully transparent.
    static bool hiddenInTree(const plat::Node& n);
    // Room kept for running loops: it follows the most loops ever run at once.
    size_t loopSlots() const { return loops_.size(); }

private:
    enum class Prop { X, Y, XScale, YScale, Rotation };
    struct Leg {
        Prop prop;
        float rest;
        float far;
        double time;
    };
    // Which loop a finished leg calls again.
    enum class LoopKind : uint8_t { Bob, BounceYScale, Flame, Flame2, Flame3, Rotation, BounceX, BounceY, Marker, BirdY, Wing };
    // A running loop's next step, kept here so that each leg's completion captures
    // only [this, slot] and stays small: a steady
    // frame full of bobbing, flapping and flickering allocates nothing.
    struct Loop {
        std::weak_ptr<plat::Node> owner;  // what the loop is called again with
        std::weak_ptr<plat::Node> moved;  // whose property the leg moves
        LoopKind kind{};
        Prop prop{};
        float to = 0;
        float amount = 0;
        double time = 0;
        plat::TweenId tween = 0;  // 0 while the slot is free
    };
    struct LoopCall {
        LoopKind kind;
        float amount = 0;
        double time = 0;
    };
    // One leg from wherever the property is: to the far end from exact rest, else back to rest.
    plat::TweenId leg(const plat::NodePtr& target, const Leg& l, const plat::NodePtr& owner, LoopCall next);
    void legDone(uint32_t slot);
    uint32_t takeLoopSlot();
    void callAgain(const LoopCall& c, const plat::NodePtr& owner);
    static float get(const plat::Node& n, Prop p);
    static void set(plat::Node& n, Prop p, float v);
    static float base(plat::Node& n, std::string_view key, float current);
    static void keepTrans(plat::Node& n, plat::TweenId id) { n.setProp("trans", static_cast<double>(id)); }
    // The bounceFlame family: yScale or xScale between rest and far.
    void flameLoop(const plat::NodePtr& pic, Prop prop, float rest, float far, LoopCall next);
    bool flameStops(const plat::NodePtr& pic) const;

    // A pool object that belongs to the current world, or nothing.
    plat::NodePtr take(std::string_view poolId);
    void giveBack(const plat::NodePtr& obj);
    // A tween's completion that gives its own target back to the pool.
    plat::Callback giveBackWhenDone(plat::Node* obj);
    // A trail puff: a pool particle at (x, y) and a random turn that grows from one
    // scale to the other over ms, turning on, and goes back; nothing when the pool is dry.
    plat::NodePtr puff(const plat::GroupPtr& into, std::string_view poolId, float x, float y, float fromScale,
                       float toScale, double ms);
    plat::GroupPtr worldGroup(std::string_view name) const;
    float uniform(float lo, float hi);
    int wholeDegree();  // 1 to 360

    Game& g_;
    std::weak_ptr<plat::Group> world_;
    std::vector<Loop> loops_;
    std::vector<uint32_t> freeLoops_;
};
