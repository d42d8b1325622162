#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <typeinfo>

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Box2DInternals.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactRecorder.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsRange.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeBlanks.h"

namespace Engine {

namespace {
b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

// Room for the contacts of a busy field, so steady steps never grow the queues.
constexpr size_t INITIAL_RECORDS = 512;

// `q` turned about world z by the rotation from (c0, s0) to (c1, s1), on top of the object's
// own tilt (pucks are discs lying in x-y). Half-angle formulas on Box2D's own rotation avoid
// trigonometry; a step turns far less than half a circle. The product of unit quaternions is
// renormalized only once it drifts.
Quaternion TurnAboutZ(Quaternion q, float c0, float s0, float c1, float s1) {
    const float cd = c1 * c0 + s1 * s0, sd = s1 * c0 - c1 * s0;
    const float c = std::sqrt(std::max(0.0f, 0.5f * (1.0f + cd)));
    const float s = c > 1e-6f ? sd / (2.0f * c) : 1.0f;
    Quaternion r{c * q.x - s * q.y, c * q.y + s * q.x, c * q.z + s * q.w, c * q.w - s * q.z};
    const float n2 = r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w;
    return std::fabs(n2 - 1.0f) > 1e-5f ? r.Normalized() : r;
}

int Depth(const Transform* t) {
    int d = 0;
    for (t = t->parent(); t; t = t->parent()) ++d;
    return d;
}

// World pose and scale, read straight from the local values for objects at the root (most
// bodies): the sync runs for every body at every step.
Vector2 WorldXY(const Transform* t) {
    return t->parent() ? t->position().XY() : Vector2{t->localPosition.x, t->localPosition.y};
}
Quaternion WorldRotation(const Transform* t) { return t->parent() ? t->rotation() : t->localRotation; }

Vector2 AbsScale(const Transform* t) {
    const Vector3 s = t->parent() ? t->lossyScale() : t->localScale;
    return {std::fabs(s.x), std::fabs(s.y)};
}

}  // namespace

// The collider's shape was fitted from what it has now (see Collider2D::_fitPlain).
inline bool PhysicsWorld::ShapeInSync(const Collider2D& c, const Transform& t) {
    return c._fitPlain && !t.parent() && c.offset.x == 0 && c.offset.y == 0 && t.localScale.x == c._fitScale.x &&
           t.localScale.y == c._fitScale.y && c.ShapeFields() == c._fitFields;
}

// Nothing the game may have changed since the last step differs from the collider's fixture: the
// usual case, told without a call for each of a field's colliders.
inline bool PhysicsWorld::InSync(const Collider2D& c) {
    const GameObject* o = c.gameObject();
    const Transform& t = *o->transform();
    return c._appliedTrigger == c.isTrigger && c._appliedLayer == o->layer && c._appliedFriction == c.friction &&
           c._appliedBounciness == c.bounciness && ShapeInSync(c, t) && (!c._staticBody || StaticPoseInSync(c, t));
}

// A static collider's object (at the root) has not moved since its body was last placed.
inline bool PhysicsWorld::StaticPoseInSync(const Collider2D& c, const Transform& t) {
    return t.localPosition.x == c._staticPlace.x && t.localPosition.y == c._staticPlace.y &&
           t.localRotation == c._staticTurn;
}

PhysicsWorld::PhysicsWorld() : _context(Context::Current()), _physics(_context.Get<Physics2D>()) {
    if (_physics._world)
        throw std::logic_error("a PhysicsWorld already runs in this game; only one may run at a time");
    _world = std::make_unique<b2World>(ToB2(_physics._gravity));
    // The field must react to every change (a collider switched on next to a resting puck),
    // so nothing sleeps.
    _world->SetAllowSleeping(false);
    _begins.reserve(INITIAL_RECORDS);
    _stays.reserve(INITIAL_RECORDS);
    _touching.reserve(INITIAL_RECORDS);
    _parked.reserve(INITIAL_RECORDS);
    _recorder = std::make_unique<ContactRecorder>(*this);
    _world->SetContactListener(_recorder.get());
    _world->SetContactFilter(_recorder.get());
    _physics._world = this;
    _physics._warnedNoWorld = false;
    _context.runtime().AddSystem(this);

    // Components switched on before the world existed join it now: bodies first, so that
    // colliders find their carriers.
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;
    for (auto& o : _context.runtime().objects()) {
        if (o->IsRemoved() || !o->activeInHierarchy()) continue;
        o->GetComponents(bodies);
        o->GetComponents(colliders);
    }
    for (Rigidbody2D* rb : bodies)
        if (rb->enabled()) AddBody(*rb);
    for (Collider2D* c : colliders)
        if (c->enabled()) AddCollider(*c);
}

PhysicsWorld::~PhysicsWorld() {
    for (Collider2D* c : _parked) {
        c->_parked = false;
        c->_parkedIndex = -1;
        _colliders.push_back(c);
    }
    for (Collider2D* c : _colliders) {
        c->_fixture = nullptr;
        c->_staticBody = nullptr;
        c->_rigidbody = nullptr;
        c->_world = nullptr;
        c->_worldIndex = -1;
        c->_touchingCount = 0;
        ++c->_generation;
    }
    for (Rigidbody2D* rb : _bodies) {
        rb->_body = nullptr;
        rb->_world = nullptr;
        rb->_worldIndex = -1;
    }
    _world.reset();
    if (_context.hasRuntime()) _context.runtime().RemoveSystem(this);
    _physics._world = nullptr;
    _physics.ClearSettings();
}

void PhysicsWorld::WarnNoWorld(const Component& component) {
    bool& warned = component.context().Get<Physics2D>()._warnedNoWorld;
    if (warned) return;
    warned = true;
    Log::Warning(std::string(component.TypeName()) + " on '" + component.gameObject()->name +
                 "' was switched on without a physics world; it joins the world once one is created");
}

b2Vec2 PhysicsWorld::PlaceInRange(const Component& owner, Vector2 p) {
    const b2Vec2 place = ToB2(p);
    if (InPhysicsRange(place)) return place;
    if (!_warnedOutOfRange) {
        _warnedOutOfRange = true;
        char where[96];
        std::snprintf(where, sizeof where, "(%g, %g); its body is held within %g m", p.x, p.y,
                      static_cast<double>(MAX_PHYSICS_COORDINATE));
        Log::Error("Object '" + owner.gameObject()->Path() + "' lies outside the physics range " + where);
    }
    return ToPhysicsRange(place);
}

// --- bodies ----------------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
    if (rb._world) return;
    Transform* t = rb.transform();
    b2BodyDef def;
    def.type = b2_dynamicBody;  // ApplySettings switches to the designer's type
    def.position = PlaceInRange(rb, t->position().XY());
    def.angle = ToPhysicsAngle(t->rotation().ZAngle() * DEG2RAD);
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb._body = _world->CreateBody(&def);
    rb._world = this;
    rb._worldIndex = static_cast<int>(_bodies.size());
    _bodies.push_back(&rb);
    rb._appliedType = RigidbodyType2D::Dynamic;
    rb._appliedMass = rb._appliedLinearDrag = rb._appliedAngularDrag = rb._appliedGravityScale = -1;
    rb._appliedFreezeRotation = false;
    rb._hasMovePosition = false;
    rb._restoreVelocity = false;
    rb._syncedPosition = FromB2(def.position);
    rb._syncedRotation = t->rotation();
    rb.ApplySettings();
    ReattachColliders();
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb, bool reattach) {
    if (rb._world != this) return;
    for (size_t i = _parked.size(); i-- > 0;)
        if (_parked[i]->_rigidbody == &rb) DropParked(*_parked[i]);
    for (Collider2D* c : _colliders)
        if (c->_rigidbody == &rb) DestroyFixture(*c);
    _world->DestroyBody(rb._body);
    rb._body = nullptr;
    rb._world = nullptr;
    Rigidbody2D* last = _bodies.back();
    _bodies[static_cast<size_t>(rb._worldIndex)] = last;
    last->_worldIndex = rb._worldIndex;
    _bodies.pop_back();
    rb._worldIndex = -1;
    if (reattach) ReattachColliders();
}

