/*
 * Hooks the button on the same object while enabled and unhooks it when disabled. The panel and
 * the direction are read at the click, so later changes to them take effect.
 */
#include "shell/settings/PanelButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/ui/Button.h"

void PanelButton::OnEnable() {
    if (auto* button = GetComponent<Engine::UI::Button>())
        button->onClick.AddListener(this, [this] { if (panel) panel->SetActive(show); });
}

void PanelButton::OnDisable() {
    if (auto* button = GetComponent<Engine::UI::Button>()) button->onClick.RemoveListener(this);
}

REGISTER_COMPONENT(PanelButton) { type.Field("panel", &PanelButton::panel).Field("show", &PanelButton::show); }
