#pragma once
// An on/off switch. Clicked from the window or by a named press of `buttonName`, like a
// button; each change of `isOn` through SetIsOn notifies the subscribers with the new state.
#include <string>

#include "engine/core/Event.h"
#include "engine/render/ui/Widget.h"

namespace Engine::UI {

class Toggle : public Widget {
public:
    Toggle() { raycastTarget = true; }

    std::string buttonName;
    std::string label;
    std::string onLabel = "ON", offLabel = "OFF";  // the state word beside the switch
    bool interactable = true;

    // A press is traced as a "ui" line with the toggle's name and new state, so the event is not.
    Event<bool> onValueChanged{UNTRACED};

    bool isOn() const { return _isOn; }
    void SetIsOn(bool on);               // notifies on change
    void SetIsOnWithoutNotify(bool on);
    void SetInitialIsOn(bool on) { _isOn = on; }  // designer-set start state (data "isOn")

    void Update() override;
    void PointerUp(Vector2, bool inside) override;

private:
    bool _isOn = true;
    bool _pending = false;
};

}  // namespace Engine::UI
