#pragma once
// A puck's collider is a pair of circles on its object: the merge area (a trigger) and the
// solid outline. Whatever takes the puck out of contacts (the absorbed puck's flight, the win
// flight) must take both: an outline left behind shoves the survivor of a merge, or stays an
// invisible obstacle where the winner flew.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"

namespace PuckCircles {

template <class F>
void ForEach(Engine::GameObject& puck, F&& f) {
    std::vector<Engine::CircleCollider2D*> circles;
    puck.GetComponents(circles);
    for (Engine::CircleCollider2D* c : circles) f(*c);
}

inline void SwitchOff(Engine::GameObject& puck) {
    ForEach(puck, [](Engine::CircleCollider2D& c) { c.SetEnabled(false); });
}

}  // namespace PuckCircles