// --- colliders -------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider2D& c) {
    if (c._world) return;
    if (c._parked) Unpark(c);
    c._world = this;
    c._worldIndex = static_cast<int>(_colliders.size());
    _colliders.push_back(&c);
    CreateFixture(c);
}

void PhysicsWorld::RemoveCollider(Collider2D& c) {
    if (c._world != this) return;
    if (CanPark(c)) Park(c);
    else DestroyFixture(c);
    c._world = nullptr;
    Collider2D* last = _colliders.back();
    _colliders[static_cast<size_t>(c._worldIndex)] = last;
    last->_worldIndex = c._worldIndex;
    _colliders.pop_back();
    c._worldIndex = -1;
}

Rigidbody2D* PhysicsWorld::FindCarrier(const Collider2D& c) const {
    for (const Transform* t = c.transform(); t; t = t->parent()) {
        for (auto& comp : t->gameObject()->components()) {
            auto* rb = dynamic_cast<Rigidbody2D*>(comp.get());
            if (rb && !rb->IsRemoved() && rb->_world == this) return rb;
        }
    }
    return nullptr;
}

bool PhysicsWorld::FitCollider(Collider2D& c, b2Shape& shape) const {
    const Transform* t = c.transform();
    const b2Body* body = c._fixture ? c._fixture->GetBody() : nullptr;
    Vector2 center{};
    float angle = 0;
    const bool ownFrame = !c._rigidbody || c._rigidbody->gameObject() == c.gameObject();
    if (!ownFrame || c.offset.x != 0 || c.offset.y != 0) {
        // The shape sits where the collider's object puts it, in the carrier's frame.
        const Vector2 world = t->TransformPoint({c.offset, 0}).XY();
        if (body) {
            center = FromB2(body->GetLocalPoint(ToB2(world)));
            angle = (t->rotation().ZAngle() * DEG2RAD) - body->GetAngle();
        } else if (c._rigidbody) {
            const Transform* bt = c._rigidbody->transform();
            const float ba = bt->rotation().ZAngle() * DEG2RAD;
            const Vector2 d = world - bt->position().XY();
            center = {std::cos(ba) * d.x + std::sin(ba) * d.y, -std::sin(ba) * d.x + std::cos(ba) * d.y};
            angle = (t->rotation().ZAngle() * DEG2RAD) - ba;
        } else {
            center = world - t->position().XY();
            const float a = t->rotation().ZAngle() * DEG2RAD;
            center = {std::cos(a) * center.x + std::sin(a) * center.y, -std::sin(a) * center.x + std::cos(a) * center.y};
        }
    }
    c._fitPlain = ownFrame && c.offset.x == 0 && c.offset.y == 0 && !t->parent();
    if (c._fitPlain) {
        c._fitScale = {t->localScale.x, t->localScale.y};
        c._fitFields = c.ShapeFields();
    }
    return c.FitShape(shape, center, angle, AbsScale(t));
}

