#pragma once
// A point area: holds a puck of its value and pulls it to the area's point; afterwards it
// follows the value of the puck it held, so a held puck that doubled is still captured.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
}

class PunctArea : public Engine::Component {
public:
    static constexpr float HOLD_DRAG = 25.0f;
    static constexpr float PULL_FACTOR = 50.0f;
    static constexpr float RELEASE_DELAY = 0.1f;

    int valueOfPuck = 0;
    Engine::Vector2 pos{};  // the capture point, own position at start
    Engine::Ref<Engine::GameObject> otherPuck;

    void Start() override;
    void Update() override;
    void OnTriggerStay2D(Engine::Collider2D& other) override;

private:
    void SetValue();
};
