#include "game/pucks/Torus.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/ParticleEmitter.h"
#include "game/pucks/TimedRemoval.h"

void Torus::TorusExplosion() {
    // Contacts of the same step may report the pair again before the removal takes effect.
    if (_burst) return;
    _burst = true;
    if (particles) {
        Engine::GameObject* effect = particles->gameObject();
        effect->transform()->SetParent(nullptr);
        particles->Play();
        // The removal rides on the effect itself: this component goes with `parent`.
        TimedRemoval::Schedule(effect, PARTICLES_LIFETIME);
    }
    if (partsHolder) {
        partsHolder->transform()->SetParent(nullptr);
        partsHolder->SetActive(true);
    }
    if (parent) Engine::Destroy(parent);
}

REGISTER_COMPONENT(Torus) {
    type.Field("parent", &Torus::parent).Field("particles", &Torus::particles).Field("partsHolder", &Torus::partsHolder);
}
