/*
 * Gives an object a Box2D body and keeps its settings and motion in step with the component's
 * fields. Switching the component on hands it to the context's physics world, and calls that need
 * a body test for one first, since there may be none. Each setter stores its value in the public
 * field and then runs ApplySettings, which compares the fields with the values last given to Box2D
 * and passes on the differences. That comparison also catches fields that were edited directly or
 * read from JSON. Angles are degrees outside and radians inside Box2D.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BodyMass.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

namespace {
b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }
}  // namespace

Rigidbody2D::~Rigidbody2D() {
    // Normally OnDisable has removed the body already; here the object may be half torn down.
    if (_world) _world->RemoveBody(*this, false);
}

void Rigidbody2D::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::In(context())) w->AddBody(*this);
    else PhysicsWorld::WarnNoWorld(*this);
}

void Rigidbody2D::OnDisable() {
    if (_world) _world->RemoveBody(*this);
}

Vector2 Rigidbody2D::velocity() const { return _body ? FromB2(_body->GetLinearVelocity()) : Vector2{}; }

// Without a body the velocity is dropped, not kept for a body made later.
void Rigidbody2D::SetVelocity(Vector2 v) {
    if (_body) _body->SetLinearVelocity(ToB2(v));
}

float Rigidbody2D::angularVelocity() const { return _body ? _body->GetAngularVelocity() * RAD2DEG : 0.0f; }

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (_body) _body->SetAngularVelocity(degreesPerSecond * DEG2RAD);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    bodyType = type;
    ApplySettings();
}

void Rigidbody2D::SetMass(float kg) {
    mass = kg;
    ApplySettings();
}

void Rigidbody2D::SetLinearDrag(float drag) {
    linearDrag = drag;
    ApplySettings();
}

void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag = drag;
    ApplySettings();
}

void Rigidbody2D::SetFreezeRotation(bool on) {
    freezeRotation = on;
    ApplySettings();
}

float Rigidbody2D::inertia() const {
    if (!_body) return 0.0f;
    b2Vec2 c = _body->GetLocalCenter();
    // Box2D reports the inertia about the body's origin, so the parallel axis term, mass times
    // squared distance to the centre, is taken off. With mass 2, centre (3, 0) and a reported 20,
    // the result is 20 - 2 * 9 = 2.
    return _body->GetInertia() - _body->GetMass() * b2Dot(c, c);
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (!_body) return;
    // The last argument wakes a sleeping body, which would otherwise ignore the push.
    if (mode == ForceMode2D::Impulse) _body->ApplyLinearImpulseToCenter(ToB2(force), true);
    else _body->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!_body) return;
    if (mode == ForceMode2D::Impulse) _body->ApplyAngularImpulse(torque, true);
    else _body->ApplyTorque(torque, true);
}

void Rigidbody2D::MovePosition(Vector2 target) {
    if (!_body) {
        Transform* t = transform();
        t->SetPosition({target, t->position().z});
        return;
    }
    // Only the latest target is kept, so a second call before the step replaces the first.
    _movePosition = target;
    _hasMovePosition = true;
}

Vector2 Rigidbody2D::position() const {
    return _body ? FromB2(_body->GetPosition()) : transform()->position().XY();
}

float Rigidbody2D::rotation() const {
    return _body ? _body->GetAngle() * RAD2DEG : transform()->rotation().ZAngle();
}

void Rigidbody2D::ApplySettings() {
    if (!_body) return;
    // Comparing with the applied mass limits the warning to one per value: a mass of 0 warns, is
    // recorded below, and stays silent on later calls.
    if (mass <= 0.0f && _appliedMass != mass) {
        Log::Warning("Rigidbody2D on '" + gameObject()->name + "': mass must be positive, using " +
                     std::to_string(MIN_BODY_MASS));
    }
    bool massChanged = _appliedMass != mass;
    if (_appliedType != bodyType) {
        // Box2D ends the body's contacts on a type change; those still overlapping begin anew.
        _body->SetType(bodyType == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                       : bodyType == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                                : b2_staticBody);
        _appliedType = bodyType;
        // Box2D recomputes the mass from the fixtures when the type or the fixed rotation changes,
        // so the chosen mass has to be set again afterwards. This is why the mass data comes last.
        massChanged = true;
    }
    if (_appliedFreezeRotation != freezeRotation) {
        _body->SetFixedRotation(freezeRotation);
        _appliedFreezeRotation = freezeRotation;
        massChanged = true;
    }
    if (_appliedLinearDrag != linearDrag) {
        _body->SetLinearDamping(std::max(0.0f, linearDrag));
        // The raw value is remembered, not the clamped one. A drag of -2 gives damping 0 but is
        // recorded as -2; recording 0 would make the field look changed at every comparison.
        _appliedLinearDrag = linearDrag;
    }
    if (_appliedAngularDrag != angularDrag) {
        _body->SetAngularDamping(std::max(0.0f, angularDrag));
        _appliedAngularDrag = angularDrag;
    }
    if (_appliedGravityScale != gravityScale) {
        _body->SetGravityScale(gravityScale);
        _appliedGravityScale = gravityScale;
    }
    _appliedMass = mass;
    if (massChanged) ApplyMassData();
}

void Rigidbody2D::ApplyMassData() {
    // Box2D gives mass only to dynamic bodies. A mass set while kinematic or static is applied on
    // the switch to dynamic, because a type change counts as a mass change.
    if (!_body || _body->GetType() != b2_dynamicBody) return;
    const b2MassData data = BodyMassData(*_body, mass);
    _body->SetMassData(&data);
}

namespace {
void ReadBodyType(Rigidbody2D& rb, const nlohmann::json& j, FieldContext&) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if (s == "Dynamic") rb.bodyType = RigidbodyType2D::Dynamic;
        else if (s == "Kinematic") rb.bodyType = RigidbodyType2D::Kinematic;
        else if (s == "Static") rb.bodyType = RigidbodyType2D::Static;
        else throw FieldError("expected \"Dynamic\", \"Kinematic\" or \"Static\"");
        return;
    }
    // The type test comes first because get would throw its own error on a non-number. 1 gives
    // Kinematic, while 3 and the float 1.0 are refused, leaving the field as it was.
    if (!j.is_number_integer() || j.get<int>() < 0 || j.get<int>() > 2)
        throw FieldError("expected \"Dynamic\", \"Kinematic\" or \"Static\" (or 0, 1, 2)");
    rb.bodyType = static_cast<RigidbodyType2D>(j.get<int>());
}

void ReadMass(Rigidbody2D& rb, const nlohmann::json& j, FieldContext&) {
    const float mass = ReadNumber(j);
    if (mass <= 0.0f) throw FieldError("expected a positive number");
    rb.mass = mass;
}
}  // namespace

REGISTER_COMPONENT(Rigidbody2D) {
    type.Setter("bodyType", ReadBodyType)
        .Setter("mass", ReadMass)
        .Field("linearDrag", &Rigidbody2D::linearDrag)
        .Field("angularDrag", &Rigidbody2D::angularDrag)
        .Field("gravityScale", &Rigidbody2D::gravityScale)
        .Field("freezeRotation", &Rigidbody2D::freezeRotation);
}

}  // namespace Engine
