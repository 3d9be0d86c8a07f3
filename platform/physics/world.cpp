/*
 * Wraps a Box2D world so that callers work in pixels and degrees, dividing lengths by scale_ on
 * the way in and multiplying on the way out. step pushes moved display objects into their bodies,
 * runs Box2D, pulls the results back into the objects, then hands out the contacts that Listener
 * queued. Box2D forbids creating or destroying bodies while it steps, so contacts wait in queue_
 * until deliver. A PhysicsBody can outlive its b2Body; body_ is null from then on.
 */
#include "platform/physics/world.h"

#include <algorithm>
#include <cmath>

namespace plat {
namespace {
constexpr float kDegPerRad = 57.2957795f;

// Box2D asserts on non-finite or negative input; data from files must not abort the game.
float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
// Gives a size Box2D accepts: 0, a negative value or NaN becomes 0.5 pixels, and 1e5 is the
// ceiling.
float shapeSize(float v) { return std::clamp(finiteOr(v, 0.5f), 0.5f, 1e5f); }
float offset(float v) { return std::clamp(finiteOr(v, 0.f), -1e5f, 1e5f); }
} // namespace

float PhysicsBody::x() const { return body_ ? body_->GetPosition().x * scale_ : 0.f; }
float PhysicsBody::y() const { return body_ ? body_->GetPosition().y * scale_ : 0.f; }
void PhysicsBody::setPosition(float px, float py) {
    if (body_ && std::isfinite(px) && std::isfinite(py)) body_->SetTransform({px / scale_, py / scale_}, body_->GetAngle());
}
float PhysicsBody::angleDeg() const { return body_ ? body_->GetAngle() * kDegPerRad : 0.f; }
void PhysicsBody::setAngleDeg(float a) {
    if (body_ && std::isfinite(a)) body_->SetTransform(body_->GetPosition(), a / kDegPerRad);
}
void PhysicsBody::getVelocity(float& vx, float& vy) const {
    if (!body_) { vx = vy = 0; return; }
    const b2Vec2 v = body_->GetLinearVelocity();
    vx = v.x * scale_;
    vy = v.y * scale_;
}
void PhysicsBody::setVelocity(float vx, float vy) {
    if (body_ && std::isfinite(vx) && std::isfinite(vy)) body_->SetLinearVelocity({vx / scale_, vy / scale_});
}
void PhysicsBody::setSensor(bool s) {
    if (!body_) return;
    for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) f->SetSensor(s);
}

// The object's pose wins: the body jumps to it, and the synced values start out equal so the next
// push sees no move. A null node unlinks and leaves the body where it is.
void PhysicsBody::link(const NodePtr& n) {
    node_ = n;
    if (n) {
        syncedX_ = n->x;
        syncedY_ = n->y;
        syncedRot_ = n->rotation;
        if (body_) {
            body_->SetTransform({n->x / scale_, n->y / scale_}, n->rotation / kDegPerRad);
        }
    }
}

// Updating the synced values keeps the next pushFromNode from seeing this as a fresh move.
// Rotation comes from the object if there is one; otherwise the body keeps its angle.
void PhysicsBody::placeAt(float px, float py) {
    if (!std::isfinite(px) || !std::isfinite(py)) return;
    if (auto n = node_.lock()) {
        n->x = px;
        n->y = py;
        syncedRot_ = n->rotation;
        if (body_) body_->SetTransform({px / scale_, py / scale_}, n->rotation / kDegPerRad);
    } else if (body_) {
        body_->SetTransform({px / scale_, py / scale_}, body_->GetAngle());
    }
    syncedX_ = px;
    syncedY_ = py;
}

void PhysicsBody::pushFromNode() {
    const auto n = node_.lock();
    if (!n || !body_) return;
    // An exact compare works because the synced values are copies, not recomputed. Without it, an
    // untouched object would undo a setPosition made since the last step.
    if (n->x == syncedX_ && n->y == syncedY_ && n->rotation == syncedRot_) return;
    if (!std::isfinite(n->x) || !std::isfinite(n->y) || !std::isfinite(n->rotation)) return;
    body_->SetTransform({n->x / scale_, n->y / scale_}, n->rotation / kDegPerRad);
    syncedX_ = n->x;
    syncedY_ = n->y;
    syncedRot_ = n->rotation;
}

void PhysicsBody::pullToNode() {
    if (!body_ || body_->GetType() == b2_staticBody) return;
    auto n = node_.lock();
    if (!n) return;
    const b2Vec2 p = body_->GetPosition();
    n->x = syncedX_ = p.x * scale_;
    n->y = syncedY_ = p.y * scale_;
    // With fixed rotation the body's angle is not written back, so the object's own rotation
    // survives the step.
    if (!body_->IsFixedRotation()) n->rotation = syncedRot_ = body_->GetAngle() * kDegPerRad;
}

