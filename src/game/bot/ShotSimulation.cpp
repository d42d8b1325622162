#include "game/bot/ShotSimulation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>


namespace {

// Fixture user data in the private world: the collider's layer, and a flag for holes.
constexpr uintptr_t HOLE_FLAG = 1u << 8;
// The layer sits in the low 8 bits, below the flag, so it must be within 0..255. A hole on layer 5
// is stored as 5 | 256 = 261; 261 & 255 gives back 5.
int LayerOf(b2Fixture& f) { return static_cast<int>(f.GetUserData().pointer & (HOLE_FLAG - 1)); }
bool IsHole(b2Fixture& f) { return (f.GetUserData().pointer & HOLE_FLAG) != 0; }

// Where a shot stands for merging: the pucks' values now and the merges it may still make.
// Each merge doubles one value and costs a lock period, so two values can still meet only if
// one is the other doubled at most as often as merges remain; that bound only tightens.
struct MergeProspect {
    const std::vector<int>* values = nullptr;
    int step = 0, lockedUntil = -1;  // the step being played, and the merge lock
    int steps = 0, waitSteps = 0, lockSteps = 1;

    int MergesLeft() const {
        const int first = std::max({step, waitSteps, lockedUntil});
        return first < steps ? 1 + (steps - 1 - first) / lockSteps : 0;
    }
    bool MayMeet(int a, int b) const {
        const int64_t va = (*values)[static_cast<size_t>(a)], vb = (*values)[static_cast<size_t>(b)];
        // An int doubled 32 times or more passes every int but 0, which meets only 0.
        const int left = std::min(MergesLeft(), 31);
        for (int k = 0; k <= left; ++k)
            if (va * (int64_t{1} << k) == vb || vb * (int64_t{1} << k) == va) return true;
        return false;
    }
};

// Box2D's pair filter for the private world. Beyond the layers it drops the trigger pairs that
// cannot matter: a trigger never moves anything, and only merges and holes read them. A pair
// refused here is refused for as long as its boxes overlap (Box2D asks again when one moves),
// so the pairs kept are made when they would have been and stay in the same order: which
// merge is found first does not change.
class ShotFilter : public b2ContactFilter {
public:
    explicit ShotFilter(const FieldSnapshot& field) : _field(field) {}
    void Follow(const MergeProspect* prospect) { _prospect = prospect; }
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        if (!_field.LayersCollide(LayerOf(*a), LayerOf(*b))) return false;
        if (!a->IsSensor() && !b->IsSensor()) return true;
        const PuckState* pa = PuckOf(*a->GetBody());
        const PuckState* pb = PuckOf(*b->GetBody());
        if (IsHole(*a) || IsHole(*b)) return (IsHole(*a) ? pb : pa) != nullptr;
        if (!pa || !pb || pa == pb || !pa->canMerge || !pb->canMerge) return false;
        return !_prospect || _prospect->MayMeet(static_cast<int>(pa - _field.pucks.data()), static_cast<int>(pb - _field.pucks.data()));
    }

private:
    const PuckState* PuckOf(b2Body& body) const {
        const int index = static_cast<int>(body.GetUserData().pointer) - 1;
        const int puck = index >= 0 ? _field.bodies[static_cast<size_t>(index)].puck : -1;
        return puck >= 0 ? &_field.pucks[static_cast<size_t>(puck)] : nullptr;
    }
    const FieldSnapshot& _field;
    const MergeProspect* _prospect = nullptr;
};

bool Seen(const b2Fixture& f, bool hitTriggers) { return !f.IsSensor() || hitTriggers; }
bool IsWall(const b2Fixture& f) { return f.GetBody()->GetType() == b2_staticBody; }

b2Vec2 RayEnd(const SensorState& s) { return s.origin + s.length * s.direction; }

b2AABB RayBox(const SensorState& s) {
    const b2Vec2 end = RayEnd(s);
    b2AABB box;
    box.lowerBound = b2Min(s.origin, end);
    box.upperBound = b2Max(s.origin, end);
    return box;
}

// What one fail sensor sees: something at its origin, and the nearest hit along its ray as a
// share of the ray's length (above 1: nothing).
struct SensorView {
    bool inside = false;
    float fraction = 2.0f;
};

