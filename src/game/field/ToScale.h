#pragma once
// Shrinks (or grows) its object to `targetScale` over `timeDestroy` seconds once enabled, then
// removes it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class ToScale : public Engine::Component {
public:
    Engine::Vector3 targetScale{0, 0, 0};
    float timeDestroy = 3.0f;

    void OnEnable() override;
};