void PhysicsWorld::CreateFixture(Collider2D& c) {
    if (c._fixture) return;
    Rigidbody2D* carrier = FindCarrier(c);
    b2Body* body = carrier ? carrier->_body : nullptr;
    if (!body) {
        const Transform* t = c.transform();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = PlaceInRange(c, t->position().XY());
        def.angle = ToPhysicsAngle(t->rotation().ZAngle() * DEG2RAD);
        body = _world->CreateBody(&def);
        c._staticBody = body;
        c._staticPlace = {NAN, NAN};  // the next step checks the placing once
    }
    c._rigidbody = carrier;
    ShapeBlanks blanks;
    b2Shape& shape = c.BlankShape(blanks);
    FitCollider(c, shape);
    b2FixtureDef def;
    def.shape = &shape;
    def.density = c.isTrigger ? 0.0f : 1.0f;
    def.friction = c.friction;
    def.restitution = c.bounciness;
    def.isSensor = c.isTrigger;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c._fixture = body->CreateFixture(&def);
    c._appliedLayer = Physics2D::LayerOf(c);
    c._appliedTrigger = c.isTrigger;
    c._appliedFriction = c.friction;
    c._appliedBounciness = c.bounciness;
    if (carrier) carrier->ApplyMassData();
}

void PhysicsWorld::DestroyFixture(Collider2D& c) {
    if (!c._fixture) return;
    ++c._generation;
    _maybeStale = true;
    // The collider may be freed before the next stays pass.
    ForgetTouching(c);
    b2Body* body = c._fixture->GetBody();
    body->DestroyFixture(c._fixture);
    c._fixture = nullptr;
    if (c._staticBody) {
        _world->DestroyBody(c._staticBody);
        c._staticBody = nullptr;
    } else if (c._rigidbody) {
        c._rigidbody->ApplyMassData();
    }
    c._rigidbody = nullptr;
}

