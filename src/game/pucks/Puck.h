#pragma once
// A disc on the field with a power-of-two value. Carries out the merge rule when its trigger
// area begins to touch another launched puck of equal value, pushes launched pucks away from
// explosions, and raises what the game learns about values, merges and hits (PuckEvents).
// What all merges of a game share (the maximum, the merge lock) is its PuckMergeState.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/pucks/IMergable.h"

namespace Engine {
class Template;
class CircleCollider2D;
class TextMesh;
class ParticleEmitter;
}  // namespace Engine

class PuckMaterial;
class PuckMagnetism;

class Puck final : public Engine::Component, public IMergable {
public:
    // --- designer-set fields
    int puckValue = 2;
    Engine::TextMesh* textValue = nullptr;
    PuckMaterial* puckMaterial = nullptr;
    PuckMagnetism* puckMagnetism = nullptr;
    const Engine::Template* sparksPrefab = nullptr;
    const Engine::Template* sparksLittlePrefab = nullptr;
    Engine::GameObject* wave = nullptr;
    Engine::Ref<Engine::GameObject> cursor;
    Engine::ParticleEmitter* mergeWave = nullptr;
    Engine::CircleCollider2D* triggerCollider = nullptr;
    Engine::CircleCollider2D* collider = nullptr;
    float littleSparkVelocity = 1.0f;
    float destructionRangeValue = 0.0f;
    float minusMergeTimeValue = 0.3f;
    bool _isShooting = false;
    Engine::Rigidbody2D* _rigidbody = nullptr;
    bool isStartExplosion = false;
    bool isTorus = false;
    bool isNotSendValueToComboMerger = false;

    static constexpr float MERGE_TIME_STEP = 0.3f;     // minusMergeTimeValue after a merge
    static constexpr float SHRUNK_TRIGGER_RADIUS = 0.0025f;
    static constexpr float FONT_STEP = 0.075f;          // font shrink per merge, points
    static constexpr float SHRINK_DELAY = 0.6f;         // field clear: pick to shrink
    static constexpr float EFFECT_LIFETIME = 1.0f;      // sparks copies
    static constexpr float WAVE_LIFETIME = 0.5f;        // detached wave after a removal

    int PuckValue() const { return puckValue; }
    void SetPuckValue(int v) { puckValue = v; }
    bool IsShooting() const { return _isShooting; }
    void SetIsShooting(bool v) { _isShooting = v; }
    bool IsTorus() const { return isTorus; }
    void SetIsTorus(bool v) { isTorus = v; }

    // The merge rule; `otherPuck` is absorbed when this puck survives.
    void Merge(int firstValue, int secondValue, Puck* otherPuck) override;
    void RemoveValue(int value);
    // Field clear: shrink this puck 0.6 s from now (strong top pull, no solid outline).
    void DelaySetColliderSize();
    // Field clear: its pair is over (merged, or the partner went another way). The pending
    // shrink is dropped, or the shrink undone, and the strong top pull ends.
    void EndClearEffects();
    bool IsShrunkForClear() const { return _isShrunk; }
    // Launched, switched on, and on its own on the field: not held by a pyramid, absorbed or flying
    // to the camera. Only such a puck answers the field clear.
    bool IsInPlay() const;
    // Field clear: remove this puck at once with its wave.
    void DestroyPuck();
    void ApproveSendPuckValues();
    // Grows to 1.1 times the current scale over 0.1 s and back.
    void SizePump();

    float DefaultTriggerColliderSize() const { return _defaultTriggerColliderSize; }
    // Merges this puck has survived (for the field dump and tests).
    int MergeCount() const { return _mergeCount; }
    // The puck a collider belongs to: on the collider's object or on the body carrying it.
    static Puck* Of(const Engine::Collider2D& collider);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;
    void OnCollisionEnter2D(const Engine::Collision2D& collision) override;

private:
    void SetColldierSize();
    void ReturnColliderSize();
    void SendComboValue();
    void BurstTorus();
    void SendValuesToClear();
    void Explosion(Engine::Vector2 pos);
    void BigExplosion();
    void SetMergeDelay();
    void ReturnMergeDelay();
    void ClearMaxValue();
    void HidePuck();
    void GrowScale();
    void ReturnSize();
    void SpawnEffect(const Engine::Template* effect, Engine::Vector3 at);
    Engine::Vector2 Position2D() const;

    Engine::Vector3 _scale{};
    float _duration = 0.1f;
    float _exlosionRange = 3.0f;
    float _exlosionMultiply = 1.2f;
    float _defaultTriggerColliderSize = 0.0f;
    int _multiplyValue = 2;
    int _mergeCount = 0;
    bool _isShrunk = false;
    Engine::InvokeId _shrinkCall;
    Engine::Connections _connections;
};

// Inline: contact handlers ask it for every beginning trigger contact.
inline Puck* Puck::Of(const Engine::Collider2D& collider) {
    if (Puck* p = collider.gameObject()->GetComponent<Puck>()) return p;
    // Colliders sit on the model child; the puck is on the body's object.
    if (Engine::Rigidbody2D* body = collider.attachedRigidbody()) return body->gameObject()->GetComponent<Puck>();
    return nullptr;
}
