#include "shell/effects/MergePop.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Context.h"
#include "engine/render/Palette.h"
#include "engine/render/ParticleEmitter.h"
#include "game/pucks/PuckEvents.h"
#include "shell/effects/BurstAt.h"

namespace {

int IndexOf(int value) {
    int i = 0;
    while (value > 2) { value >>= 1; ++i; }
    return i;
}

// Just behind the pucks: the burst flies out from under the survivor and never covers its
// number.
constexpr float EFFECT_Z = 0.1f;

}  // namespace

int MergePop::BurstCount(int value, int chainStep) {
    return 14 + 3 * std::min(IndexOf(value), 11) + 10 * (std::clamp(chainStep, 1, 5) - 1);
}

void MergePop::OnEnable() {
    PuckEvents& pucks = context().Get<PuckEvents>();
    // A merge raises, in this order: OnStartCombo (the survivor's place), OnAddValueToSpawner
    // (its new value), OnMerge.
    _connections += pucks.OnStartCombo.Connect([this](Engine::Vector3 at) { _at = at; });
    _connections += pucks.OnAddValueToSpawner.Connect([this](int value) { _value = value; });
    _connections += pucks.OnMerge.Connect([this] { Pop(); });
    _connections += pucks.OnComboEnd.Connect([this] { _chainStep = 0; });
}

void MergePop::OnDisable() { _connections.Clear(); }

void MergePop::Pop() {
    ++_chainStep;
    const Engine::Vector3 at{_at.x, _at.y, EFFECT_Z};
    const float step = static_cast<float>(std::clamp(_chainStep, 1, 5) - 1);
    const Engine::Color colour = Engine::Palette::PuckColor(_value), white{1, 1, 1, 1};
    BurstAt("MergePop", at, {Engine::ParticleStyle::Burst, colour, white, BurstCount(_value, _chainStep), 5 + 1.2f * step,
                             0.2f + 0.03f * step, 0.55f},
            EFFECT_LIFETIME);
    if (_value >= BIG_VALUE) {
        BurstAt("BigValueRing", at, {Engine::ParticleStyle::Wave, colour, white, 1, 9, 1.2f, 0.7f}, EFFECT_LIFETIME);
        BurstAt("BigValueConfetti", at,
                {Engine::ParticleStyle::Confetti, colour, {1, 0.85f, 0.35f, 1}, 40 + 4 * IndexOf(_value), 7, 0.3f, 1.4f},
                EFFECT_LIFETIME);
    }
}

REGISTER_COMPONENT(MergePop) {}
