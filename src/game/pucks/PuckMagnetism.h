#pragma once
// Pulls on a puck that the player does not make: equal values attract when their areas meet,
// a top pull lifts pucks above a height (or a point pull draws them to a point), and the
// field clear strengthens the top pull for a while. Also restarts its collider's contacts at
// every beginning trigger contact, so overlapping pucks keep trying to merge.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {
class Rigidbody2D;
class CircleCollider2D;
}  // namespace Engine

class Puck;

class PuckMagnetism : public Engine::Component {
public:
    static constexpr float POINT_PULL_RANGE = 20.0f;
    static constexpr float CLOSE_PULL_DISTANCE = 0.5f;
    static constexpr float MEET_PULL_DIVISOR = 4.0f;
    static constexpr float CLOSE_PULL_DIVISOR = 10.0f;
    static constexpr float CLEAR_AREA = 10.0f, CLEAR_FORCE = 8.0f, CLEAR_TIME = 6.0f;
    static constexpr float AFTER_CLEAR_AREA = 18.0f, AFTER_CLEAR_FORCE = 0.8f;

    Engine::Rigidbody2D* rigidbody = nullptr;
    float magnetArea = 22.0f;
    float topForce = 0.2f;
    Engine::CircleCollider2D* circleCollider = nullptr;
    bool isMagnetToObject = false;
    Engine::Vector2 positionOfMagnetForce{0, 20};
    bool lockTopForce = false;

    bool IsMagnetToObject() const { return isMagnetToObject; }
    void SetIsMagnetToObject(bool on) { isMagnetToObject = on; }
    Engine::Vector2 PositionOfMagnetForce() const { return positionOfMagnetForce; }
    void SetPositionOfMagnetForce(Engine::Vector2 p) { positionOfMagnetForce = p; }
    float TopForce() const { return topForce; }
    void SetTopForce(float f) { topForce = f; }

    // Field clear: a lower, stronger top pull for 6 s (not in point-pull layouts).
    void ClearFieldUpMagnetism();
    // The clear's pair is over before its 6 s: the pull after a clear starts now.
    void EndClearFieldUpMagnetism();

    void OnEnable() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;
    void OnTriggerStay2D(Engine::Collider2D& other) override;

private:
    void ReturnMagnetism();
    Engine::Vector2 Position2D() const;
    // The other puck's position when it carries this puck's value.
    bool EqualPuck(Engine::Collider2D& other, Engine::Vector2& otherPosition) const;

    Engine::Ref<Puck> _puck;
    Engine::InvokeId _returnCall;
    uint64_t _restartedAtStep = UINT64_MAX;
};
