/*
 * Parents pucks to this transform on contact and raises their drag while they stay.
 */
#include "game/field/RotateObstacle.h"

#include "engine/core/ComponentRegistry.h"
#include "game/field/PuckContact.h"

REGISTER_COMPONENT(RotateObstacle) {}

void RotateObstacle::OnTriggerEnter2D(Engine::Collider2D& other) {
    if (Puck* puck = PuckContact::PuckOf(other)) puck->transform()->SetParent(transform());
}

void RotateObstacle::OnTriggerStay2D(Engine::Collider2D& other) {
    Puck* puck = PuckContact::PuckOf(other);
    if (!puck) return;
    // Repeated on every stay, so a puck given another parent while inside is attached again.
    puck->transform()->SetParent(transform());
    if (auto* body = PuckContact::BodyOf(puck->gameObject())) body->SetLinearDrag(HELD_DRAG);
}
