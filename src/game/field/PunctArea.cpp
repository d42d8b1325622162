/*
 * Catches a puck whose value equals valueOfPuck, then each frame sets its drag and aims its
 * magnetism at the area's start position. A delayed SetValue ends the hold by clearing the
 * reference that Update works from.
 */
#include "game/field/PunctArea.h"

#include "engine/core/ComponentRegistry.h"
#include "game/field/PuckContact.h"
#include "game/pucks/PuckMagnetism.h"

REGISTER_COMPONENT(PunctArea) { type.Field("valueOfPuck", &PunctArea::valueOfPuck); }

void PunctArea::Start() { pos = transform()->position().XY(); }

void PunctArea::OnTriggerStay2D(Engine::Collider2D& other) {
    if (Puck* puck = PuckContact::PuckOf(other); puck && puck->PuckValue() == valueOfPuck) otherPuck = puck->gameObject();
}

void PunctArea::Update() {
    Engine::GameObject* held = otherPuck.get();
    if (!held) return;
    if (auto* body = PuckContact::BodyOf(held)) body->SetLinearDrag(HOLD_DRAG);
    if (auto* magnet = held->GetComponent<PuckMagnetism>()) {
        magnet->SetIsMagnetToObject(true);
        magnet->SetPositionOfMagnetForce(pos);
        magnet->SetTopForce(PULL_FACTOR);
    }
    Invoke([this] { SetValue(); }, RELEASE_DELAY);
}

void PunctArea::SetValue() {
    Engine::GameObject* held = otherPuck.get();
    if (!held) return;
    // Read at release, not at capture: if a puck caught at 4 is worth 8 by then, the area accepts
    // 8 from there on.
    if (Puck* puck = PuckContact::PuckOf(held)) valueOfPuck = puck->PuckValue();
    otherPuck = nullptr;
}
