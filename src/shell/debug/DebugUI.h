#pragma once
// Development aid: shows the configuration version the kit holds, and follows a later one.
#include "engine/core/Component.h"
#include "engine/render/ui/Text.h"

class DebugUI : public Engine::Component {
public:
    Engine::UI::Text* text = nullptr;

    void Start() override;
    void Update() override;
};
