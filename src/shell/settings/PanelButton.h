#pragma once
// A button that shows or hides a panel inside a screen that already pauses play (the puck
// size panel on the settings screen), so it leaves the time scale alone.
#include "engine/core/Component.h"
#include "engine/core/Connection.h"

class PanelButton : public Engine::Component {
public:
    Engine::GameObject* panel = nullptr;
    bool show = true;

    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Connection _click;
};
