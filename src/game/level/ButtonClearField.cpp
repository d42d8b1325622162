#include "game/level/ButtonClearField.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/ui/Button.h"
#include "game/level/ClearField.h"
#include "game/level/LevelManager.h"
#include "platform/haptics/Haptics.h"
#include "services/ads/AdsService.h"

REGISTER_COMPONENT(ButtonClearField) { type.Field("clearField", &ButtonClearField::clearField); }

// With a clickable widget on the object, its clicks (and named presses) are the presses;
// without one, the named press "clear_field" is.
bool ButtonClearField::HasWidget() const { return GetComponent<Engine::UI::Button>() != nullptr; }

void ButtonClearField::OnEnable() {
    if (auto* button = GetComponent<Engine::UI::Button>()) _click = button->onClick.Connect([this] { TryClearField(); });
}

void ButtonClearField::OnDisable() {
    _click.Disconnect();
}

void ButtonClearField::Update() {
    if (!HasWidget() && Engine::Input::WasButtonPressed(BUTTON_NAME)) TryClearField();
}

void ButtonClearField::TryClearField() {
    Platform::Haptics::LightTap();
    // The answer may come after a scene load has removed this button: then it changes nothing.
    Engine::Ref<ButtonClearField> self(this);
    Services::Ads::AdsService::ShowRewardedAd(Services::Ads::AdsConstants::AD_REWARDED_CLEAR_FIELD, [self](bool result) {
        if (ButtonClearField* button = self.get()) button->ClearFieldWith(result);
    });
}

void ButtonClearField::ClearFieldWith(bool result) {
    if (!result) return;
    if (!clearField) {
        Engine::Log::Error("ButtonClearField: no ClearField set on " + gameObject()->name);
        return;
    }
    clearField->StartToClear();
    LevelManager::RegisterBoosterUse(context());
}
