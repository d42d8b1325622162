#pragma once
// A horizontal slider from minValue to maxValue. Setting `value` through SetValue notifies
// its subscribers when it changes; a drag in the window does the same.
#include <string>

#include "engine/core/Event.h"
#include "engine/render/ui/Widget.h"

namespace Engine::UI {

class Slider : public Widget {
public:
    Slider() { raycastTarget = true; }

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    Color fillColor{0.35f, 0.75f, 1.0f, 1};

    // Untraced: a bar that follows a tween changes every frame.
    Event<float> onValueChanged{UNTRACED};

    float value() const { return _value; }
    void SetValue(float v);               // clamps, notifies on change
    void SetValueWithoutNotify(float v);  // clamps only
    float normalizedValue() const;

    // Designer-set start value (data field "value").
    void SetInitialValue(float v) { _value = v; }

    void PointerDown(Vector2 p) override;
    void PointerDrag(Vector2 p) override;

private:
    float Clamp(float v) const;
    float _value = 0;
};

}  // namespace Engine::UI
