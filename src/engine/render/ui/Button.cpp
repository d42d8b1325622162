/*
 * Pointer releases and named presses set one pending flag that Update consumes, so several clicks
 * before an update raise onClick once. The button's data fields are registered here too.
 */
#include "engine/render/ui/Button.h"

#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/render/ui/WidgetFields.h"

namespace Engine::UI {

void Button::PointerUp(Vector2, bool inside) {
    _pressedVisual = false;
    if (inside) Click();
}

void Button::Update() {
    if (!buttonName.empty() && Input::WasButtonPressed(buttonName)) _pending = true;
    if (!_pending) return;
    _pending = false;
    // The flag is already cleared, so a click on a non-interactable button is dropped, not saved
    // for later.
    if (!interactable) return;
    if (Trace::Enabled()) Trace::Record("ui", "click", "[" + Trace::Quote(buttonName) + "]");
    onClick.Raise();
}

REGISTER_COMPONENT_AS(Engine::UI::Button, "Button") {
    WidgetFields(type)
        .Field("buttonName", &Button::buttonName)
        .Field("label", &Button::label)
        .Field("fontSize", &Button::fontSize)
        .Field("icon", &Button::icon)
        .Field("interactable", &Button::interactable)
        .Field("shortcut", &Button::shortcut)
        .Field("padShortcut", &Button::padShortcut);
}

}  // namespace Engine::UI
