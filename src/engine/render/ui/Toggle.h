#pragma once
// An on/off switch. Clicked from the window or by a named press of `buttonName`, like a
// button; each change of `isOn` through SetIsOn notifies the listeners with the new state.
#include <string>

#include "engine/render/ui/Listeners.h"
#include "engine/render/ui/Widget.h"

namespace Engine::UI {

class Toggle : public Widget {
public:
    Toggle() { raycastTarget = true; }

    std::string buttonName;
    std::string label;
    std::string onLabel = "ON", offLabel = "OFF";  // the state word beside the switch
    bool interactable = true;

    Listeners<bool> onValueChanged;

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
