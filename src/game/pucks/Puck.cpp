/*
 * Runs a puck's life on the field: it announces its value at start, answers the game's events
 * while enabled, and merges with an equal launched puck on trigger contact. The puck whose call
 * passes Merge's tests survives, sets the shared lock in PuckMergeState and switches the other
 * off, so the pair's second report is refused. For a field clear the puck offers itself through
 * SendValuesToClear and is shrunk after a delay; a merge or EndClearEffects undoes the shrink.
 * Start records the trigger radius those restores use, so it has to run before them.
 */
#include "game/pucks/Puck.h"

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/content/GamePalette.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tweens.h"
#include "game/hubs/IceEvents.h"
#include "game/hubs/Keys.h"
#include "game/hubs/LevelEvents.h"
#include "game/hubs/PuckEvents.h"
#include "game/pucks/FreezeRotation.h"
#include "game/pucks/MergeLock.h"
#include "game/pucks/PuckMagnetism.h"
#include "game/pucks/PuckMaterial.h"
#include "game/pucks/PuckMergeState.h"
#include "game/pucks/PuckMoveMerger.h"
#include "game/pucks/TimedRemoval.h"
#include "game/pucks/Torus.h"
#include "platform/haptics/Haptics.h"

using Engine::Vector2;
using Engine::Vector3;

Vector2 Puck::Position2D() const { return transform()->position().XY(); }

void Puck::Awake() {
    // Data refers to components by their object, which names the first circle of the two:
    // take the trigger and the solid outline by their kind.
    std::vector<Engine::CircleCollider2D*> circles;
    gameObject()->GetComponents(circles);
    auto first = [&](bool trigger) -> Engine::CircleCollider2D* {
        for (auto* c : circles)
            if (c->isTrigger == trigger) return c;
        return nullptr;
    };
    // A reference set in the data is kept only if its kind fits. Otherwise the first circle of
    // that kind is taken, or null if there is none, so later code tests both pointers before use.
    if (!triggerCollider || !triggerCollider->isTrigger) triggerCollider = first(true);
    if (!collider || collider->isTrigger) collider = first(false);
}

void Puck::OnEnable() {
    PuckEvents& events = context().Get<PuckEvents>();
    _connections += context().Get<LevelEvents>().OnPuckMaxValueClear.Connect([this] { ClearMaxValue(); });
    _connections += events.OnExplosion.Connect([this](Vector2 pos) { Explosion(pos); });
    _connections += context().Get<IceEvents>().OnIceDestroy.Connect([this](Vector2 pos) { Explosion(pos); });
    // Each enabled puck answers this by writing the same constant into the shared state, so the
    // repeats change nothing.
    _connections += events.OnComboEnd.Connect([this] { ReturnMergeDelay(); });
    _connections += context().Get<LevelEvents>().OnStopSpawner.Connect([this] { HidePuck(); });
    _connections += events.OnPuckToCam.Connect([this] { BigExplosion(); });
    _connections += context().Get<LevelEvents>().OnGetPuckValues.Connect([this] { SendValuesToClear(); });
    _connections += events.OnGetPuckOnField.Connect([this] { SendComboValue(); });

    // Only layouts 7 to 9 switch the rotation hold on here; a puck without FreezeRotation is left
    // as it is.
    const int layout = Engine::Prefs::GetInt(Keys::Level);
    if (layout >= 7 && layout <= 9)
        if (auto* hold = GetComponent<FreezeRotation>()) hold->SetEnabled(true);

    // A puck that is already launched when enabled gives up its cursor object. Clearing the
    // reference keeps a later enable from destroying it again.
    if (_isShooting && cursor) {
        Engine::Destroy(cursor.get());
        cursor = nullptr;
    }
}

// Disabling the component cuts all its event connections, so an absorbed puck no longer answers
// explosions or the field clear.
void Puck::OnDisable() { _connections.Clear(); }

void Puck::Start() {
    PuckEvents& events = context().Get<PuckEvents>();
    SendComboValue();
    events.OnAddValueToSpawner.Raise(puckValue);
    // ReturnColliderSize puts this radius back after a shrink and after every merge. Until this
    // line has run the stored value is 0.
    if (triggerCollider) _defaultTriggerColliderSize = triggerCollider->radius;
    if (textValue) {
        textValue->SetText(std::to_string(puckValue));
        textValue->color = GamePalette::PuckTextColor(puckValue);
    }
    if (isStartExplosion) events.OnExplosion.Raise(Position2D());
}

