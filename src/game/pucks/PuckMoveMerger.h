#pragma once
// The absorbed puck's flight into the surviving one: it flattens, moves towards the target
// and is removed 0.1 s after its first flight frame, whether it has arrived or not.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
}

class PuckMoveMerger : public Engine::Component {
public:
    static constexpr float FLATTEN_TIME = 0.3f;

    float mergeMovingSpeed = 20.0f;

    void SetMergeMove(Engine::GameObject* targetObject);
    bool IsMoveToMerge() const { return _isMoveToMerge; }

    void Update() override;

private:
    void DelayDestroy();

    bool _isMoveToMerge = false;
    Engine::Ref<Engine::GameObject> _target;
    float _delayDestroyPuckTime = 0.1f;
};
