#pragma once
// A 2D shape on a scene object, solid or trigger. It moves with the Rigidbody2D on its own
// object or the nearest ancestor; without one it is static. Its world size follows the
// object's scale. Switching it off ends its contacts; on again, contacts that still overlap
// begin anew at the next physics step.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ContactReceivers.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace Engine {

class PhysicsWorld;
class Rigidbody2D;
struct ShapeBlanks;

class Collider2D : public Component {
public:
    bool isTrigger = false;
    Vector2 offset{};  // in the object's local space, scaled with it
    float friction = 0.4f;
    float bounciness = 0.0f;

    ~Collider2D() override;

    // The body this collider moves with; nullptr for a static collider.
    Rigidbody2D* attachedRigidbody() const { return _parked ? nullptr : _rigidbody; }
    // Shape centre in world space.
    Vector2 worldCenter() const;
    // True while the collider takes part in contacts and queries.
    bool isLive() const { return _fixture != nullptr && !_parked; }

    // What switching it off and on again does, without the round trip: its contacts end, and
    // those still overlapping begin anew at the next step. Nothing for a collider that is off.
    void RestartContacts();

    void OnEnable() override;
    void OnDisable() override;

    b2Fixture* fixture() const { return _parked ? nullptr : _fixture; }

protected:
    Collider2D() = default;
    // The shape in the body's frame: `center` is the shape centre relative to the body,
    // `angle` the collider's turn relative to the body (radians), `scale` the lossy x/y scale.
    // Writes into `shape` (from BlankShape, or the fixture's own) and returns false if
    // nothing changed.
    virtual bool FitShape(b2Shape& shape, Vector2 center, float angle, Vector2 scale) const = 0;
    // The blank shape of this collider's kind, to fit and hand to Box2D, which copies it.
    virtual b2Shape& BlankShape(ShapeBlanks& blanks) const = 0;
    // The fields its shape is fitted from (a circle's radius, a box's size).
    virtual Vector2 ShapeFields() const = 0;

private:
    friend class PhysicsWorld;

    b2Fixture* _fixture = nullptr;
    b2Body* _staticBody = nullptr;  // own body when no Rigidbody2D carries this collider
    Rigidbody2D* _rigidbody = nullptr;
    PhysicsWorld* _world = nullptr;
    int _worldIndex = -1;
    // Switched off with its fixture kept until the next step, so that switching it on again
    // before then only restarts its contacts instead of rebuilding the fixture. Off to the
    // game: no contacts, no queries, no body.
    bool _parked = false;
    int _parkedIndex = -1;
    // Its entries in the world's touching trigger pairs.
    int _touchingCount = 0;
    // Bumped whenever the fixture goes away, so queued contacts of an old fixture are known.
    uint32_t _generation = 0;
    int _appliedLayer = 0;
    bool _appliedTrigger = false;
    float _appliedFriction = -1, _appliedBounciness = -1;
    // What the shape was last fitted from when it lies on a root object that carries it (or
    // is static) without offset, the usual case: a step then refits only if one of these
    // changed, instead of fitting every collider at every step.
    bool _fitPlain = false;
    Vector2 _fitScale{}, _fitFields{};
    // Where a static collider's object stood (local, at the root) when its body was last
    // placed; NaN until then, so the first step places it.
    Vector2 _staticPlace{NAN, NAN};
    Quaternion _staticTurn{NAN, NAN, NAN, NAN};
    // The components of this object that contact handlers are delivered to.
    ContactReceivers _receivers;
};

}  // namespace Engine
