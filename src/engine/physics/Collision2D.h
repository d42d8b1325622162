#pragma once
// What a component learns when one of its object's colliders begins to touch a solid
// collider. Fixed size: delivering a collision allocates nothing.
#include "engine/core/Math.h"

namespace Engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct ContactPoint2D {
    Vector2 point;   // world space
    Vector2 normal;  // points from the other collider towards this one
};

struct Collision2D {
    // The other side.
    GameObject* gameObject = nullptr;
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;  // nullptr for a static collider
    // This side.
    Collider2D* otherCollider = nullptr;
    int contactCount = 0;
    ContactPoint2D contacts[2];
    // This body's velocity minus the other's as they met (before the step resolved it).
    Vector2 relativeVelocity;
};

}  // namespace Engine
