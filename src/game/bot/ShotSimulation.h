#pragma once
// Plays one candidate shot forward on a private Box2D world built from a FieldSnapshot: the
// control puck is launched with the game's impulse, the pucks' pulls act every step, launched
// pucks of equal value merge when a trigger touches (one merge per lock period), and the fail
// sensors' rays are cast as the game casts them. Explosions, field elements' forces and the
// growth of merged pucks are left out: the outcome ranks shots, it does not predict the game.
#include <vector>

#include <box2d/box2d.h>

#include "game/bot/FieldSnapshot.h"

struct ShotOutcome {
    std::vector<int> merges;     // the value each merge produced, in order
    bool reachedTarget = false;  // a merge produced the layout's target value
    bool launchedLost = false;   // the launched puck fell into a hole
    int peakSensorsHit = 0;      // most fail sensors reporting at one check
    int finalSensorsHit = 0;
    b2Vec2 restPosition{0, 0};   // the launched puck, or the puck it merged into, at the end
    int restValue = 0;
    float nearestEqualDistance = -1;  // from there to the nearest puck it could merge with; -1: none
};

class ShotSimulation {
public:
    static constexpr float STEP = 0.02f;               // the game's fixed physics step
    static constexpr int VELOCITY_ITERATIONS = 8;
    static constexpr int POSITION_ITERATIONS = 3;
    static constexpr float MERGE_LOCK_SECONDS = 0.5f;
    static constexpr float SENSOR_CHECK_SECONDS = 0.1f;

    explicit ShotSimulation(const FieldSnapshot& field);

    // `waitSteps`: steps the field moves on before the release (the drag takes a few frames).
    ShotOutcome Run(b2Vec2 impulse, float seconds, int waitSteps) const;

    struct NearShape;  // a moving shape near the sensors' rays

private:
    // Fail sensors of the snapshot that report something in `world` (bodies built by Run),
    // gathering into `near`, which a shot keeps between its checks (no allocation each).
    int CountSensorsHit(const b2World& world, std::vector<NearShape>& near) const;

    const FieldSnapshot& _field;
    std::vector<b2AABB> _rays;  // by sensor: the box around its ray
    b2AABB _sensorReach;        // around every sensor's ray
    // By sensor, what the walls alone show it: something at its origin, the nearest hit.
    std::vector<bool> _wallsInside;
    std::vector<float> _wallsFraction;
    int _wallsHits = 0;
    std::vector<int> _moving;  // bodies that are not walls, by snapshot index
    std::vector<int> _pulled;  // pucks with a pull
};