// The game's check: something at the origin, or the nearest hit closer than the check distance
// (any hit for a horizontal sensor), the point taken as Box2D's ray cast reports it.
bool Reports(const SensorState& s, const SensorView& view) {
    if (view.inside) return true;
    if (view.fraction > 1.0f) return false;
    const b2Vec2 point = (1.0f - view.fraction) * s.origin + view.fraction * RayEnd(s);
    const float d = s.horizontal ? 0.0f : std::fabs(point.y - s.origin.y);
    return d < s.checkDistance;
}

class WallInside : public b2QueryCallback {
public:
    WallInside(b2Vec2 p, bool hitTriggers) : _p(p), _hitTriggers(hitTriggers) {}
    bool ReportFixture(b2Fixture* f) override {
        if (!IsWall(*f) || !Seen(*f, _hitTriggers) || !f->TestPoint(_p)) return true;
        found = true;
        return false;
    }
    bool found = false;

private:
    b2Vec2 _p;
    bool _hitTriggers;
};

class NearestWall : public b2RayCastCallback {
public:
    explicit NearestWall(bool hitTriggers) : _hitTriggers(hitTriggers) {}
    float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float fraction) override {
        if (!IsWall(*f) || !Seen(*f, _hitTriggers)) return -1.0f;
        this->fraction = std::min(this->fraction, fraction);
        return fraction;
    }
    float fraction = 2.0f;

private:
    bool _hitTriggers;
};

// Walls never move: what they alone show a sensor holds for the whole shot.
SensorView WallsView(const b2World& world, const SensorState& s, bool hitTriggers) {
    SensorView view;
    WallInside inside(s.origin, hitTriggers);
    b2AABB box;
    box.lowerBound = s.origin;
    box.upperBound = s.origin;
    world.QueryAABB(&inside, box);
    view.inside = inside.found;
    NearestWall ray(hitTriggers);
    world.RayCast(&ray, s.origin, RayEnd(s));
    view.fraction = ray.fraction;
    return view;
}

// A fixture's box with a margin for rounding. It holds the shape where its body is now
// (every step that moves the body refreshes it), and that shape is all a point test or a ray
// cast looks at.
b2AABB PaddedBox(const b2Fixture& f) {
    constexpr float ROUNDING_MARGIN = 1e-3f;
    b2AABB box = f.GetAABB(0);  // the engine's shapes have one child each
    box.lowerBound -= b2Vec2(ROUNDING_MARGIN, ROUNDING_MARGIN);
    box.upperBound += b2Vec2(ROUNDING_MARGIN, ROUNDING_MARGIN);
    return box;
}

// A moving shape whose box meets the box around all sensors' rays: no other can reach a ray.
}  // namespace

struct ShotSimulation::NearShape {
    const b2Fixture* fixture;
    b2AABB box;
};

namespace {

using NearShape = ShotSimulation::NearShape;


void GatherNear(const b2World& world, const b2AABB& reach, bool hitTriggers, std::vector<NearShape>& near) {
    near.clear();
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() == b2_staticBody) continue;
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            if (!Seen(*f, hitTriggers)) continue;
            const b2AABB box = PaddedBox(*f);
            if (b2TestOverlap(box, reach)) near.push_back({f, box});
        }
    }
}

// Bit i: something that is not a wall may reach sensor i's ray; sensors past the 64th always
// count as reached.
uint64_t SensorsReached(const std::vector<NearShape>& near, const std::vector<b2AABB>& rays) {
    uint64_t reached = rays.size() > 64 ? ~uint64_t{0} : 0;
    for (const NearShape& n : near)
        for (size_t i = 0; i < rays.size() && i < 64; ++i)
            if (b2TestOverlap(n.box, rays[i])) reached |= uint64_t{1} << i;
    return reached;
}

// Adds what moves to the walls' view of a sensor, asking each shape near the ray as the world's
// query and ray cast would: the ray cast keeps the nearest hit, whatever order it meets them in.
void AddMoving(const std::vector<NearShape>& near, const SensorState& s, const b2AABB& ray, SensorView& view) {
    b2RayCastInput input;
    input.p1 = s.origin;
    input.p2 = RayEnd(s);
    input.maxFraction = 1.0f;
    for (const NearShape& n : near) {
        if (!b2TestOverlap(n.box, ray)) continue;
        view.inside = view.inside || n.fixture->TestPoint(s.origin);
        b2RayCastOutput output;
        if (n.fixture->RayCast(&output, input, 0)) view.fraction = std::min(view.fraction, output.fraction);
    }
}

