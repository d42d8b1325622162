/*
 * Ties two toggles to the haptics and the sound manager, with the stored preferences deciding what
 * they show. Both preferences are inverted: 0, also the default for a missing key, means on, and 1
 * means off. Enabling connects the listeners and then brings the toggles in line with the store;
 * disabling drops the connections.
 */
#include "shell/settings/GameSettings.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "game/hubs/Keys.h"
#include "platform/haptics/Haptics.h"
#include "shell/sound/SoundManager.h"

void GameSettings::Open(Engine::GameObject* obj) {
    if (obj) obj->SetActive(true);
    Engine::Time::SetTimeScale(0);
}

void GameSettings::Close(Engine::GameObject* obj) {
    if (obj) obj->SetActive(false);
    Engine::Time::SetTimeScale(1);
}

// The toggle's value is ignored: SoundsMute flips the stored choice, so this must run once per
// change, and a second call would undo the first.
void GameSettings::SoundsOff(bool) {
    if (SoundManager* sound = SoundManager::Of(context())) sound->SoundsMute();
}

void GameSettings::ChangeHapticState(Engine::UI::Toggle* change) {
    if (!change) return;
    Platform::Haptics::SetEnabled(change->isOn());
    Engine::Prefs::SetInt(Keys::Haptic, change->isOn() ? 0 : 1);
}

void GameSettings::OnEnable() {
    if (hapticToggle) _connections += hapticToggle->onValueChanged.Connect([this](bool) { ChangeHapticState(hapticToggle); });
    if (soundsToggle) _connections += soundsToggle->onValueChanged.Connect([this](bool on) { SoundsOff(on); });
    SetStartHapticView();
    SetStartSoundView();
}

void GameSettings::OnDisable() {
    _connections.Clear();
}

void GameSettings::SetStartHapticView() {
    const bool on = Engine::Prefs::GetInt(Keys::Haptic, 0) == 0;
    // If this notifies the listener, ChangeHapticState writes back the value just read, so the
    // stored choice stays the same.
    if (hapticToggle) hapticToggle->SetIsOn(on);
    // The stored choice holds even when the toggle already showed it (no listener ran).
    Platform::Haptics::SetEnabled(on);
}

void GameSettings::SetStartSoundView() {
    // Shown without notifying: the sound listener flips the switch and must not run here.
    if (soundsToggle) soundsToggle->SetIsOnWithoutNotify(Engine::Prefs::GetInt(Keys::Sounds, 0) == 0);
}

REGISTER_COMPONENT(GameSettings) {
    type.Field("hapticToggle", &GameSettings::hapticToggle).Field("soundsToggle", &GameSettings::soundsToggle);
}
