/*
 * Sets the panel to the state in `show` on each click of the button on the same object, while this
 * component is enabled.
 */
#include "shell/settings/PanelButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/ui/Button.h"

void PanelButton::OnEnable() {
    if (auto* button = GetComponent<Engine::UI::Button>())
        _click = button->onClick.Connect([this] { if (panel) panel->SetActive(show); });
}

void PanelButton::OnDisable() {
    _click.Disconnect();
}

REGISTER_COMPONENT(PanelButton) { type.Field("panel", &PanelButton::panel).Field("show", &PanelButton::show); }
