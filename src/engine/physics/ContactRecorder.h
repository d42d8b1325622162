#pragma once
// Box2D's callbacks during a step: the layer filter, and a record of every contact that
// begins. Nothing of the game runs inside the step; the world delivers the records after it.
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
    explicit ContactRecorder(std::vector<BeginRecord>& begins) : _begins(begins) {}

    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override;
    void BeginContact(b2Contact* contact) override;

private:
    std::vector<BeginRecord>& _begins;
};

}  // namespace Engine
