/*
 * Makes a puck jump onto a field puck of equal value. On launch it raises OnGetPuckOnField, pucks
 * answer with value and object through OnCheckValueToComboMerge, and SetValues keeps the first
 * match. A later hit on a puck of another value starts the jump if isMergeCheck is set. No merge
 * is carried out here; that is left to Puck's trigger contact.
 */
#include "game/pucks/PuckComboMerger.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Context.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collision2D.h"
#include "engine/tween/Tweens.h"
#include "game/hubs/LaunchEvents.h"
#include "game/hubs/PuckEvents.h"
#include "game/pucks/FreezeRotation.h"
#include "game/pucks/Puck.h"

void PuckComboMerger::OnEnable() {
    // The value is copied once at enable, and SetValues compares against this copy.
    if (const Puck* puck = GetComponent<Puck>()) puckValue = puck->puckValue;
    _connections += context().Get<PuckEvents>().OnCheckValueToComboMerge.Connect(
        [this](int v, Engine::GameObject* o) { SetValues(v, o); });
    _connections += context().Get<LaunchEvents>().OnPuckLaunch.Connect([this] { GetPucks(); });
}

void PuckComboMerger::OnDisable() { _connections.Clear(); }

void PuckComboMerger::GetPucks() { context().Get<PuckEvents>().OnGetPuckOnField.Raise(); }

void PuckComboMerger::SetValues(int value, Engine::GameObject* puckObj) {
    if (targetObject) return;
    if (value == puckValue && puckObj != gameObject()) targetObject = puckObj;
}

void PuckComboMerger::OnCollisionEnter2D(const Engine::Collision2D& collision) {
    if (isHaveTarget || !isMergeCheck || !collision.collider) return;
    const Puck* own = GetComponent<Puck>();
    const Puck* other = Puck::Of(*collision.collider);
    if (!own || !other || other->puckValue == own->puckValue) return;
    Jump();
}

void PuckComboMerger::Jump() {
    Engine::GameObject* target = targetObject.get();
    // Without a target isHaveTarget stays false, so a later hit can still start the jump.
    if (!target) return;
    // A running hold would reset the rotation every frame and cancel the turn.
    if (auto* hold = GetComponent<FreezeRotation>()) hold->SetEnabled(false);
    Engine::Transform* t = transform();
    // The goal is read once; a target that moves during the flight is not followed.
    const Engine::Vector3 to = target->transform()->position();
    targetPos = {to.x, to.y, t->position().z};
    isHaveTarget = true;
    Engine::Tweens::MoveX(t, to.x, JUMP_TIME);
    Engine::Tweens::MoveY(t, to.y, JUMP_TIME);
    // The landing hangs on the rise, not on this component: the next control puck removes the
    // merger, possibly mid-jump, and a puck must never be left in the air.
    Engine::Tweens::MoveZ(t, JUMP_HEIGHT_Z, RISE_TIME).OnComplete([t] { Land(t); });
    // The rise ends at 0.35 s and starts the descent. These calls at 0.36 s and 0.7 s head for the
    // same FLOOR_Z again.
    Invoke([this] { BackOnFloor(); }, SECOND_LANDING_DELAY);
    Invoke([this] { BackOnFloor(); }, JUMP_TIME);
    // On the hold itself, so that it comes back even when the merger is gone by then.
    if (auto* hold = GetComponent<FreezeRotation>())
        hold->Invoke([hold] { hold->SetEnabled(true); }, JUMP_TIME);
    StartRotate();
}

void PuckComboMerger::StartRotate() {
    Engine::Tweens::Rotate(transform(), JUMP_ROTATION, TURN_TIME, Engine::RotateMode::Shortest)
        .SetEase(Engine::Ease::OutSine);
}

void PuckComboMerger::BackOnFloor() { Land(transform()); }

// Static and given the transform, so the rise's callback needs no living merger.
void PuckComboMerger::Land(Engine::Transform* t) { Engine::Tweens::MoveZ(t, FLOOR_Z, RISE_TIME); }

REGISTER_COMPONENT(PuckComboMerger) { type.Field("isMergeCheck", &PuckComboMerger::isMergeCheck); }
