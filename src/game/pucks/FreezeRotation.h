#pragma once
// Holds the object's world rotation every frame, and leaves the parent once the object has
// fallen below a height (pucks placed inside a moving holder on some layouts).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class FreezeRotation : public Engine::Component {
public:
    Engine::Vector3 lockRotaionvector{0, 0, 0};  // Euler degrees
    float unParetUpValue = 15.5f;

    void Update() override;
};