// Keeping the fixture over a switch-off must not be visible: only where the fixture does not
// count towards its body's mass (a trigger next to a solid shape, or a static collider), and
// only while the collider's object stays.
bool PhysicsWorld::CanPark(const Collider2D& c) const {
    if (!c._fixture || c.IsRemoved() || c.gameObject()->IsRemoved() || _stepping) return false;
    if (!c._rigidbody) return true;
    if (!c._fixture->IsSensor()) return false;
    for (const b2Fixture* f = c._fixture->GetBody()->GetFixtureList(); f; f = f->GetNext())
        if (!f->IsSensor()) return true;
    return false;
}

void PhysicsWorld::Park(Collider2D& c) {
    // Its contacts end now: the new generation makes queued stays skip it and its touching
    // pairs stale, to be restarted and dropped before the next step instead of searched out here.
    ++c._generation;
    _maybeStale = true;
    c._parked = true;
    c._parkedIndex = static_cast<int>(_parked.size());
    _parked.push_back(&c);
}

void PhysicsWorld::TakeParked(Collider2D& c) {
    Collider2D* last = _parked.back();
    _parked[static_cast<size_t>(c._parkedIndex)] = last;
    last->_parkedIndex = c._parkedIndex;
    _parked.pop_back();
    c._parked = false;
    c._parkedIndex = -1;
}

void PhysicsWorld::Unpark(Collider2D& c) {
    TakeParked(c);
    // A body on the collider's own object is always its carrier; only a collider carried from
    // an ancestor or static needs the search (a body may have come or gone meanwhile).
    Rigidbody2D* rb = c._rigidbody;
    const bool ownBody = rb && rb->gameObject() == c.gameObject() && rb->_world == this && !rb->IsRemoved();
    if (!ownBody && FindCarrier(c) != rb) {
        DestroyFixture(c);
        return;
    }
    // Back on before any step: the same fixture, its contacts begin anew at the next step.
    RestartFixtureContacts(c._fixture);
}

void PhysicsWorld::RestartContacts(Collider2D& c) {
    // As Park then Unpark: a new generation ends the old contacts for the game.
    ++c._generation;
    _maybeStale = true;
    RestartFixtureContacts(c._fixture);
}

// Called after the collider's generation moved on. Its trigger contacts are restarted through
// their stale touching entries before the next step, in one pass over the entries instead of a
// walk over every contact of the body per restart (a packed field restarts dozens of triggers
// at every step). Only solid pairs are walked here.
void PhysicsWorld::RestartFixtureContacts(b2Fixture* fixture) {
    if (fixture->IsSensor()) return;
    for (b2ContactEdge* e = fixture->GetBody()->GetContactList(); e; e = e->next) {
        b2Contact* contact = e->contact;
        if (!contact->IsTouching() || contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) continue;
        if (contact->GetFixtureA() == fixture || contact->GetFixtureB() == fixture) Box2DInternals::RestartContact(contact);
    }
}

void PhysicsWorld::RestartStaleTouching() {
    if (!_maybeStale) return;
    _maybeStale = false;
    for (size_t i = _touching.size(); i-- > 0;) {
        const TouchingTrigger& t = _touching[i];
        if (t.a->_generation == t.generationA && t.b->_generation == t.generationB) continue;
        Box2DInternals::RestartContact(t.contact);
        DropTouching(i);
    }
}

void PhysicsWorld::DropParked(Collider2D& c) {
    if (!c._parked) return;
    TakeParked(c);
    DestroyFixture(c);
}

void PhysicsWorld::ForgetTouching(Collider2D& c) {
    for (size_t i = _touching.size(); i-- > 0 && c._touchingCount > 0;) {
        const TouchingTrigger& t = _touching[i];
        if (t.a != &c && t.b != &c) continue;
        DropTouching(i);
    }
}

