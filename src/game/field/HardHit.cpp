/*
 * Judges a collision by what the other object is first, and by the relative speed after that.
 */
#include "game/field/HardHit.h"

#include "engine/core/GameObject.h"
#include "game/field/Wall.h"
#include "game/pucks/Puck.h"

namespace HardHit {

bool IsHard(const Engine::Collision2D& collision) {
    Engine::GameObject* other = collision.gameObject;
    if (!other || (!other->GetComponent<Puck>() && !other->GetComponent<Wall>())) return false;
    // The limit itself is excluded: 0.5 is not hard, 0.6 is.
    return collision.relativeVelocity.Magnitude() > MIN_SPEED;
}

}  // namespace HardHit
