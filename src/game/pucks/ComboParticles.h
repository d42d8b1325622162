#pragma once
// The control puck's combo look: one particle object per combo stage and a fire trail from
// the third merge, which also arms the puck's combo merger.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"

namespace Engine {
class GameObject;
}

class PuckComboMerger;

class ComboParticles : public Engine::Component {
public:
    static constexpr float ZERO_SCALE_TIME = 0.05f;

    Engine::GameObject* fireTrail = nullptr;
    std::vector<Engine::GameObject*> comboParticles;  // 3 entries
    PuckComboMerger* comboMerger = nullptr;

    void ComboParticles1x() { ShowStage(0); }
    void ComboParticles2x() { ShowStage(1); }
    void ComboParticles3x() { ShowStage(2); }
    void FireTrailEnabled();
    void FireTrailDisabled();
    void ComboParticlesDisabled();
    void ComboParticlesZeroScale();

    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowStage(int i);

    Engine::Connection _stopSpawner;
};
