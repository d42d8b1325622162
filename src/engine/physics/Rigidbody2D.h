#pragma once
// A 2D rigid body: the object's x/y and its turn about world z are driven by the physics
// world; z and any tilt stay the object's own. Colliders on this object and on descendants
// without a nearer body move with it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ContactReceivers.h"

class b2Body;

namespace Engine {

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
// Force acts over one physics step and is divided by the mass; Impulse changes the velocity
// at once (also divided by the mass).
enum class ForceMode2D { Force = 0, Impulse = 1 };

class PhysicsWorld;

class Rigidbody2D : public Component {
public:
    // Designer fields. Changing them directly takes effect at the next physics step; the
    // setters below apply at once.
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float mass = 1.0f;  // set directly; the rotational inertia follows from the shapes
    float linearDrag = 0.0f;
    float angularDrag = 0.05f;
    float gravityScale = 1.0f;
    bool freezeRotation = false;

    ~Rigidbody2D() override;

    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    float angularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);

    bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
    void SetKinematic(bool on) { SetBodyType(on ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }
    void SetBodyType(RigidbodyType2D type);
    void SetMass(float kg);
    void SetLinearDrag(float drag);
    void SetAngularDrag(float drag);
    void SetFreezeRotation(bool on);
    // Rotational inertia about the centre of mass (kg m^2); 0 without a body or shapes.
    float inertia() const;

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    // Impulse: an angular impulse in kg m^2 rad/s (angular velocity changes by it / inertia).
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    // Kinematic bodies sweep to the point during the next step (pushing what is in the way);
    // dynamic bodies are placed there at the next step, keeping their velocity.
    void MovePosition(Vector2 position);

    Vector2 position() const;
    float rotation() const;  // degrees about z

    void OnEnable() override;
    void OnDisable() override;

    b2Body* body() const { return _body; }

private:
    friend class PhysicsWorld;
    void ApplySettings();
    void ApplyMassData();
    bool SettingsChanged() const {
        return _appliedType != bodyType || _appliedMass != mass || _appliedLinearDrag != linearDrag ||
               _appliedAngularDrag != angularDrag || _appliedGravityScale != gravityScale ||
               _appliedFreezeRotation != freezeRotation;
    }

    b2Body* _body = nullptr;
    PhysicsWorld* _world = nullptr;
    int _worldIndex = -1;
    // Pose as last pushed or written back, read through the transform: a difference at the
    // next step means the game moved the object.
    Vector2 _syncedPosition{};
    Quaternion _syncedRotation{};
    // Box2D rotation (cosine, sine) when last synced; the next write-back applies the turn since.
    float _lastCos = 1, _lastSin = 0;
    Vector2 _movePosition{};
    bool _hasMovePosition = false;
    bool _restoreVelocity = false;  // a kinematic sweep borrowed the velocity for one step
    Vector2 _savedVelocity{};
    // Values last handed to Box2D, so direct field edits are noticed.
    RigidbodyType2D _appliedType = RigidbodyType2D::Dynamic;
    float _appliedMass = -1, _appliedLinearDrag = -1, _appliedAngularDrag = -1, _appliedGravityScale = -1;
    bool _appliedFreezeRotation = false;
    int _depth = 0;
    // Contacts of colliders on descendants are told to this object too (see PhysicsWorld).
    ContactReceivers _receivers;
};

}  // namespace Engine
