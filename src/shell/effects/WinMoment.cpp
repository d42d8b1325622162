/*
 * Runs the win screen through three stages: holding while the puck flies, celebrated once the
 * bursts are out, and revealed while the dim and panel come in. OnEnable hides the active children
 * and the dim, Update decides when to move on, and Celebrate and Reveal each restart the clock, so
 * times count from the start of a stage. The clock is unscaled, so slow motion does not stretch
 * the waits.
 */
#include "shell/effects/WinMoment.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Context.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Palette.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ui/Widget.h"
#include "game/content/GamePalette.h"
#include "game/pucks/Puck.h"
#include "game/pucks/PuckWinMove.h"
#include "shell/effects/BurstAt.h"
#include "shell/sound/SoundManager.h"

namespace {

Engine::Color Faded(Engine::Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

}  // namespace

void WinMoment::Awake() {
    // Kept from the start, because OnEnable sets the widget's alpha to 0 and an interrupted fade
    // would leave it too faint to read back.
    if (auto* w = GetComponent<Engine::UI::Widget>()) _dim = w->color;
}

void WinMoment::OnEnable() {
    _stage = Stage::Holding;
    _clock = 0;
    _held.clear();
    for (Engine::Transform* child : transform()->children())
        if (child->gameObject()->activeSelf()) {
            // Children already switched off are not recorded, so Reveal leaves them off.
            _held.push_back(child->gameObject());
            child->gameObject()->SetActive(false);
        }
    if (auto* w = GetComponent<Engine::UI::Widget>()) w->color = Faded(_dim, 0);
}

Engine::GameObject* WinMoment::WinningPuck() const {
    auto* flight = context().runtime().FindObjectOfType<PuckWinMove>();
    return flight ? flight->gameObject() : nullptr;
}

void WinMoment::Update() {
    _clock += Engine::Time::unscaledDeltaTime();
    switch (_stage) {
        case Stage::Holding: {
            const auto* flight = context().runtime().FindObjectOfType<PuckWinMove>();
            // The flight has arrived, there is none, or it takes too long; the time limit keeps
            // the panel from waiting on a flight that never ends.
            if ((flight && flight->FlightLeft() == 0) || !flight || _clock >= HOLD_AT_MOST) Celebrate();
            break;
        }
        case Stage::Celebrated:
            if (_clock >= REVEAL_AFTER) Reveal();
            break;
        case Stage::Revealed: {
            _fade = std::min(1.0f, _clock / FADE_TIME);
            // Fast first, then slow: at half the time ease is 0.75, so the dim has three quarters
            // of its alpha.
            const float ease = 1 - (1 - _fade) * (1 - _fade);
            if (auto* w = GetComponent<Engine::UI::Widget>()) w->color = Faded(_dim, _dim.a * ease);
            // The panel pops: a little large, then settling to its size.
            const float pop = 1 + 0.12f * (1 - ease) * (1 - 2 * ease);
            // The scale runs from 1.12 through 1 to slightly below it, then back to exactly 1. It
            // is set outright, replacing whatever scale the child had.
            for (Engine::GameObject* o : _held) o->transform()->localScale = {pop, pop, 1};
            if (_fade >= 1) SleepUpdates();
            break;
        }
    }
}

void WinMoment::Celebrate() {
    _stage = Stage::Celebrated;
    _clock = 0;
    // Without a flying puck there are no bursts, but the sound still plays and the reveal still
    // follows.
    if (Engine::GameObject* puck = WinningPuck()) {
        // Just behind the puck, which stays readable in the middle of it; fast, since it plays
        // under the win's slow motion.
        const Engine::Vector3 at = puck->transform()->position() + Engine::Vector3{0, 0, 0.3f};
        // An object without a Puck takes the colour of value 2.
        const Engine::Color colour = GamePalette::PuckColor(puck->GetComponent<Puck>() ? puck->GetComponent<Puck>()->puckValue : 2);
        Engine::Color accent{1, 0.78f, 0.34f, 1};
        Engine::Palette::Find("accent", accent);
        BurstAt("WinCelebration", at, {Engine::ParticleStyle::Burst, colour, {1, 1, 1, 1}, 70, 34, 0.24f, 0.5f}, 1.5f);
        BurstAt("WinCelebration", at, {Engine::ParticleStyle::Confetti, colour, accent, 110, 26, 0.18f, 0.8f}, 2.4f);
        BurstAt("WinCelebration", at, {Engine::ParticleStyle::Wave, colour, accent, 1, 22, 1.0f, 0.22f}, 0.7f);
    }
    if (SoundManager* sound = SoundManager::Of(context())) sound->PlayCelebration();
}

void WinMoment::Reveal() {
    _stage = Stage::Revealed;
    _clock = 0;
    _fade = 0;
    // These are plain pointers, used again by the pop, so the children must live until the fade
    // ends.
    for (Engine::GameObject* o : _held) o->SetActive(true);
    WakeUpdates();
}

REGISTER_COMPONENT(WinMoment) {}
