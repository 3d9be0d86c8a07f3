/*
 * Steps a PhysicsWorld by hand and checks what comes out in game units: motion, pausing, contact
 * delivery and the treatment of bad values. The tests describe bodies with small builders, and
 * most bring the world up through gameWorld before adding bodies and calling step. Contacts come
 * back through a body's onCollision handler while step is still running, but after Box2D has
 * unlocked the world, which is what lets handlers add and remove bodies. Tests share no state,
 * since each makes its own world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/world.h"

using namespace plat;

namespace {

// Sixty of these steps make one simulated second, which the expected distances below rely on.
constexpr float kStep = 1.f / 60.f;

ShapeDef box(float w, float h, bool sensor = false) {
    ShapeDef s;
    s.kind = ShapeDef::Box;
    s.width = w;
    s.height = h;
    s.sensor = sensor;
    return s;
}

ShapeDef circle(float r) {
    ShapeDef s;
    s.kind = ShapeDef::Circle;
    s.radius = r;
    return s;
}

// Position is in game units, not metres. Fields not set here keep the defaults of BodyDef.
BodyDef at(float x, float y, b2BodyType type = b2_dynamicBody, float gravityScale = 1) {
    BodyDef d;
    d.type = type;
    d.x = x;
    d.y = y;
    d.gravityScale = gravityScale;
    return d;
}

// The game's world: 60 units per metre, gravity (0, 38), 16 and 6 iterations.
void gameWorld(PhysicsWorld& w, float scale = 60) {
    // Gravity is in metres per second squared whatever the scale is, so one second of falling
    // gives 38 * 60 units per second at scale 60 and 38 * 30 at scale 30.
    w.setScale(scale);
    w.setGravity(0, 38);
    w.setIterations(16, 6);
    // A new world is paused, so without this call step would move nothing.
    w.start();
}

} // namespace

TEST(Physics, GravityAndVelocitiesAreInUnitsPerSecond) {
    struct Case {
        float scale;
        float gravityScale;
        float vy;  // after one second of falling, units per second
        // Sixty steps sum to 60 * 61 / 2 = 1830, so scale 60 falls 38 / 3600 * 1830 * 60 = 1159
        // units. The continuous formula would give 1140, which is outside the tolerance.
        float y;   // units fallen
    } cases[] = {
        {60, 1, 38 * 60, 38.f / 3600 * 1830 * 60},  // semi-implicit steps: g h^2 n(n+1)/2
        {30, 1, 38 * 30, 38.f / 3600 * 1830 * 30},
        {60, 0.5f, 19 * 60, 19.f / 3600 * 1830 * 60},
        {60, 0, 0, 0},
    };
    for (const auto& c : cases) {
        PhysicsWorld w;
        gameWorld(w, c.scale);
        auto b = w.addBody("rider", at(0, 0, b2_dynamicBody, c.gravityScale), {box(10, 10)});
        EXPECT_FLOAT_EQ(b->gravityScale(), c.gravityScale);
        for (int i = 0; i < 60; ++i) w.step(kStep);
        float vx, vy;
        b->getVelocity(vx, vy);
        // The tolerance is relative, and the added 1e-3 keeps it above zero for the weightless
        // case, where the expected value is 0.
        EXPECT_NEAR(vy, c.vy, c.vy * 1e-3 + 1e-3) << c.scale << " " << c.gravityScale;
        EXPECT_NEAR(b->y(), c.y, c.y * 1e-3 + 1e-3) << c.scale << " " << c.gravityScale;
        EXPECT_FLOAT_EQ(vx, 0);
    }
}

TEST(Physics, PositionsVelocitiesAndAnglesRoundTrip) {
    PhysicsWorld w;
    gameWorld(w);
    // With no gravity the velocity stays as set, so the positions after the steps follow from it
    // alone.
    w.setGravity(0, 0);
    auto b = w.addBody("box", at(120, -30), {box(10, 10)});
    EXPECT_FLOAT_EQ(b->x(), 120);
    EXPECT_FLOAT_EQ(b->y(), -30);
    b->setVelocity(300, -60);
    float vx, vy;
    b->getVelocity(vx, vy);
    EXPECT_NEAR(vx, 300, 1e-3);
    EXPECT_NEAR(vy, -60, 1e-3);
    for (int i = 0; i < 30; ++i) w.step(kStep);
    EXPECT_NEAR(b->x(), 270, 0.1);  // half a second at 300 units per second
    EXPECT_NEAR(b->y(), -60, 0.1);
    b->setAngleDeg(45);
    EXPECT_NEAR(b->angleDeg(), 45, 1e-3);
    b->setPosition(5, 6);
    EXPECT_FLOAT_EQ(b->x(), 5);
    // Hostile values change nothing.
    b->setPosition(NAN, 0);
    b->setVelocity(INFINITY, 0);
    b->setAngleDeg(NAN);
    // The refused position leaves x at 5 although its other coordinate was a valid 0.
    EXPECT_FLOAT_EQ(b->x(), 5);
    EXPECT_NEAR(b->angleDeg(), 45, 1e-3);
    b->getVelocity(vx, vy);
    EXPECT_NEAR(vx, 300, 1e-3);
}

TEST(Physics, PauseStopsTheStepsAndStartGoesOn) {
    PhysicsWorld w;
    gameWorld(w);
    auto b = w.addBody("rider", at(0, 0), {box(10, 10)});
    w.step(kStep);
    const float y = b->y();
    w.pause();
    EXPECT_FALSE(w.running());
    for (int i = 0; i < 10; ++i) w.step(kStep);
    EXPECT_FLOAT_EQ(b->y(), y);
    w.start();
    w.step(kStep);
    EXPECT_GT(b->y(), y);
    // Steps of no time, negative or non-finite time do nothing.
    const float now = b->y();
    // Passing an infinite or NaN time on to Box2D would spoil positions for good, so such a step
    // has to be dropped whole.
    for (float dt : {0.f, -1.f, NAN, INFINITY}) w.step(dt);
    EXPECT_FLOAT_EQ(b->y(), now);
}

TEST(Physics, ANewWorldIsPausedUntilStarted) {
    PhysicsWorld w;
    auto b = w.addBody("rider", at(0, 0), {box(10, 10)});
    w.step(kStep);
    EXPECT_FLOAT_EQ(b->y(), 0);
}

// Contacts reach both bodies after the step (the world is unlocked by then), began before ended.
TEST(Physics, ContactsArriveAfterTheStepToBothBodies) {
    PhysicsWorld w;
    gameWorld(w);
    auto ground = w.addBody("ground", at(0, 100, b2_staticBody), {box(400, 20)});
    auto ball = w.addBody("ball", at(0, 60), {circle(10)});
    std::vector<std::string> log;
    auto record = [&](const Contact& c) {
        // Box2D forbids creating or destroying bodies while the world is locked, so handlers may
        // only do that if this holds.
        EXPECT_FALSE(c.self->raw()->GetWorld()->IsLocked());
        log.push_back(c.self->id + (c.phase == ContactPhase::Began ? " began with " : " ended with ") + c.other->id);
    };
    ground->onCollision = record;
    ball->onCollision = record;
    for (int i = 0; i < 60 && log.empty(); ++i) w.step(kStep);
    // One touch makes two entries, one for each body's handler. Which body hears first is left
    // open, so both orders pass.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_TRUE((log == std::vector<std::string>{"ball began with ground", "ground began with ball"} ||
                 log == std::vector<std::string>{"ground began with ball", "ball began with ground"}));
    log.clear();
    // The ball is lifted far off the ground, and a single step is then enough for the contact to
    // end and be reported to both.
    ball->setPosition(0, -300);
    ball->setVelocity(0, 0);
    w.step(kStep);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("ended"), std::string::npos);
}

TEST(Physics, SensorsReportButDoNotPush) {
    PhysicsWorld w;
    gameWorld(w);
    w.setGravity(0, 0);
    auto coin = w.addBody("coin", at(50, 0, b2_staticBody), {box(20, 20, true)});
    auto rider = w.addBody("rider", at(0, 0), {box(20, 20)});
    // 600 units per second is 10 units a step, so 12 steps carry the rider to 120, past the coin
    // at 50. A push from the coin would show in that position.
    rider->setVelocity(600, 0);
    int began = 0;
    rider->onCollision = [&](const Contact& c) {
        if (c.phase != ContactPhase::Began) return;
        ++began;
        EXPECT_TRUE(c.otherIsSensor);
        EXPECT_FALSE(c.selfIsSensor);
    };
    for (int i = 0; i < 12; ++i) w.step(kStep);
    EXPECT_EQ(began, 1);
    EXPECT_NEAR(rider->x(), 120, 0.5);  // flew straight through
}

// Collision handlers of the run give pickups back to their pools: they remove bodies mid-delivery.
TEST(Physics, AListenerMayDestroyBodiesWhileContactsAreDelivered) {
    // Names which bodies the rider's handler removes while further contacts from the same step may
    // still be waiting.
    enum class Who { Other, Self, Everything };
    for (Who who : {Who::Other, Who::Self, Who::Everything}) {
        PhysicsWorld w;
        gameWorld(w);
        w.setGravity(0, 0);
        std::vector<BodyPtr> coins;
        // Coins at 0, 5 and 10 all overlap the rider, so the first step has three contacts to
        // deliver. The vector keeps the body objects in memory after the world has dropped them.
        for (int i = 0; i < 3; ++i) coins.push_back(w.addBody("coin", at(static_cast<float>(i) * 5, 0, b2_staticBody), {box(20, 20, true)}));
        auto rider = w.addBody("rider", at(0, 0), {box(30, 30)});
        int riderHeard = 0, coinsHeard = 0;
        rider->onCollision = [&](const Contact& c) {
            if (c.phase != ContactPhase::Began) return;
            ++riderHeard;
            switch (who) {
            case Who::Other: w.removeBody(c.other); break;
            case Who::Self: w.removeBody(c.self); break;
            case Who::Everything:
                for (auto& b : coins) w.removeBody(b);
                w.removeBody(c.self);
                break;
            }
        };
        for (auto& c : coins)
            c->onCollision = [&](const Contact& e) {
                EXPECT_TRUE(e.self->alive() && e.other->alive()) << "a removed body hears nothing";
                ++coinsHeard;
            };
        w.step(kStep);
        w.step(kStep);
        switch (who) {
        case Who::Other:
            // The rider outlives its coins, so it hears all three and is the one body left.
            EXPECT_EQ(riderHeard, 3);
            EXPECT_EQ(w.bodyCount(), 1u);
            break;
        case Who::Self:
        case Who::Everything:
            // The rider is gone after its first contact, so the other two must not reach it.
            EXPECT_EQ(riderHeard, 1);
            EXPECT_FALSE(rider->alive());
            break;
        }
        // Only an upper bound is fixed, because a coin may be removed before its own handler has
        // had its turn.
        EXPECT_LE(coinsHeard, 3);
        // What is left of removed bodies stays safe to touch.
        rider->setVelocity(1, 1);
        if (!rider->alive()) {
            // A removed body has no position any more and reads as 0 instead of reaching into
            // Box2D.
            EXPECT_FLOAT_EQ(rider->x(), 0.f);
        }
        // In two of the three cases the rider was already removed, so this also checks that a
        // second removal does no harm, as with null.
        w.removeBody(rider);
        w.removeBody(nullptr);
    }
}

TEST(Physics, ListenersMayAddBodiesWhileContactsAreDelivered) {
    PhysicsWorld w;
    gameWorld(w);
    w.setGravity(0, 0);
    auto bird = w.addBody("bird", at(0, 0, b2_staticBody), {box(20, 20, true)});
    auto rider = w.addBody("rider", at(0, 0), {box(20, 20)});
    int feathers = 0;
    rider->onCollision = [&](const Contact& c) {
        if (c.phase == ContactPhase::Began && c.other->id == "bird")
            for (int i = 0; i < 20; ++i) w.addBody("feather", at(0, 0), {circle(2)});
        // Both phases count here, so this is not the number of feathers touched.
        if (c.other->id == "feather") ++feathers;
    };
    w.step(kStep);
    // Bird, rider and 20 feathers make 22. A second began from the bird would have added 20 more.
    EXPECT_EQ(w.bodyCount(), 22u);
    w.step(kStep);
    EXPECT_GE(feathers, 1);
}

TEST(Physics, OddShapesAreMadeSafe) {
    PhysicsWorld w;
    gameWorld(w);
    // Zero and negative sizes would make degenerate shapes in Box2D, and a body with no shapes at
    // all must still step.
    auto flat = w.addBody("flat", at(0, 0), {box(0, -5), circle(0)});
    auto none = w.addBody("none", at(10, 0), {});
    for (int i = 0; i < 10; ++i) w.step(kStep);
    EXPECT_TRUE(std::isfinite(flat->y()));
    EXPECT_TRUE(std::isfinite(none->y()));
    // Values from damaged data: the body is still made, at sane values.
    BodyDef bad = at(NAN, INFINITY);
    bad.angleDeg = NAN;
    bad.gravityScale = NAN;
    ShapeDef hostile = box(NAN, 1e30f);
    hostile.density = -1;
    hostile.friction = NAN;
    hostile.offsetX = INFINITY;
    ShapeDef round = circle(NAN);
    round.density = NAN;
    auto nan = w.addBody("nan", bad, {hostile, round});
    nan->setGravityScale(NAN);
    w.setScale(0);
    w.setScale(NAN);
    w.setGravity(NAN, 0);
    EXPECT_FLOAT_EQ(w.scale(), 60);
    // The gravity call is refused as a whole: its y of 0 was valid, yet 38 stays.
    EXPECT_FLOAT_EQ(w.gravity().y, 38);
    for (int i = 0; i < 10; ++i) w.step(kStep);
    EXPECT_TRUE(std::isfinite(nan->x()));
    EXPECT_TRUE(std::isfinite(nan->y()));
    EXPECT_GT(nan->y(), 0);  // it falls like any other
}
