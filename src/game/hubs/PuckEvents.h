#pragma once
// What pucks tell the game: merges, hits, values and blasts, the combo, the win flight and the
// size panel. One set per game; components reach it as context().Get<PuckEvents>(). Payload
// positions are world units.
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace Engine {
class GameObject;
}

class Puck;

struct PuckEvents {
    // Raised by Puck.
    Engine::Event<> OnMerge{"Puck.OnMerge"};
    Engine::Event<> OnCollider{"Puck.OnCollider"};
    Engine::Event<int> OnAddValueToSpawner{"Puck.OnAddValueToSpawner"};
    Engine::Event<int> OnRemoveValueOnSpawner{"Puck.OnRemoveValueOnSpawner"};
    Engine::Event<Puck*> OnAddValueToClearField{"Puck.OnAddValueToClearField"};
    Engine::Event<int, Engine::GameObject*> OnCheckValueToComboMerge{"Puck.OnCheckValueToComboMerge"};
    Engine::Event<Engine::Vector3> OnStartCombo{"Puck.OnStartCombo"};
    Engine::Event<Engine::Vector2> OnExplosion{"Puck.OnExplosion"};
    Engine::Event<Engine::Vector2, float> OnDestruction{"Puck.OnDestruction"};
    Engine::Event<int, Engine::GameObject*> OnWinValueCheck{"Puck.OnWinValueCheck"};

    // Raised by ComboManager.
    Engine::Event<> OnComboEnd{"ComboManager.OnComboEnd"};
    Engine::Event<> OnCombo2x{"ComboManager.OnCombo2x"};
    Engine::Event<> OnCombo3x{"ComboManager.OnCombo3x"};

    // Raised by PuckComboMerger: every puck on the field answers with OnCheckValueToComboMerge.
    Engine::Event<> OnGetPuckOnField{"PuckComboMerger.OnGetPuckOnField"};

    // Raised by PuckWinMove as the winning puck starts its flight.
    Engine::Event<> OnPuckToCam{"PuckWinMove.OnPuckToCam"};

    // Raised by SizeSettings as the panel closes: every puck reloads its size table.
    Engine::Event<> CheckSizeChanges{"SizeSettings.CheckSizeChanges"};
};
