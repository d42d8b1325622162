#pragma once
// A copy of everything on the field that a shot can touch, taken from the live physics world:
// bodies with their shapes and motion, the pucks with their values and pulls, the fail sensors.
// Only one runtime exists at a time, so the bot tries its shots on worlds built from this copy.
#include <array>
#include <cstdint>
#include <variant>
#include <vector>

#include <box2d/box2d.h>

class PucksControl;

struct FixtureState {
    std::variant<b2CircleShape, b2PolygonShape, b2EdgeShape> shape;
    bool sensor = false;
    float friction = 0, restitution = 0;
    int layer = 0;
    bool destroysPucks = false;  // a hole: a puck that touches it is gone
};

struct BodyState {
    b2BodyType type = b2_staticBody;
    b2Vec2 position{0, 0};
    float angle = 0;
    b2Vec2 velocity{0, 0};
    float angularVelocity = 0;
    float linearDamping = 0, angularDamping = 0;
    bool fixedRotation = false;
    b2MassData mass{0, {0, 0}, 0};
    std::vector<FixtureState> fixtures;
    int puck = -1;  // index into FieldSnapshot::pucks
};

struct PuckState {
    int body = -1;
    int value = 0;
    bool canMerge = false;  // launched, switched on, not a torus
    // The pull PuckMagnetism applies every step: towards a point, or up above a height.
    bool pullToPoint = false;
    b2Vec2 pullPoint{0, 0};
    float pullForce = 0, pullAboveY = 0;
    float pointPullRange = 0;
};

struct SensorState {
    b2Vec2 origin{0, 0};
    b2Vec2 direction{0, 1};
    float length = 0;
    float checkDistance = 0;
    bool horizontal = false;
};

struct FieldSnapshot {
    std::vector<BodyState> bodies;
    std::vector<PuckState> pucks;
    std::vector<SensorState> sensors;
    int controlPuck = -1;  // index into pucks; its body is launched by the shot
    int targetValue = 0;   // 0 when the layout's goal is unknown
    // The physics settings of the moment, so that shots played on other threads read no globals.
    std::array<uint32_t, 32> collisionMask = [] {  // bit b of entry a: layers a and b collide
        std::array<uint32_t, 32> every{};
        every.fill(~0u);
        return every;
    }();
    bool queriesHitTriggers = true;

    bool LayersCollide(int a, int b) const { return (collisionMask[static_cast<size_t>(a & 31)] >> (b & 31)) & 1u; }

    // False when there is no physics world or the control puck has no body.
    static bool Capture(const PucksControl& control, int targetValue, FieldSnapshot& out);
};