// A trigger contact of two pucks that may merge with the values they have now: their indices.
bool MergingPair(b2Contact& c, const FieldSnapshot& field, const std::vector<int>& values, int& pa, int& pb) {
    if (!(c.GetFixtureA()->IsSensor() || c.GetFixtureB()->IsSensor())) return false;
    const int a = static_cast<int>(c.GetFixtureA()->GetBody()->GetUserData().pointer) - 1;
    const int b = static_cast<int>(c.GetFixtureB()->GetBody()->GetUserData().pointer) - 1;
    if (a < 0 || b < 0 || a == b) return false;
    pa = field.bodies[static_cast<size_t>(a)].puck, pb = field.bodies[static_cast<size_t>(b)].puck;
    return pa >= 0 && pb >= 0 && field.pucks[static_cast<size_t>(pa)].canMerge && field.pucks[static_cast<size_t>(pb)].canMerge &&
           values[static_cast<size_t>(pa)] == values[static_cast<size_t>(pb)];
}

bool HoleContact(b2Contact& c) { return IsHole(*c.GetFixtureA()) != IsHole(*c.GetFixtureB()); }

// Counts the touching contacts that the hole and merge checks look for, so that a step without
// any skips walking the contact list. Box2D reports a contact as it starts and stops touching
// and as it is destroyed touching; reports change nothing in the world.
class TouchCounter : public b2ContactListener {
public:
    explicit TouchCounter(const FieldSnapshot& field) : _field(field) {}
    void Follow(const std::vector<int>* values) { _values = values; }
    void BeginContact(b2Contact* c) override { Count(*c, 1); }
    void EndContact(b2Contact* c) override { Count(*c, -1); }
    // After values change: the merging pairs among the contacts touching now.
    void Recount(b2World& world) {
        merging = 0;
        int pa, pb;
        for (b2Contact* c = world.GetContactList(); c; c = c->GetNext())
            merging += c->IsTouching() && MergingPair(*c, _field, *_values, pa, pb);
    }
    int holes = 0, merging = 0;

private:
    void Count(b2Contact& c, int change) {
        if (!_values) return;
        int pa, pb;
        if (HoleContact(c)) holes += change;
        if (MergingPair(c, _field, *_values, pa, pb)) merging += change;
    }
    const FieldSnapshot& _field;
    const std::vector<int>* _values = nullptr;
};

struct LiveWorld {
    explicit LiveWorld(const FieldSnapshot& field) : filter(field), touches(field) {}
    // Declared before the world, which holds them to the end.
    ShotFilter filter;
    TouchCounter touches;
    std::unique_ptr<b2World> world;
    std::vector<b2Body*> bodies;  // by snapshot index; nullptr once absorbed
};

void Build(const FieldSnapshot& field, LiveWorld& live) {
    live.world = std::make_unique<b2World>(b2Vec2{0, 0});
    live.world->SetContactFilter(&live.filter);
    live.world->SetContactListener(&live.touches);
    live.bodies.reserve(field.bodies.size());
    for (const BodyState& s : field.bodies) {
        b2BodyDef def;
        def.type = s.type;
        def.position = s.position;
        def.angle = s.angle;
        def.linearVelocity = s.velocity;
        def.angularVelocity = s.angularVelocity;
        def.linearDamping = s.linearDamping;
        def.angularDamping = s.angularDamping;
        def.fixedRotation = s.fixedRotation;
        // A puck at rest sleeps until something touches it, and the shot ends once everything
        // sleeps: a crowded field costs what its moving part costs. Kinematic parts move on
        // their own and never sleep.
        def.allowSleep = s.type == b2_dynamicBody;
        def.awake = s.type != b2_dynamicBody || s.velocity.LengthSquared() > b2_linearSleepTolerance * b2_linearSleepTolerance ||
                    std::fabs(s.angularVelocity) > b2_angularSleepTolerance;
        def.userData.pointer = live.bodies.size() + 1;  // snapshot index + 1
        b2Body* body = live.world->CreateBody(&def);
        for (const FixtureState& f : s.fixtures) {
            b2FixtureDef fd;
            std::visit([&fd](const auto& shape) { fd.shape = &shape; }, f.shape);
            fd.density = f.sensor ? 0.0f : 1.0f;
            fd.friction = f.friction;
            fd.restitution = f.restitution;
            fd.isSensor = f.sensor;
            fd.userData.pointer = static_cast<uintptr_t>(f.layer) | (f.destroysPucks ? HOLE_FLAG : 0);
            body->CreateFixture(&fd);
        }
        if (s.type == b2_dynamicBody) body->SetMassData(&s.mass);
        live.bodies.push_back(body);
    }
}