void PhysicsWorld::DropTouching(size_t i) {
    --_touching[i].a->_touchingCount;
    --_touching[i].b->_touchingCount;
    _touching[i] = _touching.back();
    _touching.pop_back();
}

void PhysicsWorld::ReattachColliders() {
    for (size_t i = 0; i < _colliders.size(); ++i) {
        Collider2D& c = *_colliders[i];
        if (!c.isActiveAndEnabled()) {
            // Its object is going away or switching off; OnDisable removes it.
            DestroyFixture(c);
            continue;
        }
        if (c._fixture && FindCarrier(c) == c._rigidbody) continue;
        DestroyFixture(c);
        CreateFixture(c);
    }
}

// Keeps a collider's Box2D side in line with what the game changed since the last step.
void PhysicsWorld::SyncCollider(Collider2D& c) {
    if (!c._fixture) return;
    if (c._appliedTrigger != c.isTrigger) {
        // Solid and trigger contacts differ in kind: start the contacts afresh.
        DestroyFixture(c);
        CreateFixture(c);
        return;
    }
    const int rawLayer = c.gameObject()->layer;
    if (const int layer = rawLayer >= 0 && rawLayer < Physics2D::LayerCount ? rawLayer : 0; c._appliedLayer != layer) {
        c._appliedLayer = layer;
        c._fixture->Refilter();
    }
    if (c._appliedFriction != c.friction) {
        c._fixture->SetFriction(c.friction);
        c._appliedFriction = c.friction;
    }
    if (c._appliedBounciness != c.bounciness) {
        c._fixture->SetRestitution(c.bounciness);
        c._appliedBounciness = c.bounciness;
    }
    b2Body* body = c._fixture->GetBody();
    const Transform* t = c.gameObject()->transform();
    if (c._staticBody) {
        const b2Vec2 p = PlaceInRange(c, t->position().XY());
        const float a = ToPhysicsAngle(t->rotation().ZAngle() * DEG2RAD);
        if (!(p == body->GetPosition()) || a != body->GetAngle()) body->SetTransform(p, a);
        c._staticPlace = t->localPosition.XY();
        c._staticTurn = t->localRotation;
    }
    if (ShapeInSync(c, *t)) return;
    if (FitCollider(c, *c._fixture->GetShape())) {
        // Same fixture, new extent: contacts carry on; the broad phase and mass catch up.
        body->SetTransform(body->GetPosition(), body->GetAngle());
        if (c._rigidbody) c._rigidbody->ApplyMassData();
    }
}

// --- the step --------------------------------------------------------------------------------

void PhysicsWorld::PushTransforms() {
    for (Rigidbody2D* rb : _bodies) {
        if (rb->SettingsChanged()) rb->ApplySettings();
        b2Body* body = rb->_body;
        const Transform* t = rb->gameObject()->transform();
        const Vector2 p = WorldXY(t);
        const Quaternion q = WorldRotation(t);
        if (p != rb->_syncedPosition || !(q == rb->_syncedRotation)) {
            body->SetTransform(PlaceInRange(*rb, p), ToPhysicsAngle(q.ZAngle() * DEG2RAD));
            rb->_syncedPosition = p;
            rb->_syncedRotation = q;
        }
        rb->_lastCos = body->GetTransform().q.c;
        rb->_lastSin = body->GetTransform().q.s;
        if (rb->_hasMovePosition) {
            rb->_hasMovePosition = false;
            if (body->GetType() == b2_kinematicBody) {
                // Sweep there within the step so whatever is in the way gets pushed.
                rb->_savedVelocity = FromB2(body->GetLinearVelocity());
                rb->_restoreVelocity = true;
                body->SetLinearVelocity(ToB2((rb->_movePosition - FromB2(body->GetPosition())) / _stepDt));
            } else {
                body->SetTransform(PlaceInRange(*rb, rb->_movePosition), body->GetAngle());
            }
        }
    }
    for (size_t i = 0; i < _colliders.size(); ++i)
        if (Collider2D& c = *_colliders[i]; c._fixture && !InSync(c)) SyncCollider(c);
}