void Puck::OnTriggerEnter2D(Engine::Collider2D& other) {
    Puck* otherPuck = Of(other);
    if (!otherPuck || otherPuck == this) return;
    // From its own report a torus bursts together with another torus and does nothing against a
    // plain puck.
    if (!isTorus) {
        // Merge's own first test, ahead of the call: overlapping pucks of unequal values begin
        // their contacts at every step.
        if (puckValue == otherPuck->puckValue && _isShooting && otherPuck->_isShooting)
            Merge(puckValue, otherPuck->puckValue, otherPuck);
    } else if (otherPuck->isTorus) {
        BurstTorus();
        // The pair's second report finds this object already marked for removal, so the
        // other torus bursts from here.
        otherPuck->BurstTorus();
    }
}

void Puck::BurstTorus() {
    Torus* torus = GetComponent<Torus>();
    // BurstTorus can be called from both sides of one contact; a torus that has burst raises no
    // second explosion. Without a Torus component only the event is raised.
    if (torus && torus->HasBurst()) return;
    context().Get<PuckEvents>().OnExplosion.Raise(Position2D());
    if (torus) torus->TorusExplosion();
}

void Puck::Merge(int firstValue, int secondValue, Puck* otherPuck) {
    // The lock is looked up last: most trigger contacts are refused by the cheaper tests.
    if (firstValue != secondValue || !_isShooting || !otherPuck || !otherPuck->_isShooting) return;
    PuckMergeState& state = context().Get<PuckMergeState>();
    if (state._isDelayMerge) return;
    // A switched-off puck is absorbed, winning or blasted: it neither survives nor is absorbed
    // again (a second absorption would count its value twice).
    if (!isActiveAndEnabled() || !otherPuck->isActiveAndEnabled()) return;

    PuckEvents& events = context().Get<PuckEvents>();
    Platform::Haptics::LightTap();
    // The lock is set before any event goes out, so a merge attempted from one of the handlers is
    // refused as well.
    SetMergeDelay();
    const Vector3 pos = transform()->position();
    events.OnExplosion.Raise(pos.XY());
    events.OnDestruction.Raise(otherPuck->Position2D(), destructionRangeValue);
    events.OnStartCombo.Raise(pos);
    // This merge's lock uses the delay as it stands, and only then is the delay cut for the next
    // one. With a delay of 1.0 and a step of 0.3 the lock holds for 1.0 s now and 0.7 s next time.
    // The delay may fall to zero or below, which ScheduleRelease treats as the next frame;
    // OnComboEnd restores the default.
    MergeLock::ScheduleRelease(context(), state.cancelMergeDelayTime);
    state.cancelMergeDelayTime -= minusMergeTimeValue;

    if (mergeWave) mergeWave->Play();
    if (wave) wave->SetActive(true);

    PuckMoveMerger* mover = otherPuck->GetComponent<PuckMoveMerger>();
    RemoveValue(otherPuck->puckValue);
    // Switched off before its flight begins, so that from here on the isActiveAndEnabled test
    // keeps it out of any other merge.
    otherPuck->SetEnabled(false);
    if (mover) {
        mover->SetEnabled(true);
        mover->SetMergeMove(gameObject());
    }

    // Must run before the value changes. Together with RemoveValue above, a merge of two 4s takes
    // both 4s off the spawner's values and then adds one 8.
    events.OnRemoveValueOnSpawner.Raise(puckValue);
    puckValue *= _multiplyValue;
    ++_mergeCount;
    events.OnAddValueToSpawner.Raise(puckValue);
    // Only a value above the game's maximum raises the win check, so a second puck reaching the
    // same value does not. The maximum is stored first, so handlers read the new one.
    if (puckValue > state.maxValue) {
        state.maxValue = puckValue;
        events.OnWinValueCheck.Raise(state.maxValue, gameObject());
    }
    if (textValue) {
        textValue->SetText(std::to_string(puckValue));
        textValue->color = GamePalette::PuckTextColor(puckValue);  // dark or white, whichever reads
        textValue->fontSize -= FONT_STEP;
    }
    if (puckMaterial) puckMaterial->UpgradePuck();
    SpawnEffect(sparksPrefab, {pos.x, pos.y, 1.0f});
    // Undoes a field-clear shrink, giving the survivor back its outline and its normal merge time
    // step. A shrink still pending is left to EndClearEffects.
    ReturnColliderSize();
    // Raised last, so handlers find the survivor with its new value, text and collider size.
    events.OnMerge.Raise();
}

