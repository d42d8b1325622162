/*
 * Takes an object out of its parent before activating it, so that it no longer goes when the
 * former parent is destroyed.
 */
#include "game/field/BreakEffects.h"

#include "engine/render/ParticleEmitter.h"
#include "game/pucks/TimedRemoval.h"

namespace BreakEffects {

void PlayDetached(Engine::ParticleEmitter* effect, float lifetime) {
    if (!effect) return;
    Engine::GameObject* object = effect->gameObject();
    object->transform()->SetParent(nullptr);
    object->SetActive(true);
    effect->Play();
    // With 0 or less nothing is scheduled here: HolderObstacle passes 0, IceObstacle passes 3
    // seconds.
    if (lifetime > 0) TimedRemoval::Schedule(object, lifetime);
}

void ShowDetached(Engine::GameObject* pieces) {
    if (!pieces) return;
    pieces->transform()->SetParent(nullptr);
    pieces->SetActive(true);
}

}  // namespace BreakEffects
