/*
 * Turns the offset of the first contact point from this object's position into an impulse on the
 * puck's body.
 */
#include "game/field/Kickable.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Collision2D.h"
#include "game/field/PuckContact.h"

REGISTER_COMPONENT(Kickable) {}

void Kickable::OnCollisionEnter2D(const Engine::Collision2D& collision) {
    if (!PuckContact::PuckOf(collision.gameObject) || collision.contactCount < 1) return;
    Engine::Rigidbody2D* body = PuckContact::BodyOf(collision.gameObject);
    if (!body) return;
    const Engine::Vector2 offset = collision.contacts[0].point - transform()->position().XY();
    // The puck's speed plays no part: a contact 0.5 to the right gives an impulse of 1 to the
    // right.
    body->AddForce(offset * KICK_FACTOR, Engine::ForceMode2D::Impulse);
}
