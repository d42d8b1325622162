#pragma once
// Owns the Box2D world and runs it inside the frame. A game makes it as a slot of its context
// (`context.Get<PhysicsWorld>()`), which ends it after the objects and the runtime; a test may
// own one while its runtime lives. It joins the runtime's systems and leaves them when
// destroyed. Bodies and colliders that were switched on before it existed join it when it is
// created.
//
// One physics step: push transforms the game moved into the bodies, one Box2D step
// (8 velocity, 3 position iterations), write the bodies back into their objects, then
// deliver the contacts that began (triggers and collisions) and the trigger contacts that
// persist.
//
// One world runs per game context at a time; Physics2D keeps it and the settings it follows.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"

class b2World;
class b2Body;
class b2Contact;
class b2Fixture;
class b2Shape;
struct b2Vec2;

namespace Engine {

class Collider2D;
class Rigidbody2D;
class Transform;

class PhysicsWorld : public RuntimeSystem {
public:
    static constexpr int VELOCITY_ITERATIONS = 8;
    static constexpr int POSITION_ITERATIONS = 3;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world running in the current context / in `context`; nullptr while none runs.
    static PhysicsWorld* Current() { return Physics2D::Current().world(); }
    static PhysicsWorld* In(Context& context) { return context.Get<Physics2D>().world(); }

    void OnPhysicsStep(float dt) override;
    void OnObjectRemoved(GameObject& object) override;
    void OnComponentRemoved(Component& component) override;

    b2World& world() { return *_world; }
    int bodyCount() const { return static_cast<int>(_bodies.size()); }
    int colliderCount() const { return static_cast<int>(_colliders.size()); }

    // Called by the components.
    void AddBody(Rigidbody2D& rb);
    // `reattach` = false when the body's object is being torn down: its colliders are not
    // moved to another carrier.
    void RemoveBody(Rigidbody2D& rb, bool reattach = true);
    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);
    // Takes the fixture of a collider that was switched off (and kept) out of the world.
    void DropParked(Collider2D& c);
    // Logs once that a physics component was switched on while no world exists.
    static void WarnNoWorld(const Component& component);
    // Re-reads the layer filter of every contact (after a layer setting changed).
    void RefilterAll();
    void ApplyGravity();
    // See Collider2D::RestartContacts.
    void RestartContacts(Collider2D& c);

private:
    class ContactRecorder;
    struct BeginRecord {
        Collider2D* a;
        Collider2D* b;
        b2Contact* contact;
        bool trigger;
        int pointCount;
        ContactPoint2D points[2];  // normal from a towards b
        Vector2 velocityA, velocityB;
    };
    struct StayRecord {
        Collider2D* a;
        Collider2D* b;
        uint32_t generationA, generationB;
    };
    // A trigger contact that is touching, from its begin to its end; stale once either
    // collider's generation moves on (restarted or switched off). Every touching trigger
    // contact has exactly one entry that is not stale, and an entry's contact is alive: a
    // touching contact that Box2D destroys ends first, and a stale one is restarted and
    // dropped before the next step.
    struct TouchingTrigger {
        b2Contact* contact;
        Collider2D* a;
        Collider2D* b;
        uint64_t beganAtStep;
        uint32_t generationA, generationB;
    };

    void PushTransforms();
    void WriteBack();
    void DeliverBegins();
    void DeliverStays();
    // The receivers of one side: the collider's object, then its body's object if that is
    // another one (a collider on a child of the body).
    template <uint8_t HandlerBit, class F>
    void ForEachReceiver(Collider2D& self, F&& call);
    template <uint8_t HandlerBit>
    void DeliverTrigger(Collider2D& self, Collider2D& other);
    void DeliverCollision(Collider2D& self, Collider2D& other, const BeginRecord& r, bool selfIsA);

    // Attachment of colliders to bodies.
    Rigidbody2D* FindCarrier(const Collider2D& c) const;
    void CreateFixture(Collider2D& c);
    void DestroyFixture(Collider2D& c);
    void ReattachColliders();
    bool CanPark(const Collider2D& c) const;
    void Park(Collider2D& c);
    void Unpark(Collider2D& c);
    void TakeParked(Collider2D& c);
    void ForgetTouching(Collider2D& c);
    void RestartFixtureContacts(b2Fixture* fixture);
    void RestartStaleTouching();
    void DropTouching(size_t index);
    void SyncCollider(Collider2D& c);
    static bool InSync(const Collider2D& c);
    static bool ShapeInSync(const Collider2D& c, const Transform& t);
    static bool StaticPoseInSync(const Collider2D& c, const Transform& t);
    bool FitCollider(Collider2D& c, b2Shape& shape) const;
    // The place handed to Box2D for `owner`: `p` itself, or held in range with one error line.
    b2Vec2 PlaceInRange(const Component& owner, Vector2 p);

    Context& _context;
    Physics2D& _physics;  // the settings, read in the contact filter
    bool _warnedOutOfRange = false;

    std::unique_ptr<b2World> _world;
    std::unique_ptr<ContactRecorder> _recorder;
    std::vector<Rigidbody2D*> _bodies;
    std::vector<Collider2D*> _colliders;
    std::vector<Rigidbody2D*> _writeOrder;
    std::vector<BeginRecord> _begins;
    std::vector<StayRecord> _stays;
    std::vector<TouchingTrigger> _touching;
    std::vector<Collider2D*> _parked;
    uint64_t _stepIndex = 0;
    // Some collider's generation moved since the touching pairs were last checked for stale ones.
    bool _maybeStale = false;
    bool _stepping = false;
    float _stepDt = 0.02f;
};

}  // namespace Engine
