#pragma once
// Box2D's callbacks: the layer filter, a record of every contact that begins during a step,
// and the trigger contacts touching now. Nothing of the game runs inside the step; the world
// delivers the records after it.
#include <box2d/box2d.h>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

inline Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

class PhysicsWorld::ContactRecorder : public b2ContactListener, public b2ContactFilter {
public:
    explicit ContactRecorder(PhysicsWorld& world) : _world(world) {}

    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override;
    void BeginContact(b2Contact* contact) override;
    // Also called when a fixture or body goes away while touching.
    void EndContact(b2Contact* contact) override;

private:
    PhysicsWorld& _world;
};

}  // namespace Engine
