#include "game/pucks/PuckMoveMerger.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/tween/Tweens.h"

void PuckMoveMerger::SetMergeMove(Engine::GameObject* targetObject) {
    _isMoveToMerge = true;
    _target = targetObject;
    Engine::Transform* t = transform();
    Engine::Tweens::ScaleY(t, t->localScale.y / 3.0f, FLATTEN_TIME);
}

void PuckMoveMerger::Update() {
    Engine::GameObject* target = _target.get();
    if (!_isMoveToMerge || !target) return;
    if (auto* circle = gameObject()->GetComponentInChildren<Engine::CircleCollider2D>()) circle->SetEnabled(false);

    Engine::Transform* t = transform();
    const Engine::Vector3 from = t->position();
    const Engine::Vector3 to = target->transform()->position();
    const Engine::Vector3 delta = to - from;
    const float step = Engine::Time::deltaTime() * mergeMovingSpeed;
    const float distance = delta.Magnitude();
    t->SetPosition(distance <= step ? to : from + delta * (step / distance));

    // One call per frame; the first to come due removes the object and with it the rest.
    Invoke("DelayDestroy", _delayDestroyPuckTime, [this] { DelayDestroy(); });
}

void PuckMoveMerger::DelayDestroy() { Engine::Destroy(gameObject()); }

REGISTER_COMPONENT(PuckMoveMerger) { type.Field("mergeMovingSpeed", &PuckMoveMerger::mergeMovingSpeed); }
