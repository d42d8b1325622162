#pragma once
// The hit rule shared by the sphere and the breakable wall: a collision with a puck or a wall
// that comes in faster than 0.5. The speed is the one the two bodies met with, read before the
// contact is resolved, so a hit that stops the puck dead still counts at its full speed.
#include "engine/physics/Collision2D.h"

namespace HardHit {

constexpr float MIN_SPEED = 0.5f;

bool IsHard(const Engine::Collision2D& collision);

}  // namespace HardHit
