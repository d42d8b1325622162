/*
 * Turns the events of a merge into a squash of the surviving disc and particle bursts. The first
 * two events only store the place and value; OnMerge then runs Pop, which counts the combo step,
 * starts the squash and emits the bursts. The squash advances in Update, which sleeps when there
 * is nothing to animate and is woken by Squash.
 */
#include "shell/effects/MergePop.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Context.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/content/GamePalette.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ShapeRenderer.h"
#include "game/hubs/PuckEvents.h"
#include "game/pucks/Puck.h"
#include "shell/effects/BurstAt.h"

namespace {

// The power of two above 2: 2 gives 0, 4 gives 1, 256 gives 7. Values below 2 also give 0.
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
    // 256 as third merge gives 14 + 21 + 20 = 55. Growth stops at value 4096 and step 5, so 87 is
    // the most.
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

void MergePop::OnDisable() {
    // A squash cut short here would leave the disc at its pressed size, so its rest size is put
    // back.
    _connections.Clear();
    if (_squashed)
        if (auto* disc = _squashed->GetComponent<Engine::ShapeRenderer>()) disc->size.x = disc->size.y = _restSize;
    _squashed = nullptr;
}

float MergePop::SquashAt(float t) {
    if (t <= 0) return 0.78f;
    if (t >= SQUASH_TIME) return 1;
    // Starts at 0.78, swings to about 1.07 after 0.1 seconds, and is within one percent of 1 when
    // SQUASH_TIME cuts it off.
    return 1 - 0.22f * std::exp(-t / 0.09f) * std::cos(6.2831853f * t / 0.2f);
}

// The survivor stands where the merge began, with the new value.
void MergePop::Squash() {
    std::vector<Puck*> pucks;
    context().runtime().FindObjectsOfType(pucks);
    Puck* survivor = nullptr;
    // Also the search radius: with no puck of the new value this close, the squash is skipped but
    // the bursts still play.
    float nearest = 0.05f;
    for (Puck* p : pucks) {
        const float d = Engine::Vector2::Distance(p->transform()->position().XY(), _at.XY());
        if (p->puckValue == _value && d < nearest) nearest = d, survivor = p;
    }
    auto* disc = survivor ? survivor->GetComponent<Engine::ShapeRenderer>() : nullptr;
    if (!disc) return;
    // A puck merged again in mid-squash keeps its known rest size; reading the pressed size
    // instead would shrink it with each merge. A different puck first has the old one restored.
    if (_squashed != survivor->gameObject()) {
        if (_squashed)
            if (auto* old = _squashed->GetComponent<Engine::ShapeRenderer>()) old->size.x = old->size.y = _restSize;
        _squashed = survivor->gameObject();
        _restSize = disc->size.x;
    }
    _squashClock = 0;
    disc->size.x = disc->size.y = _restSize * SquashAt(0);
    WakeUpdates();
}

void MergePop::Update() {
    auto* disc = _squashed ? _squashed->GetComponent<Engine::ShapeRenderer>() : nullptr;
    if (!disc) {
        _squashed = nullptr;
        SleepUpdates();
        return;
    }
    _squashClock += Engine::Time::deltaTime();
    disc->size.x = disc->size.y = _restSize * SquashAt(_squashClock);
    // SquashAt has just returned exactly 1, so the disc is back at its rest size before it is let
    // go.
    if (_squashClock >= SQUASH_TIME) {
        _squashed = nullptr;
        SleepUpdates();
    }
}

void MergePop::Pop() {
    // Counted before use, so a single merge is step 1.
    ++_chainStep;
    Squash();
    const Engine::Vector3 at{_at.x, _at.y, EFFECT_Z};
    // 0 to 4, which takes the burst's speed from 5 to 9.8 and its size from 0.2 to 0.32.
    const float step = static_cast<float>(std::clamp(_chainStep, 1, 5) - 1);
    const Engine::Color colour = GamePalette::PuckColor(_value), white{1, 1, 1, 1};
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
