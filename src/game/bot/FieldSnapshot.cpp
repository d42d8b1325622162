/*
 * Copies the physics world and the game state around it into a FieldSnapshot. Capture first takes
 * the layer rules, then maps physics bodies to pucks, then walks the bodies and copies fixtures,
 * motion and puck data, and last adds the fail sensors. Bodies and pucks refer to each other by
 * index into the snapshot's lists, so the order of appending matters. The puck under control is
 * stored as if already released, but at rest.
 */
#include "game/bot/FieldSnapshot.h"

#include <algorithm>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BodyMass.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/field/Destroyable.h"
#include "game/launch/PucksControl.h"
#include "game/level/FailChecker.h"
#include "game/pucks/Puck.h"
#include "game/pucks/PuckMagnetism.h"

namespace {

// The cast to the concrete type is needed to copy the whole shape, as a copy through the base
// would lose its geometry. False tells Capture to leave the fixture out.
bool CopyShape(const b2Shape& shape, FixtureState& out) {
    switch (shape.GetType()) {
        case b2Shape::e_circle: out.shape = static_cast<const b2CircleShape&>(shape); return true;
        case b2Shape::e_polygon: out.shape = static_cast<const b2PolygonShape&>(shape); return true;
        case b2Shape::e_edge: out.shape = static_cast<const b2EdgeShape&>(shape); return true;
        default: return false;  // the engine makes no chains
    }
}

// Box2D's user data accessor is not const, hence the const_cast; nothing is written. A fixture
// without user data gives null, which Capture checks for.
const Engine::Collider2D* ColliderOf(const b2Fixture& f) {
    return reinterpret_cast<const Engine::Collider2D*>(const_cast<b2Fixture&>(f).GetUserData().pointer);
}

}  // namespace

bool FieldSnapshot::Capture(const PucksControl& control, int targetValue, FieldSnapshot& out) {
    // Clears what an earlier capture left in `out`. After an early return it holds little more
    // than the target value.
    out = FieldSnapshot{};
    out.targetValue = targetValue;
    Engine::PhysicsWorld* physics = Engine::PhysicsWorld::Current();
    const b2Body* controlBody = control.rb ? control.rb->body() : nullptr;
    if (!physics || !controlBody) return false;
    Engine::Runtime& rt = Engine::Runtime::Current();
    // Bit b of entry a says whether layers a and b collide: a layer that meets just layers 0 and 5
    // gets 1 + 32 = 33.
    for (int a = 0; a < 32; ++a) {
        uint32_t& mask = out.collisionMask[static_cast<size_t>(a)] = 0;
        for (int b = 0; b < 32; ++b)
            if (Engine::Physics2D::LayersCollide(a, b)) mask |= 1u << b;
    }
    out.queriesHitTriggers = Engine::Physics2D::queriesHitTriggers();

    std::map<const b2Body*, const Puck*> puckOf;
    std::vector<Puck*> pucks;
    rt.FindObjectsOfType(pucks);
    const Puck* controlPuck = control.GetComponent<Puck>();
    for (const Puck* p : pucks)
        if (p->_rigidbody && p->_rigidbody->body()) puckOf[p->_rigidbody->body()] = p;
    // Entered separately, so the controlled body has its puck whatever the search returned.
    if (controlPuck) puckOf[controlBody] = controlPuck;

    for (const b2Body* b = physics->world().GetBodyList(); b; b = b->GetNext()) {
        BodyState body;
        body.type = b->GetType();
        body.position = b->GetPosition();
        body.angle = b->GetAngle();
        body.velocity = b->GetLinearVelocity();
        body.angularVelocity = b->GetAngularVelocity();
        body.linearDamping = b->GetLinearDamping();
        body.angularDamping = b->GetAngularDamping();
        body.fixedRotation = b->IsFixedRotation();
        b->GetMassData(&body.mass);
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            FixtureState fixture;
            if (!CopyShape(*f->GetShape(), fixture)) continue;
            fixture.sensor = f->IsSensor();
            fixture.friction = f->GetFriction();
            fixture.restitution = f->GetRestitution();
            if (const Engine::Collider2D* c = ColliderOf(*f)) {
                fixture.layer = Engine::Physics2D::LayerOf(*c);
                fixture.destroysPucks = f->IsSensor() && c->GetComponent<Destroyable>() != nullptr;
            }
            body.fixtures.push_back(fixture);
        }
        // The controlled puck is recorded as a dynamic body with no motion, whatever its present
        // state.
        if (b == controlBody) {
            body.type = b2_dynamicBody;
            // Kinematic until launched: the mass it will get when it turns dynamic.
            body.mass = Engine::BodyMassData(*b, control.rb->mass);
            body.velocity = {0, 0};
            body.angularVelocity = 0;
        }
        if (auto it = puckOf.find(b); it != puckOf.end()) {
            const Puck& p = *it->second;
            PuckState puck;
            // This body is appended at the end of the loop pass, so the present size is its future
            // index. Nothing may be added to out.bodies in between.
            puck.body = static_cast<int>(out.bodies.size());
            puck.value = p.PuckValue();
            // The controlled puck has not been shot yet but may merge; others must be shot and
            // active. A torus does not merge in either case.
            puck.canMerge = !p.IsTorus() && (b == controlBody || (p.IsShooting() && p.isActiveAndEnabled()));
            if (const PuckMagnetism* m = p.GetComponent<PuckMagnetism>(); m && m->enabled()) {
                puck.pullToPoint = m->isMagnetToObject;
                puck.pullPoint = {m->positionOfMagnetForce.x, m->positionOfMagnetForce.y};
                puck.pullForce = m->topForce;
                puck.pullAboveY = m->magnetArea;
                puck.pointPullRange = PuckMagnetism::POINT_PULL_RANGE;
            }
            if (b == controlBody) out.controlPuck = static_cast<int>(out.pucks.size());
            body.puck = static_cast<int>(out.pucks.size());
            out.pucks.push_back(puck);
        }
        out.bodies.push_back(std::move(body));
    }

    std::vector<FailChecker*> sensors;
    rt.FindObjectsOfType(sensors);
    for (const FailChecker* s : sensors) {
        if (!s->isActiveAndEnabled()) continue;
        const Engine::Vector2 at = s->transform()->position().XY();
        SensorState sensor;
        sensor.origin = {at.x, at.y};
        sensor.horizontal = s->isHorizontalHit;
        // A unit vector to the right or up; the reach is kept apart in `length`.
        sensor.direction = s->isHorizontalHit ? b2Vec2{1, 0} : b2Vec2{0, 1};
        sensor.length = s->hitLength;
        sensor.checkDistance = s->checkDistance;
        out.sensors.push_back(sensor);
    }
    // False when no puck was found for the controlled body; the rest of the snapshot is filled in
    // even then.
    return out.controlPuck >= 0;
}
