#pragma once
// Shows and hides the settings screen, pausing play while it is up. Clicked through the
// button on its object, the screen's own close button, or the Escape key.
#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/render/ui/Button.h"

class SettingsButton : public Engine::Component {
public:
    Engine::GameObject* settingsScreen = nullptr;
    bool isSettings = false;
    Engine::UI::Button* closeButton = nullptr;  // optional: the screen's close button

    void ShowScreen();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Engine::Connections _connections;
};
