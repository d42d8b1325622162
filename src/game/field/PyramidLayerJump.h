#pragma once
// One layer of a pyramid (or the puck on its top): hops up and settles back when a layer
// below it breaks.
#include "engine/core/Component.h"

class PyramidLayerJump : public Engine::Component {
public:
    static constexpr float JUMP_HEIGHT = 0.9f;  // towards the camera (negative z)
    static constexpr float JUMP_HALF_TIME = 0.3f;
    static constexpr float LEAVE_Z = -0.1f;
    static constexpr float LEAVE_TIME = 0.2f;

    float localZeroPos = 0;  // resting local z, taken at start

    void SetDelayForJump(float time);
    void LeaveStack();

    void Start() override;

private:
    void LocalJump();
    void Back();
};
