/*
 * Switches a control puck's combo look: stage objects are activated one by one, the fire trail
 * also enables the puck's PuckComboMerger, and the stop-spawner event shrinks the stages to
 * nothing while the component is enabled.
 */
#include "game/pucks/ComboParticles.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/tween/Tweens.h"
#include "game/hubs/LevelEvents.h"
#include "game/pucks/PuckComboMerger.h"

void ComboParticles::OnEnable() {
    _stopSpawner = context().Get<LevelEvents>().OnStopSpawner.Connect([this] { ComboParticlesZeroScale(); });
}

void ComboParticles::OnDisable() { _stopSpawner.Disconnect(); }

// An index past the end or an empty slot shows nothing. i must not be negative, as only the upper
// end is tested.
void ComboParticles::ShowStage(int i) {
    if (i < static_cast<int>(comboParticles.size()))
        if (Engine::GameObject* stage = comboParticles[static_cast<size_t>(i)]) stage->SetActive(true);
}

void ComboParticles::FireTrailEnabled() {
    if (fireTrail) fireTrail->SetActive(true);
    // The merger is removed when the next control puck starts; the reference may be stale.
    if (auto* merger = gameObject()->GetComponent<PuckComboMerger>()) merger->SetEnabled(true);
}

void ComboParticles::FireTrailDisabled() {
    if (fireTrail) fireTrail->SetActive(false);
}

// Stops the emitters only; the stage objects stay active and keep their scale.
void ComboParticles::ComboParticlesDisabled() {
    for (Engine::GameObject* stage : comboParticles)
        if (stage)
            if (auto* emitter = stage->GetComponent<Engine::ParticleEmitter>()) emitter->Stop();
}

// Works on the scale, so stages without an emitter disappear too.
void ComboParticles::ComboParticlesZeroScale() {
    for (Engine::GameObject* stage : comboParticles)
        if (stage) Engine::Tweens::Scale(stage->transform(), 0.0f, ZERO_SCALE_TIME);
}

REGISTER_COMPONENT(ComboParticles) {
    type.Field("fireTrail", &ComboParticles::fireTrail)
        .Field("comboParticles", &ComboParticles::comboParticles)
        .Field("comboMerger", &ComboParticles::comboMerger);
}