void Puck::RemoveValue(int value) { context().Get<PuckEvents>().OnRemoveValueOnSpawner.Raise(value); }

void Puck::OnCollisionEnter2D(const Engine::Collision2D& collision) {
    Puck* otherPuck = collision.collider ? Of(*collision.collider) : nullptr;
    // Equal values are left to the merge rule; only a hit on a puck of another value counts here.
    if (!otherPuck || otherPuck->puckValue == puckValue) return;
    // Each puck tests its own speed, which must exceed littleSparkVelocity, so slow contacts raise
    // no event and spawn no sparks.
    if (!_rigidbody || _rigidbody->velocity().Magnitude() <= littleSparkVelocity) return;
    context().Get<PuckEvents>().OnCollider.Raise();
    const Vector2 at = collision.contactCount > 0 ? collision.contacts[0].point : Position2D();
    SpawnEffect(sparksLittlePrefab, {at.x, at.y, 0.0f});
}

void Puck::SpawnEffect(const Engine::Template* effect, Vector3 at) {
    if (!effect) return;
    Engine::GameObject* copy = effect->Instantiate(at, Engine::Quaternion::Identity());
    TimedRemoval::Schedule(copy, EFFECT_LIFETIME);
}

// The direction is normalized, so the push does not weaken with distance. With range 3 and
// multiplier 1.2, pucks 0.5 and 2.9 away both get an impulse of 1.2, and one exactly 3 away gets
// none.
void Puck::Explosion(Vector2 pos) {
    if (!_isShooting) return;
    const Vector2 self = Position2D();
    const float d = Vector2::Distance(self, pos);
    if (d < _exlosionRange && _rigidbody)
        _rigidbody->AddForce((self - pos).Normalized() * _exlosionMultiply, Engine::ForceMode2D::Impulse);
}

// The explosion goes out first; switching the component off then makes IsInPlay false and ends its
// part in merges.
void Puck::BigExplosion() {
    context().Get<PuckEvents>().OnExplosion.Raise(Position2D());
    SetEnabled(false);
}

// A repeated call restarts the wait instead of queueing a second shrink.
void Puck::DelaySetColliderSize() {
    CancelInvoke(_shrinkCall);
    _shrinkCall = Invoke([this] { SetColldierSize(); }, SHRINK_DELAY);
}

// Without its outline the puck no longer bumps into others, and the tiny trigger lets it merge
// only once it has practically reached its partner.
void Puck::SetColldierSize() {
    _shrinkCall = {};
    _isShrunk = true;
    if (puckMagnetism) puckMagnetism->ClearFieldUpMagnetism();
    if (collider) collider->SetEnabled(false);
    if (triggerCollider) triggerCollider->radius = SHRUNK_TRIGGER_RADIUS;
    // With a step of 0, a merge this puck survives while shrunk does not shorten the shared merge
    // delay.
    minusMergeTimeValue = 0;
}

// Reverses SetColldierSize except for the top pull, which ends through EndClearEffects or the
// magnetism's own timer.
void Puck::ReturnColliderSize() {
    _isShrunk = false;
    if (triggerCollider) triggerCollider->radius = _defaultTriggerColliderSize;
    if (collider) collider->SetEnabled(true);
    minusMergeTimeValue = MERGE_TIME_STEP;
}

void Puck::EndClearEffects() {
    CancelInvoke(_shrinkCall);
    _shrinkCall = {};
    if (puckMagnetism) puckMagnetism->EndClearFieldUpMagnetism();
    // A puck whose shrink was still pending has its circles untouched, so dropping the call was
    // enough.
    if (!_isShrunk) return;
    // An absorbed or winning puck's flight keeps both circles off: leave its outline to it.
    if (triggerCollider && !triggerCollider->enabled()) {
        // The same restore as ReturnColliderSize, but without switching the outline on, which
        // would put a flying puck back into collisions.
        _isShrunk = false;
        triggerCollider->radius = _defaultTriggerColliderSize;
        minusMergeTimeValue = MERGE_TIME_STEP;
        return;
    }
    ReturnColliderSize();
}

