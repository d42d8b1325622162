#pragma once
// Counts merges that follow each other within a second as one combo: text, effects and a
// heavy tap from the second merge on, and the combo look of the waiting control puck. Raises
// the combo events of PuckEvents.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
class Template;
namespace UI {
class Text;
}
}  // namespace Engine

class ComboParticles;

class ComboManager : public Engine::Component {
public:
    static constexpr float COMBO_WINDOW = 1.0f;
    static constexpr int PARTICLE_COUNT = 7;

    int comboValue = 0;
    int indexParticles = 0;
    Engine::GameObject* comboTextPrefab = nullptr;
    Engine::UI::Text* _comboText = nullptr;
    std::vector<const Engine::Template*> mergeParticles;
    Engine::Ref<ComboParticles> controlPuckParticles;

    // "COMBO\nX" and the count.
    static std::string ComboText(int count);

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void SetComboCount(Engine::Vector3 pos);
    void ResetCombo();
    Engine::InvokeId _resetCall;  // the end of the combo window
    void SetActiveParticles(ComboParticles* particles);
    void SetEnabledToCombo();
    void SetParticlesState();

    Engine::Connections _connections;
};