bool AllAsleep(const LiveWorld& live, const std::vector<int>& moving) {
    for (int i : moving)
        if (const b2Body* b = live.bodies[static_cast<size_t>(i)]; b && b->IsAwake()) return false;
    return true;
}

}  // namespace

ShotSimulation::ShotSimulation(const FieldSnapshot& field) : _field(field) {
    _sensorReach.lowerBound = {1e30f, 1e30f};
    _sensorReach.upperBound = {-1e30f, -1e30f};
    for (const SensorState& s : field.sensors) {
        _rays.push_back(RayBox(s));
        _sensorReach.lowerBound = b2Min(_sensorReach.lowerBound, _rays.back().lowerBound);
        _sensorReach.upperBound = b2Max(_sensorReach.upperBound, _rays.back().upperBound);
    }
    for (size_t i = 0; i < field.bodies.size(); ++i) {
        if (field.bodies[i].type != b2_staticBody) _moving.push_back(static_cast<int>(i));
    }
    for (size_t i = 0; i < field.pucks.size(); ++i)
        if (field.pucks[i].pullForce != 0) _pulled.push_back(static_cast<int>(i));
    if (field.sensors.empty()) return;
    // Every shot's world has the same walls: what they show is taken once, from one built here.
    LiveWorld walls(field);
    Build(field, walls);
    for (const SensorState& s : field.sensors) {
        const SensorView view = WallsView(*walls.world, s, field.queriesHitTriggers);
        _wallsInside.push_back(view.inside);
        _wallsFraction.push_back(view.fraction);
        _wallsHits += Reports(s, view);
    }
}

int ShotSimulation::CountSensorsHit(const b2World& world, std::vector<NearShape>& near) const {
    if (_field.sensors.empty()) return 0;
    // Most checks find nothing but walls near most sensors: their answers stand as they were.
    GatherNear(world, _sensorReach, _field.queriesHitTriggers, near);
    const uint64_t reached = SensorsReached(near, _rays);
    if (reached == 0) return _wallsHits;
    int hits = 0;
    for (size_t i = 0; i < _field.sensors.size(); ++i) {
        const SensorState& s = _field.sensors[i];
        SensorView view{_wallsInside[i], _wallsFraction[i]};
        if ((i >= 64 || ((reached >> i) & 1)) && !view.inside) AddMoving(near, s, _rays[i], view);
        hits += Reports(s, view);
    }
    return hits;
}

