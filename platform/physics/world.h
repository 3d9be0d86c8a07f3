#pragma once
#include <box2d/box2d.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/node.h"

namespace plat {

enum class ContactPhase { Began, Ended };

class PhysicsBody;

// A contact as handed to a body's collision listener, after the step.
struct Contact {
    ContactPhase phase;
    std::shared_ptr<PhysicsBody> self;
    std::shared_ptr<PhysicsBody> other;
    bool selfIsSensor = false, otherIsSensor = false;
};

struct BodyDef {
    b2BodyType type = b2_dynamicBody;
    float x = 0, y = 0;        // pixels (content units)
    float angleDeg = 0;
    bool bullet = false;
    bool fixedRotation = false;
    float gravityScale = 1;
};

struct ShapeDef {
    enum Kind { Box, Circle } kind = Box;
    float width = 0, height = 0;  // box, pixels
    float radius = 0;             // circle, pixels
    float offsetX = 0, offsetY = 0;
    float density = 1, friction = 0.3f, bounce = 0;
    bool sensor = false;
    uint16_t category = 0x0001, mask = 0xFFFF;
};

// A body in pixel units, identified by the game's object id.
class PhysicsBody : public std::enable_shared_from_this<PhysicsBody> {
public:
    std::string id;
    std::function<void(const Contact&)> onCollision;

    float x() const;
    float y() const;
    void setPosition(float x, float y);
    float angleDeg() const;
    void setAngleDeg(float a);
    void getVelocity(float& vx, float& vy) const;  // pixels per second
    void setVelocity(float vx, float vy);
    float gravityScale() const { return body_ ? body_->GetGravityScale() : 0.f; }
    void setGravityScale(float s) { if (body_ && std::isfinite(s)) body_->SetGravityScale(s); }
    void setAwake(bool a) { if (body_) body_->SetAwake(a); }
    void setActive(bool a) { if (body_) body_->SetEnabled(a); }
    bool active() const { return body_ && body_->IsEnabled(); }
    void setSensor(bool s);
    bool alive() const { return body_ != nullptr; }
    b2Body* raw() const { return body_; }

    // The display object that mirrors this body, as a physics engine of a 2D
    // display tree does: moving the object moves the body before the next
    // step, and the step moves the object. The object must sit in a group at
    // the physics world's origin. Only enabled bodies are kept in step.
    void link(const NodePtr& n);
    NodePtr node() const { return node_.lock(); }
    // Moves body and object together now (a teleport, not a glide).
    void placeAt(float x, float y);

private:
    friend class PhysicsWorld;
    void pushFromNode();
    void pullToNode();
    b2Body* body_ = nullptr;
    float scale_ = 60;
    std::weak_ptr<Node> node_;
    float syncedX_ = 0, syncedY_ = 0, syncedRot_ = 0;
};
using BodyPtr = std::shared_ptr<PhysicsBody>;

// Box2D world in pixels. Contacts are queued during the step and delivered
// after it, in order, so listeners may create, move and destroy bodies.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void setScale(float pixelsPerMeter) {
        if (std::isfinite(pixelsPerMeter) && pixelsPerMeter > 0) scale_ = pixelsPerMeter;
    }
    float scale() const { return scale_; }
    void setGravity(float gx, float gy) {
        if (std::isfinite(gx) && std::isfinite(gy)) world_.SetGravity({gx, gy});
    }
    void setIterations(int velocity, int position) { velIters_ = velocity; posIters_ = position; }
    int velocityIterations() const { return velIters_; }
    int positionIterations() const { return posIters_; }
    b2Vec2 gravity() const { return world_.GetGravity(); }
    void setDrawMode(const std::string& mode) { drawMode_ = mode; }
    const std::string& drawMode() const { return drawMode_; }

    void start() { running_ = true; }
    void pause() { running_ = false; }
    bool running() const { return running_; }

    BodyPtr addBody(const std::string& id, const BodyDef& def, const std::vector<ShapeDef>& shapes);
    void removeBody(const BodyPtr& b);  // safe during contact delivery
    size_t bodyCount() const { return bodies_.size(); }
    // The Box2D world underneath (benchmarks step it bare).
    b2World& box2d() { return world_; }

    // One step of dt seconds when running, then the queued contacts.
    void step(float dt);

private:
    class Listener;
    struct Queued {
        ContactPhase phase;
        std::weak_ptr<PhysicsBody> a, b;
        bool aSensor, bSensor;
    };
    void deliver();
    b2World world_;
    std::unique_ptr<Listener> listener_;
    std::vector<BodyPtr> bodies_;
    std::vector<Queued> queue_;
    std::vector<Queued> delivering_;
    float scale_ = 60;
    int velIters_ = 8, posIters_ = 3;
    bool running_ = false;
    std::string drawMode_ = "normal";
};

} // namespace plat
