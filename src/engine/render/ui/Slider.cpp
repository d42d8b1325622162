/*
 * Keeps a slider's value within its range and turns pointer positions into values. Presses and
 * drags go through SetValue, which clamps, stores and then notifies, while a value from data is
 * stored as written, without notifying.
 */
#include "engine/render/ui/Slider.h"

#include <cmath>

#include "engine/render/ui/ProgressBar.h"
#include "engine/render/ui/WidgetFields.h"

namespace Engine::UI {

float Slider::Clamp(float v) const {
    // Any non-finite input becomes minValue, positive infinity included.
    if (!std::isfinite(v)) v = minValue;
    v = Mathf::Clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    v = Clamp(v);
    if (v == _value) return;
    _value = v;
    onValueChanged.Raise(_value);
}

void Slider::SetValueWithoutNotify(float v) { _value = Clamp(v); }

float Slider::normalizedValue() const {
    const float range = maxValue - minValue;
    // An empty range would divide by zero; it reads as 0.
    return range == 0 ? 0 : Mathf::Clamp01((_value - minValue) / range);
}

void Slider::PointerDown(Vector2 p) { PointerDrag(p); }

void Slider::PointerDrag(Vector2 p) {
    if (!interactable) return;
    const Rect r = ScreenRect();
    if (r.w <= 0) return;
    // With a range of 10 to 20, a pointer a quarter of the way across gives 10 + 0.25 × 10 = 12.5,
    // which wholeNumbers rounds to 13.
    SetValue(minValue + Mathf::Clamp01((p.x - r.x) / r.w) * (maxValue - minValue));
}

template <class T>
static void SliderFields(TypeBuilder<T>& type) {
    WidgetFields(type)
        .template Field<float>("minValue", &T::minValue)
        .template Field<float>("maxValue", &T::maxValue)
        .template Field<bool>("wholeNumbers", &T::wholeNumbers)
        .template Field<bool>("interactable", &T::interactable)
        .template Field<Color>("fillColor", &T::fillColor)
        .Setter("value", [](T& s, const nlohmann::json& j, FieldContext& ctx) {
            float v = 0;
            FieldCodec<float>::Read(j, v, ctx);
            s.SetInitialValue(v);
        });
}

REGISTER_COMPONENT_AS(Engine::UI::Slider, "Slider") { SliderFields(type); }
REGISTER_COMPONENT_AS(Engine::UI::ProgressBar, "ProgressBar") { SliderFields(type); }

}  // namespace Engine::UI