bool Puck::IsInPlay() const {
    if (!isActiveAndEnabled() || !_isShooting) return false;
    // A pyramid holds its top puck kinematic with both circles off until it lets it go.
    if (_rigidbody && _rigidbody->bodyType != Engine::RigidbodyType2D::Dynamic) return false;
    // A missing body or trigger circle does not count against the puck; its test is simply passed
    // over.
    return !triggerCollider || triggerCollider->enabled();
}

void Puck::DestroyPuck() {
    // The effects leave the puck so that they can play out after it is gone.
    Engine::GameObject* waveEffect = mergeWave ? mergeWave->gameObject() : nullptr;
    if (waveEffect) waveEffect->transform()->SetParent(nullptr);
    if (wave) wave->transform()->SetParent(nullptr);
    if (mergeWave) mergeWave->Play();
    if (wave) wave->SetActive(true);
    Engine::Destroy(gameObject());
    TimedRemoval::Schedule(waveEffect, WAVE_LIFETIME);
    // Both effects may sit on one object, which then gets a single removal.
    if (wave != waveEffect) TimedRemoval::Schedule(wave, WAVE_LIFETIME);
}

// The flag is a negative: clearing it lets SendComboValue answer from now on.
void Puck::ApproveSendPuckValues() { isNotSendValueToComboMerger = false; }

// The object is sent with the value so that a PuckComboMerger can tell a match from its own puck.
void Puck::SendComboValue() {
    if (!isNotSendValueToComboMerger) context().Get<PuckEvents>().OnCheckValueToComboMerge.Raise(puckValue, gameObject());
}

void Puck::SendValuesToClear() {
    if (IsInPlay()) context().Get<PuckEvents>().OnAddValueToClearField.Raise(this);
}

void Puck::SetMergeDelay() { context().Get<PuckMergeState>()._isDelayMerge = true; }
void Puck::ReturnMergeDelay() { context().Get<PuckMergeState>().cancelMergeDelayTime = PuckMergeState::DEFAULT_MERGE_DELAY; }
void Puck::ClearMaxValue() { context().Get<PuckMergeState>().ClearMaxValue(); }

// Only a puck not yet launched shrinks away when the spawner stops; launched pucks keep their
// size.
void Puck::HidePuck() {
    if (!_isShooting) Engine::Tweens::Scale(transform(), 0.0f, _duration);
}

// Call this while the puck is at its resting scale: the scale read here is the one ReturnSize goes
// back to.
void Puck::SizePump() {
    _scale = transform()->localScale;
    GrowScale();
}

void Puck::GrowScale() {
    Engine::Tweens::Scale(transform(), _scale * 1.1f, _duration).SetLink(this).OnComplete([this] { ReturnSize(); });
}

void Puck::ReturnSize() { Engine::Tweens::Scale(transform(), _scale, _duration); }

REGISTER_COMPONENT(Puck) {
    type.Field("puckValue", &Puck::puckValue)
        .Field("textValue", &Puck::textValue)
        .Field("puckMaterial", &Puck::puckMaterial)
        .Field("puckMagnetism", &Puck::puckMagnetism)
        .Field("sparksPrefab", &Puck::sparksPrefab)
        .Field("sparksLittlePrefab", &Puck::sparksLittlePrefab)
        .Field("wave", &Puck::wave)
        .Field("cursor", &Puck::cursor)
        .Field("mergeWave", &Puck::mergeWave)
        .Field("triggerCollider", &Puck::triggerCollider)
        .Field("collider", &Puck::collider)
        .Field("littleSparkVelocity", &Puck::littleSparkVelocity)
        .Field("destructionRangeValue", &Puck::destructionRangeValue)
        .Field("minusMergeTimeValue", &Puck::minusMergeTimeValue)
        .Field("_isShooting", &Puck::_isShooting)
        .Field("_rigidbody", &Puck::_rigidbody)
        .Field("isStartExplosion", &Puck::isStartExplosion)
        .Field("isTorus", &Puck::isTorus)
        .Field("isNotSendValueToComboMerger", &Puck::isNotSendValueToComboMerger);
}