void PhysicsWorld::WriteBack() {
    // Deepest objects first: a parent written later carries its children along, and they
    // follow it at the next step.
    bool nested = false;
    for (Rigidbody2D* rb : _bodies) {
        rb->_depth = Depth(rb->gameObject()->transform());
        nested = nested || rb->_depth > 0;
    }
    const std::vector<Rigidbody2D*>* order = &_bodies;
    if (nested) {
        _writeOrder.assign(_bodies.begin(), _bodies.end());
        // std::sort works in place (stable_sort would allocate); the index keeps it deterministic.
        std::sort(_writeOrder.begin(), _writeOrder.end(), [](const Rigidbody2D* x, const Rigidbody2D* y) {
            return x->_depth != y->_depth ? x->_depth > y->_depth : x->_worldIndex < y->_worldIndex;
        });
        order = &_writeOrder;
    }
    for (Rigidbody2D* rb : *order) {
        b2Body* body = rb->_body;
        if (body->GetType() == b2_staticBody) continue;
        Transform* t = rb->gameObject()->transform();
        const Vector2 p = FromB2(body->GetPosition());
        const b2Rot& rot = body->GetTransform().q;
        const bool turned = rot.c != rb->_lastCos || rot.s != rb->_lastSin;
        if (!t->parent()) {
            if (p != rb->_syncedPosition) t->localPosition = {p, t->localPosition.z};
            if (turned) t->localRotation = TurnAboutZ(t->localRotation, rb->_lastCos, rb->_lastSin, rot.c, rot.s);
        } else {
            if (p != rb->_syncedPosition) t->SetPosition({p, t->position().z});
            if (turned) t->SetRotation(TurnAboutZ(t->rotation(), rb->_lastCos, rb->_lastSin, rot.c, rot.s));
        }
        if (rb->_restoreVelocity) {
            rb->_restoreVelocity = false;
            body->SetLinearVelocity(ToB2(rb->_savedVelocity));
        }
        rb->_syncedPosition = WorldXY(t);
        rb->_syncedRotation = WorldRotation(t);
        rb->_lastCos = rot.c;
        rb->_lastSin = rot.s;
    }
}

