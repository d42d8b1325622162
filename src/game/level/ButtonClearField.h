#pragma once
// The field-clear booster's button: a press asks for a rewarded ad, and only a granted reward
// clears the field and counts a booster use. Each use needs its own ad.
#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Ref.h"

class ClearField;

class ButtonClearField : public Engine::Component {
public:
    static constexpr const char* BUTTON_NAME = "clear_field";

    ClearField* clearField = nullptr;  // the level's field clear (designer-set)

    void TryClearField();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ClearFieldWith(bool result);
    bool HasWidget() const;
    Engine::Connection _click;
};