class PhysicsWorld::Listener : public b2ContactListener {
public:
    explicit Listener(PhysicsWorld& w) : w_(w) {}
    void BeginContact(b2Contact* c) override { push(ContactPhase::Began, c); }
    void EndContact(b2Contact* c) override { push(ContactPhase::Ended, c); }

private:
    void push(ContactPhase ph, b2Contact* c) {
        auto* a = reinterpret_cast<PhysicsBody*>(c->GetFixtureA()->GetBody()->GetUserData().pointer);
        auto* b = reinterpret_cast<PhysicsBody*>(c->GetFixtureB()->GetBody()->GetUserData().pointer);
        if (!a || !b) return;
        // Weak references, since a body may be removed and freed before delivery.
        w_.queue_.push_back({ph, a->weak_from_this(), b->weak_from_this(), c->GetFixtureA()->IsSensor(),
                             c->GetFixtureB()->IsSensor()});
    }
    PhysicsWorld& w_;
};

PhysicsWorld::PhysicsWorld() : world_({0, 9.8f}), listener_(std::make_unique<Listener>(*this)) {
    world_.SetContactListener(listener_.get());
    queue_.reserve(256);
    delivering_.reserve(256);
}

PhysicsWorld::~PhysicsWorld() {
    world_.SetContactListener(nullptr);
    // Callers may still hold a BodyPtr, whose b2Body pointer would dangle once world_ is
    // destroyed.
    for (auto& b : bodies_) b->body_ = nullptr;
}

BodyPtr PhysicsWorld::addBody(const std::string& id, const BodyDef& def, const std::vector<ShapeDef>& shapes) {
    b2BodyDef bd;
    bd.type = def.type;
    bd.position = {finiteOr(def.x, 0) / scale_, finiteOr(def.y, 0) / scale_};
    bd.angle = finiteOr(def.angleDeg, 0) / kDegPerRad;
    bd.bullet = def.bullet;
    bd.fixedRotation = def.fixedRotation;
    bd.gravityScale = finiteOr(def.gravityScale, 1);
    auto body = std::make_shared<PhysicsBody>();
    body->id = id;
    // Copied into the body, so a later setScale affects only bodies added after it.
    body->scale_ = scale_;
    // The raw pointer stays valid for the b2Body's life, because bodies_ holds the body until
    // removeBody has destroyed the b2Body.
    bd.userData.pointer = reinterpret_cast<uintptr_t>(body.get());
    body->body_ = world_.CreateBody(&bd);
    for (const auto& s : shapes) {
        b2FixtureDef fd;
        // Both shapes live outside the branches because fd.shape points at one of them until
        // CreateFixture clones it.
        b2PolygonShape box;
        b2CircleShape circle;
        if (s.kind == ShapeDef::Box) {
            // SetAsBox takes half extents: a width of 120 pixels at scale 60 gives hw 1 metre.
            const float hw = shapeSize(s.width) / 2 / scale_, hh = shapeSize(s.height) / 2 / scale_;
            box.SetAsBox(hw, hh, {offset(s.offsetX) / scale_, offset(s.offsetY) / scale_}, 0);
            fd.shape = &box;
        } else {
            circle.m_radius = shapeSize(s.radius) / scale_;
            circle.m_p = {offset(s.offsetX) / scale_, offset(s.offsetY) / scale_};
            fd.shape = &circle;
        }
        fd.density = std::max(0.f, finiteOr(s.density, 1));
        fd.friction = std::max(0.f, finiteOr(s.friction, 0.3f));
        fd.restitution = std::max(0.f, finiteOr(s.bounce, 0));
        fd.isSensor = s.sensor;
        fd.filter.categoryBits = s.category;
        fd.filter.maskBits = s.mask;
        body->body_->CreateFixture(&fd);
    }
    bodies_.push_back(body);
    return body;
}

void PhysicsWorld::removeBody(const BodyPtr& b) {
    if (!b || !b->body_) return;
    // Destroying the body ends its contacts at once, so Listener may queue Ended records here;
    // deliver skips them because body_ is null by then.
    world_.DestroyBody(b->body_);
    b->body_ = nullptr;
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), b), bodies_.end());
}

void PhysicsWorld::step(float dt) {
    if (!running_) return;
    if (!(dt > 0) || !std::isfinite(dt)) return;
    for (const auto& b : bodies_)
        if (b->body_->IsEnabled() && !b->node_.expired()) b->pushFromNode();
    world_.Step(dt, velIters_, posIters_);
    for (const auto& b : bodies_)
        if (b->body_->IsEnabled() && b->body_->IsAwake() && !b->node_.expired()) b->pullToNode();
    deliver();
}

void PhysicsWorld::deliver() {
    // Listeners may trigger more contacts (through bodies they move): loop
    // until the queue drains, but never forever.
    for (int round = 0; round < 4 && !queue_.empty(); ++round) {
        // The swap reuses both buffers and lets listeners add to queue_ while delivering_ is read.
        // What is left after four rounds waits for a later step.
        delivering_.swap(queue_);
        queue_.clear();
        for (const auto& q : delivering_) {
            auto a = q.a.lock(), b = q.b.lock();
            if (!a || !b || !a->alive() || !b->alive()) continue;
            if (a->onCollision) a->onCollision(Contact{q.phase, a, b, q.aSensor, q.bSensor});
            // The first listener may have removed either body.
            if (!a->alive() || !b->alive()) continue;
            if (b->onCollision) b->onCollision(Contact{q.phase, b, a, q.bSensor, q.aSensor});
        }
        delivering_.clear();
    }
}

} // namespace plat
