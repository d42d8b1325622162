#pragma once
// A stack of layers that loses one layer per nearby merge; each break makes the layers above
// hop one after another, and the last one releases the puck resting on top.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
class CircleCollider2D;
}  // namespace Engine

class Pyramid : public Engine::Component {
public:
    static constexpr float RANGE_STEP = 0.05f;     // reach lost at each break
    static constexpr float JUMP_SPACING = 0.1f;    // between the hops of one wave
    static constexpr float LOCK_TIME = 0.6f;       // a break settles before the next
    static constexpr float SINK_DEPTH = 0.8f;
    static constexpr float SINK_TIME = 0.3f;
    static constexpr float INDEX_DELAY = 0.1f;
    static constexpr float RELEASED_PUCK_Z = -0.1f;
    static constexpr float RELEASE_TIME = 0.3f;

    Engine::Ref<Engine::GameObject> topPuck;
    Engine::CircleCollider2D* puckOnTopTrigger = nullptr;
    Engine::CircleCollider2D* puckOnTopCollider = nullptr;
    float destroyRange = 3.0f;
    std::vector<Engine::Ref<Engine::GameObject>> layers;       // breaking order: 0 first
    std::vector<Engine::Ref<Engine::GameObject>> layersParts;  // pieces of each layer
    int index = 0;
    float timeBetweenLayersJump = 0;
    bool isLock = false;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Explosion(Engine::Vector2 pos, float range);
    void MoveDown();
    void ReleaseTopPuck();
    void DelayDisabledLock() { isLock = false; }
    void IncrementIndexDelay() { ++index; }
    Engine::Connection _merges;
};
