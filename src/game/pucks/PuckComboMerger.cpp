#include "game/pucks/PuckComboMerger.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collision2D.h"
#include "engine/tween/Tweens.h"
#include "game/launch/PucksControl.h"
#include "game/pucks/FrezeeRotation.h"
#include "game/pucks/Puck.h"

void PuckComboMerger::OnEnable() {
    if (const Puck* puck = GetComponent<Puck>()) puckValue = puck->puckValue;
    Puck::OnCheckValueToComboMerge.Subscribe(this, [this](int v, Engine::GameObject* o) { SetValues(v, o); });
    PucksControl::OnPuckLaunch.Subscribe(this, [this] { GetPucks(); });
}

void PuckComboMerger::OnDisable() {
    Puck::OnCheckValueToComboMerge.Unsubscribe(this);
    PucksControl::OnPuckLaunch.Unsubscribe(this);
}

void PuckComboMerger::GetPucks() { OnGetPuckOnField.Raise(); }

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
    if (!target) return;
    if (auto* hold = GetComponent<FrezeeRotation>()) hold->SetEnabled(false);
    Engine::Transform* t = transform();
    const Engine::Vector3 to = target->transform()->position();
    targetPos = {to.x, to.y, t->position().z};
    isHaveTarget = true;
    Engine::Tweens::MoveX(t, to.x, JUMP_TIME);
    Engine::Tweens::MoveY(t, to.y, JUMP_TIME);
    Engine::Tweens::MoveZ(t, JUMP_HEIGHT_Z, RISE_TIME).SetLink(this).OnComplete([this] { BackOnFloor(); });
    Invoke("BackOnFloor", SECOND_LANDING_DELAY, [this] { BackOnFloor(); });
    Invoke("BackOnFloor", JUMP_TIME, [this] { BackOnFloor(); });
    Invoke("ReturnLockRotation", JUMP_TIME, [this] { ReturnLockRotation(); });
    StartRotate();
}

void PuckComboMerger::StartRotate() {
    Engine::Tweens::Rotate(transform(), JUMP_ROTATION, TURN_TIME, Engine::RotateMode::Shortest)
        .SetEase(Engine::Ease::OutSine);
}

void PuckComboMerger::BackOnFloor() { Engine::Tweens::MoveZ(transform(), FLOOR_Z, RISE_TIME); }

void PuckComboMerger::ReturnLockRotation() {
    if (auto* hold = GetComponent<FrezeeRotation>()) hold->SetEnabled(true);
}

REGISTER_COMPONENT(PuckComboMerger) { type.Field("isMergeCheck", &PuckComboMerger::isMergeCheck); }
