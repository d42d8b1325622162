/*
 * Switches the screen and the time scale together, with `isSettings` telling ShowScreen which way
 * the next call goes. Clicks arrive through connections held between OnEnable and OnDisable, while
 * Escape is polled in Update.
 */
#include "shell/settings/SettingsButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

void SettingsButton::ShowScreen() {
    if (!isSettings) {
        if (settingsScreen) settingsScreen->SetActive(true);
        isSettings = true;
        Engine::Time::SetTimeScale(0);
    } else {
        if (settingsScreen) settingsScreen->SetActive(false);
        isSettings = false;
        Engine::Time::SetTimeScale(1);
    }
}

void SettingsButton::OnEnable() {
    if (auto* button = GetComponent<Engine::UI::Button>()) _connections += button->onClick.Connect([this] { ShowScreen(); });
    // ShowScreen toggles, so without the `isSettings` test a close click on an already closed
    // screen would open it and pause play.
    if (closeButton) _connections += closeButton->onClick.Connect([this] { if (isSettings) ShowScreen(); });
}

void SettingsButton::OnDisable() {
    _connections.Clear();
}

void SettingsButton::Update() {
    if (Engine::Input::GetKeyDown("escape")) ShowScreen();
}

REGISTER_COMPONENT(SettingsButton) {
    type.Field("settingsScreen", &SettingsButton::settingsScreen)
        .Field("isSettings", &SettingsButton::isSettings)
        .Field("closeButton", &SettingsButton::closeButton);
}
