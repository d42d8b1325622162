/*
 * Turns Box2D's contact callbacks into entries in the world's queues, for delivery after the step.
 * A begin is copied into the begins queue; a trigger pair also enters the touching list, which
 * outlives the step. It stays there until Box2D ends the contact or the world drops the entry.
 */
#include "engine/physics/ContactRecorder.h"

#include "engine/core/GameObject.h"

namespace Engine {

bool PhysicsWorld::ContactRecorder::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    const Collider2D* a = ColliderOf(fa);
    const Collider2D* b = ColliderOf(fb);
    if (!a || !b) return true;
    return _world._physics.Collide(Physics2D::LayerOf(*a), Physics2D::LayerOf(*b));
}

void PhysicsWorld::ContactRecorder::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    BeginRecord r{};
    r.a = ColliderOf(fa);
    r.b = ColliderOf(fb);
    if (!r.a || !r.b) return;
    r.contact = contact;
    r.trigger = fa->IsSensor() || fb->IsSensor();
    if (!r.trigger) {
        // What a collision report carries; trigger reports carry only the pair.
        b2Vec2 va = fa->GetBody()->GetLinearVelocity();
        b2Vec2 vb = fb->GetBody()->GetLinearVelocity();
        r.velocityA = {va.x, va.y};
        r.velocityB = {vb.x, vb.y};
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        r.pointCount = std::min(contact->GetManifold()->pointCount, 2);
        for (int i = 0; i < r.pointCount; ++i)
            r.points[i] = {{wm.points[i].x, wm.points[i].y}, {wm.normal.x, wm.normal.y}};
    }
    _world._begins.push_back(r);
    if (r.trigger) {
        // The step index keeps a pair from getting a stay in the step it began; the generations
        // expose the entry as stale once either collider is parked or restarted. Each count must
        // match the collider's entries, since ForgetTouching stops searching at zero.
        _world._touching.push_back({contact, r.a, r.b, _world._stepIndex, r.a->_generation, r.b->_generation});
        ++r.a->_touchingCount;
        ++r.b->_touchingCount;
    }
}

void PhysicsWorld::ContactRecorder::EndContact(b2Contact* contact) {
    if (!contact->GetFixtureA()->IsSensor() && !contact->GetFixtureB()->IsSensor()) return;
    auto& touching = _world._touching;
    // An entry the world has already dropped is simply not found.
    for (size_t i = touching.size(); i-- > 0;)
        if (touching[i].contact == contact) {
            _world.DropTouching(i);
            return;
        }
}

}  // namespace Engine
