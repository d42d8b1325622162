#pragma once
// The combo jump: a control puck that waited through a combo of three, once launched, finds a
// field puck of its value and at its first hit on a puck of another value jumps onto it.
#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
class Transform;
}

class PuckComboMerger : public Engine::Component {
public:
    static constexpr float JUMP_TIME = 0.7f;
    static constexpr float RISE_TIME = 0.35f;
    static constexpr float JUMP_HEIGHT_Z = -4.5f;
    static constexpr float FLOOR_Z = -0.1f;
    static constexpr float SECOND_LANDING_DELAY = 0.36f;
    static constexpr float TURN_TIME = 0.6f;
    static constexpr Engine::Vector3 JUMP_ROTATION{-90, -180, -180};

    Engine::Ref<Engine::GameObject> targetObject;
    bool isMergeCheck = false;
    bool isHaveTarget = false;
    Engine::Vector3 targetPos{};
    int puckValue = 0;

    bool IsMergeCheck() const { return isMergeCheck; }
    void SetIsMergeCheck(bool on) { isMergeCheck = on; }

    void OnEnable() override;
    void OnDisable() override;
    void OnCollisionEnter2D(const Engine::Collision2D& collision) override;

private:
    void GetPucks();
    void SetValues(int value, Engine::GameObject* puckObj);
    void Jump();
    void StartRotate();
    void BackOnFloor();
    static void Land(Engine::Transform* t);

    Engine::Connections _connections;
};
