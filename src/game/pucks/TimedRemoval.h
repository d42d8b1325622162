#pragma once
// Removes its object after `lifetime` seconds of game time. Effects that outlive the puck
// that made them carry one, so their removal does not depend on the maker surviving.
#include "engine/core/Component.h"

namespace Engine {
class GameObject;
}

class TimedRemoval : public Engine::Component {
public:
    float lifetime = 1.0f;

    void Start() override;

    // Adds a TimedRemoval to `object` (or shortens/lengthens an existing one).
    static void Schedule(Engine::GameObject* object, float seconds);
};