ShotOutcome ShotSimulation::Run(b2Vec2 impulse, float seconds, int waitSteps) const {
    std::vector<int> values;  // before the world, whose reports read it
    std::vector<NearShape> near;  // the sensor checks' gathering, kept between them
    for (const PuckState& p : _field.pucks) values.push_back(p.value);
    LiveWorld live(_field);
    Build(_field, live);
    int launched = _field.controlPuck;
    b2Body* controlBody = live.bodies[_field.pucks[launched].body];
    controlBody->SetType(b2_kinematicBody);

    ShotOutcome out;
    const int steps = waitSteps + static_cast<int>(std::lround(seconds / STEP));
    const int lockSteps = static_cast<int>(std::lround(MERGE_LOCK_SECONDS / STEP));
    const int checkEvery = std::max(1, static_cast<int>(std::lround(SENSOR_CHECK_SECONDS / STEP)));
    MergeProspect prospect{&values, 0, -1, steps, waitSteps, std::max(1, lockSteps)};
    int& lockedUntil = prospect.lockedUntil;
    live.filter.Follow(&prospect);
    live.touches.Follow(&values);
    for (int step = 0; step < steps; ++step) {
        prospect.step = step;
        if (step == waitSteps) {
            controlBody->SetType(b2_dynamicBody);
            controlBody->SetMassData(&_field.bodies[_field.pucks[launched].body].mass);
            controlBody->ApplyLinearImpulseToCenter(impulse, true);
        }
        for (int i : _pulled) {
            const PuckState& p = _field.pucks[static_cast<size_t>(i)];
            b2Body* b = live.bodies[p.body];
            if (!b || b->GetType() != b2_dynamicBody || !b->IsAwake()) continue;
            const b2Vec2 at = b->GetPosition();
            if (p.pullToPoint) {
                if ((p.pullPoint - at).Length() < p.pointPullRange) b->ApplyForceToCenter(p.pullForce * (p.pullPoint - at), true);
            } else if (at.y > p.pullAboveY) {
                b->ApplyForceToCenter({0, p.pullForce}, true);
            }
        }
        live.world->Step(STEP, VELOCITY_ITERATIONS, POSITION_ITERATIONS);

        // Holes first: a puck that touches one is gone before it can merge.
        for (b2Contact* c = live.touches.holes > 0 ? live.world->GetContactList() : nullptr; c; c = c->GetNext()) {
            if (!c->IsTouching() || !HoleContact(*c)) continue;
            b2Body* other = IsHole(*c->GetFixtureA()) ? c->GetFixtureB()->GetBody() : c->GetFixtureA()->GetBody();
            const int index = static_cast<int>(other->GetUserData().pointer) - 1;
            const int puck = index >= 0 ? _field.bodies[index].puck : -1;
            if (puck < 0 || other->GetType() != b2_dynamicBody) continue;
            if (puck == launched) out.launchedLost = true;
            live.world->DestroyBody(other);
            live.bodies[_field.pucks[puck].body] = nullptr;
            break;  // the contact list changed; the next hole waits a step
        }
        if (out.launchedLost) break;
        if (step >= waitSteps && step >= lockedUntil && live.touches.merging > 0) {
            for (b2Contact* c = live.world->GetContactList(); c; c = c->GetNext()) {
                int pa, pb;
                if (!c->IsTouching() || !MergingPair(*c, _field, values, pa, pb)) continue;
                // The launched puck survives its own merges, so the chain it starts is followed.
                const int survivor = pb == launched ? pb : pa, absorbed = survivor == pa ? pb : pa;
                values[survivor] *= 2;
                out.merges.push_back(values[survivor]);
                out.reachedTarget |= values[survivor] == _field.targetValue;
                if (absorbed == launched) launched = survivor;
                b2Body*& gone = live.bodies[_field.pucks[absorbed].body];
                live.world->DestroyBody(gone);
                gone = nullptr;
                lockedUntil = step + lockSteps;
                live.touches.Recount(*live.world);
                break;  // the contact list changed; the lock holds further merges anyway
            }
        }
        if ((step - waitSteps) % checkEvery == 0 && step >= waitSteps)
            out.peakSensorsHit = std::max(out.peakSensorsHit, CountSensorsHit(*live.world, near));
        if (step >= waitSteps && AllAsleep(live, _moving)) break;  // nothing moves any more: the outcome stands
    }
    out.finalSensorsHit = CountSensorsHit(*live.world, near);
    out.peakSensorsHit = std::max(out.peakSensorsHit, out.finalSensorsHit);

    const b2Body* rest = live.bodies[_field.pucks[launched].body];
    if (!rest) return out;
    out.restPosition = rest->GetPosition();
    out.restValue = values[launched];
    for (size_t i = 0; i < _field.pucks.size(); ++i) {
        const b2Body* b = live.bodies[_field.pucks[i].body];
        if (static_cast<int>(i) == launched || !b || !_field.pucks[i].canMerge || values[i] != out.restValue) continue;
        const float d = (b->GetPosition() - out.restPosition).Length();
        if (out.nearestEqualDistance < 0 || d < out.nearestEqualDistance) out.nearestEqualDistance = d;
    }
    return out;
}