void PhysicsWorld::OnPhysicsStep(float dt) {
    if (dt <= 0.0f) return;
    _stepDt = dt;
    ++_stepIndex;
    _begins.clear();
    _stays.clear();
    // Colliders still off since the last step leave the world now.
    while (!_parked.empty()) DropParked(*_parked.back());
    RestartStaleTouching();
    PushTransforms();
    // Box2D pairs up proxies touched since the last step (layer refilters, type switches,
    // teleports) only after solving, so their contacts would begin a step late.
    Box2DInternals::PairNewProxies(*_world);
    _stepping = true;
    _world->Step(dt, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    _stepping = false;
    WriteBack();
    DeliverBegins();
    DeliverStays();
    _begins.clear();
    _stays.clear();
}

// --- contacts --------------------------------------------------------------------------------


namespace {

// The receivers of one object, if it runs. Every component hears it, switched off or not;
// one added by a handler hears the next delivery (the list is rebuilt then).
template <uint8_t HandlerBit, class F>
inline void CallReceivers(const GameObject& object, ContactReceivers& receivers, F& call) {
    if (!object.running()) return;
    const std::vector<Component*>& list = receivers.Of<HandlerBit>(object);
    for (size_t i = 0; i < list.size(); ++i)
        if (!list[i]->IsRemoved()) call(list[i]);
}

}  // namespace

template <uint8_t HandlerBit, class F>
void PhysicsWorld::ForEachReceiver(Collider2D& self, F&& call) {
    // Both sides are read before any handler runs: a handler may move the collider off its body.
    GameObject* own = self.gameObject();
    Rigidbody2D* rb = self._rigidbody;
    GameObject* carrier = rb && rb->gameObject() != own ? rb->gameObject() : nullptr;
    CallReceivers<HandlerBit>(*own, self._receivers, call);
    if (carrier) CallReceivers<HandlerBit>(*carrier, rb->_receivers, call);
}

template <uint8_t HandlerBit>
void PhysicsWorld::DeliverTrigger(Collider2D& self, Collider2D& other) {
    Runtime& rt = _context.runtime();
    ForEachReceiver<HandlerBit>(self, [&](Component* c) {
        if constexpr (HandlerBit == HANDLES_TRIGGER_STAY)
            rt.SafeCall(c, "OnTriggerStay2D", [c, &other] { c->OnTriggerStay2D(other); });
        else
            rt.SafeCall(c, "OnTriggerEnter2D", [c, &other] { c->OnTriggerEnter2D(other); });
    });
}

void PhysicsWorld::DeliverCollision(Collider2D& self, Collider2D& other, const BeginRecord& r, bool selfIsA) {
    Collision2D col;
    col.gameObject = other.gameObject();
    col.collider = &other;
    col.rigidbody = other.attachedRigidbody();
    col.otherCollider = &self;
    col.contactCount = r.pointCount;
    // Box2D's normal points from A to B; each side gets the one pointing at itself.
    const float sign = selfIsA ? -1.0f : 1.0f;
    for (int i = 0; i < r.pointCount; ++i) col.contacts[i] = {r.points[i].point, r.points[i].normal * sign};
    col.relativeVelocity = selfIsA ? r.velocityA - r.velocityB : r.velocityB - r.velocityA;
    Runtime& rt = _context.runtime();
    ForEachReceiver<HANDLES_COLLISION_ENTER>(self, [&](Component* c) { rt.SafeCall(c, "OnCollisionEnter2D", [c, &col] { c->OnCollisionEnter2D(col); }); });
}

void PhysicsWorld::DeliverBegins() {
    // Handlers may switch colliders off and on; the records stay valid (components are freed
    // only at the end of the frame, and no step runs before the queue is cleared).
    for (size_t i = 0; i < _begins.size(); ++i) {
        const BeginRecord& r = _begins[i];
        if (r.trigger) {
            DeliverTrigger<HANDLES_TRIGGER_ENTER>(*r.a, *r.b);
            DeliverTrigger<HANDLES_TRIGGER_ENTER>(*r.b, *r.a);
        } else {
            DeliverCollision(*r.a, *r.b, r, true);
            DeliverCollision(*r.b, *r.a, r, false);
        }
    }
}

void PhysicsWorld::DeliverStays() {
    // Read after the begins were handled: a collider switched off meanwhile has no contacts,
    // one switched on again has only new ones that have not begun yet.
    RestartStaleTouching();
    for (const TouchingTrigger& t : _touching)
        if (t.beganAtStep != _stepIndex) _stays.push_back({t.a, t.b, t.a->_generation, t.b->_generation});
    for (size_t i = 0; i < _stays.size(); ++i) {
        const StayRecord s = _stays[i];
        // Skip pairs whose contact a handler ended (collider switched off or removed).
        if (s.a->_generation != s.generationA || s.b->_generation != s.generationB) continue;
        DeliverTrigger<HANDLES_TRIGGER_STAY>(*s.a, *s.b);
        DeliverTrigger<HANDLES_TRIGGER_STAY>(*s.b, *s.a);
    }
}

// --- removal and settings --------------------------------------------------------------------

void PhysicsWorld::OnComponentRemoved(Component& component) {
    if (auto* c = dynamic_cast<Collider2D*>(&component)) {
        RemoveCollider(*c);
        DropParked(*c);
    }
    else if (auto* rb = dynamic_cast<Rigidbody2D*>(&component)) RemoveBody(*rb);
    // The object's colliders and body drop their receiver lists before the component's memory goes.
    if (GameObject* o = component.gameObject())
        for (const auto& other : o->components()) {
            if (auto* c = dynamic_cast<Collider2D*>(other.get())) c->_receivers.Invalidate();
            else if (auto* rb = dynamic_cast<Rigidbody2D*>(other.get())) rb->_receivers.Invalidate();
        }
}

void PhysicsWorld::OnObjectRemoved(GameObject& object) {
    for (auto& comp : object.components()) OnComponentRemoved(*comp);
}

void PhysicsWorld::RefilterAll() {
    for (b2Body* b = _world->GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

void PhysicsWorld::ApplyGravity() { _world->SetGravity(ToB2(_physics._gravity)); }

}  // namespace Engine
