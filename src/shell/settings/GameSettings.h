#pragma once
// The settings screen's switches. Sits on an object that is active during play (so the
// stored choices are applied when the level starts); the toggles live on the screen itself.
#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/render/ui/Toggle.h"

class GameSettings : public Engine::Component {
public:
    Engine::UI::Toggle* hapticToggle = nullptr;
    Engine::UI::Toggle* soundsToggle = nullptr;

    void Open(Engine::GameObject* obj);
    void Close(Engine::GameObject* obj);
    void SoundsOff(bool change);
    void ChangeHapticState(Engine::UI::Toggle* change);

    void OnEnable() override;
    void OnDisable() override;

private:
    void SetStartHapticView();
    void SetStartSoundView();

    Engine::Connections _connections;
};
