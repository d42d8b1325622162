/*
 * Pointer releases and named presses set a pending flag that Update consumes, so the state flips
 * at most once per update. Code that sets the state directly chooses whether subscribers hear of
 * it.
 */
#include "engine/render/ui/Toggle.h"

#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/render/ui/WidgetFields.h"

namespace Engine::UI {

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) return;
    // Stored before raising, so a subscriber that reads isOn() sees the new state.
    _isOn = on;
    onValueChanged.Raise(_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) { _isOn = on; }

void Toggle::PointerUp(Vector2, bool inside) {
    if (inside) _pending = true;
}

void Toggle::Update() {
    if (!buttonName.empty() && Input::WasButtonPressed(buttonName)) _pending = true;
    if (!_pending) return;
    _pending = false;
    if (!interactable) return;
    // Recorded before the flip, hence the inverted words: a toggle that is on writes false.
    if (Trace::Enabled()) Trace::Record("ui", "toggle", "[" + Trace::Quote(buttonName) + "," + (_isOn ? "false" : "true") + "]");
    SetIsOn(!_isOn);
}

REGISTER_COMPONENT_AS(Engine::UI::Toggle, "Toggle") {
    WidgetFields(type)
        .Field("buttonName", &Toggle::buttonName)
        .Field("label", &Toggle::label)
        .Field("onLabel", &Toggle::onLabel)
        .Field("offLabel", &Toggle::offLabel)
        .Field("interactable", &Toggle::interactable)
        .Setter("isOn", [](Toggle& t, const nlohmann::json& j, FieldContext& ctx) {
            bool on = true;
            FieldCodec<bool>::Read(j, on, ctx);
            t.SetInitialIsOn(on);
        });
}

}  // namespace Engine::UI
