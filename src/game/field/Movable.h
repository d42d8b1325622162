#pragma once
// A part that travels back and forth between its start and `target` for the whole level.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace Engine {
class GameObject;
}

class Movable : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> target;  // the far end of the path
    float speed = 0;                          // units per second
    Engine::Ease ease = Engine::Ease::InOutSine;

    void Start() override;
};
