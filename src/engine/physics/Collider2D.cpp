/*
 * Enters the collider into its context's physics world when enabled and takes it out when disabled
 * or destroyed.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

Collider2D::~Collider2D() {
    if (_world) _world->RemoveCollider(*this);
    // A parked collider still has a fixture kept for it, so the world must let go of it before
    // this object disappears.
    if (_parked)
        if (PhysicsWorld* w = PhysicsWorld::In(context())) w->DropParked(*this);
}

void Collider2D::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::In(context())) w->AddCollider(*this);
    else PhysicsWorld::WarnNoWorld(*this);
}

void Collider2D::RestartContacts() {
    if (_world && isLive()) _world->RestartContacts(*this);
}

void Collider2D::OnDisable() {
    if (_world) _world->RemoveCollider(*this);
}

Vector2 Collider2D::worldCenter() const {
    if (isLive()) {
        // The fixture's centre is relative to the body, and any shape other than a circle is read
        // as a polygon.
        const b2Shape* s = _fixture->GetShape();
        b2Vec2 local = s->GetType() == b2Shape::e_circle ? static_cast<const b2CircleShape*>(s)->m_p
                                                         : static_cast<const b2PolygonShape*>(s)->m_centroid;
        b2Vec2 w = _fixture->GetBody()->GetWorldPoint(local);
        return {w.x, w.y};
    }
    // A collider that is not live is placed by its transform instead of by a body.
    return transform()->TransformPoint({offset, 0}).XY();
}

}  // namespace Engine
