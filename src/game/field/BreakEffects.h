#pragma once
// The parts of a breaking obstacle that outlive it: its effect and its pieces move to the
// scene root before the obstacle's object goes.
#include "engine/core/GameObject.h"

namespace Engine {
class ParticleEmitter;
}

namespace BreakEffects {

// Detaches the effect's object to the scene root and plays it; with `lifetime` > 0 the effect
// is removed that many seconds later, whatever happens to the obstacle.
void PlayDetached(Engine::ParticleEmitter* effect, float lifetime);
// Detaches the pieces to the scene root and shows them.
void ShowDetached(Engine::GameObject* pieces);

}  // namespace BreakEffects
