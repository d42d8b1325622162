/*
 * Answers point, ray and circle questions about the current Box2D world and keeps the settings for
 * layers, triggers and gravity. In the overlap queries Box2D proposes fixtures by bounding box, a
 * shared filter drops those that do not count, and an exact shape test settles the rest; the ray
 * cast uses the same filter on the hits Box2D reports. Settings are stored first and then passed
 * to the world if there is one. Without a world the queries find nothing, while the settings are
 * still kept.
 */
#include "engine/physics/Physics2D.h"

#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactRecorder.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

namespace {
// Box2D needs a finite segment; rays "without length limit" stop here.
constexpr float MAX_RAY_LENGTH = 100000.0f;

// The one filter for all three callbacks. A fixture alone is not enough: a parked collider still
// has one, which is why isLive is asked.
bool Accepts(const Collider2D* c, const Physics2D& physics, int layerMask) {
    if (!c || !c->isLive() || c->IsRemoved() || c->gameObject()->IsRemoved()) return false;
    if (c->isTrigger && !physics.hitsTriggers()) return false;
    // Bit N of the mask admits layer N, so a mask of 5 accepts layers 0 and 2. The cast keeps the
    // shift free of sign extension when bit 31 is set.
    return (static_cast<uint32_t>(layerMask) >> Physics2D::LayerOf(*c)) & 1u;
}

class PointQuery : public b2QueryCallback {
public:
    PointQuery(const Physics2D& physics, b2Vec2 p, int mask) : _physics(physics), _p(p), _mask(mask) {}
    bool ReportFixture(b2Fixture* f) override {
        // Box2D reports by bounding box, so TestPoint decides. Returning true goes on to the next
        // fixture and false ends the query; where several colliders cover the point, whichever is
        // reported first wins.
        if (!Accepts(ColliderOf(f), _physics, _mask) || !f->TestPoint(_p)) return true;
        found = ColliderOf(f);
        return false;
    }
    Collider2D* found = nullptr;

private:
    const Physics2D& _physics;
    b2Vec2 _p;
    int _mask;
};

class NearestRay : public b2RayCastCallback {
public:
    NearestRay(const Physics2D& physics, int mask) : _physics(physics), _mask(mask) {}
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        if (!Accepts(ColliderOf(f), _physics, _mask)) return -1.0f;  // ignore and go on
        // Hits arrive in no order of distance. Because the returned fraction shortens the ray, a
        // later report is never farther, and overwriting leaves the nearest hit.
        hit = ColliderOf(f);
        this->point = point;
        this->normal = normal;
        this->fraction = fraction;
        return fraction;  // only nearer hits from now on
    }
    Collider2D* hit = nullptr;
    b2Vec2 point{}, normal{};
    float fraction = 1;

private:
    const Physics2D& _physics;
    int _mask;
};

class CircleQuery : public b2QueryCallback {
public:
    CircleQuery(const Physics2D& physics, b2Vec2 center, float radius, int mask, std::vector<Collider2D*>* out)
        : _physics(physics), _mask(mask), _out(out) {
        _circle.m_p = center;
        _circle.m_radius = radius;
    }
    bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = ColliderOf(f);
        if (!Accepts(c, _physics, _mask)) return true;
        // The query circle's centre is already in world space, so only the fixture needs its
        // body's transform.
        b2Transform identity;
        identity.SetIdentity();
        if (!b2TestOverlap(&_circle, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform())) return true;
        if (!first) first = c;
        ++count;
        if (_out) _out->push_back(c);
        return _out != nullptr;  // the single query stops at the first overlap
    }
    Collider2D* first = nullptr;
    int count = 0;

private:
    const Physics2D& _physics;
    b2CircleShape _circle;
    int _mask;
    std::vector<Collider2D*>* _out;
};

b2World* B2WorldOf(PhysicsWorld* w) { return w ? &w->world() : nullptr; }

