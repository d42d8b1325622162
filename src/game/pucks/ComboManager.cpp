/*
 * Counts combo starts that follow each other within a time window and shows the result as text,
 * spawned effects, haptics and events. Each start raises `comboValue` and restarts the window;
 * when the window runs out, the count returns to zero. Separately, launch events tell the manager
 * which puck is under control, and Update applies the current combo level to that puck's
 * particles. The count thus carries over from one control puck to the next while the window is
 * open.
 */
#include "game/pucks/ComboManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/render/ui/Text.h"
#include "game/hubs/LaunchEvents.h"
#include "game/hubs/PuckEvents.h"
#include "game/pucks/ComboParticles.h"
#include "game/pucks/PuckComboMerger.h"
#include "kit/VelmoraLocalization.h"
#include "platform/haptics/Haptics.h"

std::string ComboManager::ComboText(int count) {
    return VelmoraSpace::VelmoraLocalization::LocalizedOrEnglish("combo_count", "COMBO\nX{1}", {std::to_string(count)});
}

void ComboManager::OnEnable() {
    LaunchEvents& launch = context().Get<LaunchEvents>();
    _connections += context().Get<PuckEvents>().OnStartCombo.Connect([this](Engine::Vector3 pos) { SetComboCount(pos); });
    _connections += launch.OnNewControlPuck.Connect([this](ComboParticles* p) { SetActiveParticles(p); });
    _connections += launch.OnPuckLaunch.Connect([this] { SetEnabledToCombo(); });
}

void ComboManager::OnDisable() { _connections.Clear(); }

void ComboManager::Update() { SetParticlesState(); }

// The first start merely sets the count to 1 and opens the window. The second shows the text,
// spawns an effect and raises OnCombo2x; the third and later ones do the same with OnCombo3x,
// which is raised again at each of them.
void ComboManager::SetComboCount(Engine::Vector3 pos) {
    ++comboValue;
    if (comboValue > 1) {
        if (_comboText) _comboText->SetText(ComboText(comboValue));
        if (comboTextPrefab) {
            // Switched off and on again so that a text still showing from the previous step is
            // activated anew.
            comboTextPrefab->SetActive(false);
            comboTextPrefab->SetActive(true);
        }
        // The index wraps before use, so the effects take turns. A position beyond the list, or an
        // empty entry, spawns nothing but still uses up its turn.
        if (indexParticles > PARTICLE_COUNT - 1) indexParticles = 0;
        if (indexParticles < static_cast<int>(mergeParticles.size()))
            if (const Engine::Template* effect = mergeParticles[static_cast<size_t>(indexParticles)])
                effect->Instantiate(pos, Engine::Quaternion::Identity());
        ++indexParticles;
        Platform::Haptics::HeavyTap();
        PuckEvents& events = context().Get<PuckEvents>();
        if (comboValue == 2) events.OnCombo2x.Raise();
        if (comboValue > 2) events.OnCombo3x.Raise();
    }
    // Replacing the pending call measures the window from the latest start; with the old call left
    // in place, the combo would end while it is still growing.
    CancelInvoke(_resetCall);
    _resetCall = Invoke([this] { ResetCombo(); }, COMBO_WINDOW);
}

// Also runs after a lone start, so OnComboEnd can come without an OnCombo2x before it. The count
// is zeroed before listeners are told.
void ComboManager::ResetCombo() {
    comboValue = 0;
    context().Get<PuckEvents>().OnComboEnd.Raise();
}

// Runs at every Update, so the same particle calls repeat while the level holds. At 0 it does
// nothing: the end of a combo leaves the puck's effects as they are, and SetActiveParticles takes
// them off when the next puck arrives.
void ComboManager::SetParticlesState() {
    ComboParticles* particles = controlPuckParticles.get();
    if (!particles) return;
    if (comboValue == 1) {
        particles->ComboParticles1x();
    } else if (comboValue == 2) {
        particles->ComboParticles2x();
    } else if (comboValue > 2) {
        particles->ComboParticles3x();
        particles->FireTrailEnabled();
    }
}

// The previous puck loses its merger and its effects before the new one is stored, since
// afterwards there is no reference left to reach it by. The new puck then gets the current combo
// level at once, without waiting for Update.
void ComboManager::SetActiveParticles(ComboParticles* particles) {
    if (ComboParticles* previous = controlPuckParticles.get()) {
        if (auto* merger = previous->gameObject()->GetComponent<PuckComboMerger>()) Engine::Destroy(merger);
        previous->FireTrailDisabled();
        previous->ComboParticlesDisabled();
    }
    controlPuckParticles = particles;
    SetParticlesState();
}

// At launch the control puck's merger is switched on and told to check merges. A puck without one,
// or a launch with no control puck known, is passed over.
void ComboManager::SetEnabledToCombo() {
    ComboParticles* particles = controlPuckParticles.get();
    if (!particles) return;
    if (auto* merger = particles->gameObject()->GetComponent<PuckComboMerger>()) {
        merger->SetEnabled(true);
        merger->SetIsMergeCheck(true);
    }
}

REGISTER_COMPONENT(ComboManager) {
    type.Field("comboValue", &ComboManager::comboValue)
        .Field("indexParticles", &ComboManager::indexParticles)
        .Field("comboTextPrefab", &ComboManager::comboTextPrefab)
        .Field("_comboText", &ComboManager::_comboText)
        .Field("mergeParticles", &ComboManager::mergeParticles);
}