// Appends to `out` without clearing it. With a null `out` the search stops at the first overlap,
// so the count is 0 or 1. `first` is not written on the early return, so the caller must
// initialise it.
int OverlapCircleInto(Vector2 point, float radius, int layerMask, std::vector<Collider2D*>* out,
                      Collider2D** first) {
    const Physics2D& physics = Physics2D::Current();
    b2World* world = B2WorldOf(physics.world());
    // Written as a negation so that NaN is refused along with negative radii; a radius of zero is
    // allowed.
    if (!world || !(radius >= 0.0f)) return 0;
    CircleQuery q(physics, {point.x, point.y}, radius, layerMask, out);
    b2AABB box{{point.x - radius, point.y - radius}, {point.x + radius, point.y + radius}};
    world->QueryAABB(&q, box);
    if (first) *first = q.first;
    return q.count;
}
}  // namespace

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    RaycastHit2D result;
    const Physics2D& physics = Current();
    b2World* world = B2WorldOf(physics.world());
    // An infinite distance passes, as it is clamped below, but NaN has no usable length.
    if (!world || std::isnan(distance) || !std::isfinite(origin.x) || !std::isfinite(origin.y)) return result;
    const Vector2 dir = direction.Normalized();
    // A negative distance becomes 0, which leaves only the test at the origin.
    const float length = std::min(std::max(distance, 0.0f), MAX_RAY_LENGTH);

    // Box2D's ray cast ignores the shape the ray starts in; the game expects a hit at 0.
    const b2Vec2 p1{origin.x, origin.y};
    PointQuery inside(physics, p1, layerMask);
    // The query needs a box, so a tiny one around the origin collects candidates; TestPoint then
    // checks the exact point.
    const float e = 0.0001f;
    world->QueryAABB(&inside, b2AABB{{p1.x - e, p1.y - e}, {p1.x + e, p1.y + e}});
    if (inside.found) {
        result.collider = inside.found;
        result.point = origin;
        // No surface was crossed, so the normal simply faces back along the ray.
        result.normal = -dir;
        return result;
    }
    // Box2D asserts on a ray of no length. This comes after the inside test so that such a ray
    // still reports a collider covering its origin.
    if (length <= 0.0f || dir.SqrMagnitude() == 0.0f) return result;

    NearestRay ray(physics, layerMask);
    world->RayCast(&ray, p1, {p1.x + dir.x * length, p1.y + dir.y * length});
    if (!ray.hit) return result;
    result.collider = ray.hit;
    result.point = {ray.point.x, ray.point.y};
    result.normal = {ray.normal.x, ray.normal.y};
    // The fraction is of the clamped length: 0.25 on a ray of length 8 is a distance of 2.
    result.distance = ray.fraction * length;
    result.fraction = ray.fraction;
    return result;
}

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, int layerMask) {
    Collider2D* first = nullptr;
    OverlapCircleInto(point, radius, layerMask, nullptr, &first);
    return first;
}

// Returns how many this call added, which differs from results.size() if the vector was not empty.
int Physics2D::OverlapCircleAll(Vector2 point, float radius, std::vector<Collider2D*>& results, int layerMask) {
    return OverlapCircleInto(point, radius, layerMask, &results, nullptr);
}

// --- settings --------------------------------------------------------------------------------

void Physics2D::ClearSettings() {
    // All bits set means every layer collides with every other. The world is not told here;
    // ResetSettings does that.
    for (uint32_t& m : _collisionMask) m = ~0u;
    _queriesHitTriggers = true;
    _gravity = {};
}

void Physics2D::ResetSettings() {
    Physics2D& p = Current();
    p.ClearSettings();
    if (PhysicsWorld* w = p._world) {
        w->ApplyGravity();
        w->RefilterAll();
    }
}

bool Physics2D::queriesHitTriggers() { return Current()._queriesHitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool on) { Current()._queriesHitTriggers = on; }

bool Physics2D::ValidLayer(int layer) { return layer >= 0 && layer < LayerCount; }

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        Log::Error("Physics2D.IgnoreLayerCollision: layers must be 0 to 31, got " + std::to_string(layerA) +
                   " and " + std::to_string(layerB));
        return;
    }
    Physics2D& p = Current();
    const auto a = static_cast<uint32_t>(layerA), b = static_cast<uint32_t>(layerB);
    // Both directions are changed so that the table stays symmetric: ignoring 3 and 5 clears bit 5
    // of entry 3 and bit 3 of entry 5. For a layer paired with itself, both lines touch the same
    // bit.
    if (ignore) {
        p._collisionMask[a] &= ~(1u << b);
        p._collisionMask[b] &= ~(1u << a);
    } else {
        p._collisionMask[a] |= 1u << b;
        p._collisionMask[b] |= 1u << a;
    }
    if (p._world) p._world->RefilterAll();
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    // An invalid layer reads as not ignored, without the error that the setter logs.
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
    return !LayersCollide(layerA, layerB);
}

// A layer out of range counts as layer 0, so the result can be used as a shift or an index without
// another check.
int Physics2D::LayerOf(const Collider2D& c) {
    const int layer = c.gameObject()->layer;
    return ValidLayer(layer) ? layer : 0;
}

Vector2 Physics2D::gravity() { return Current()._gravity; }

void Physics2D::SetGravity(Vector2 g) {
    Physics2D& p = Current();
    p._gravity = g;
    if (p._world) p._world->ApplyGravity();
}

}  // namespace Engine
