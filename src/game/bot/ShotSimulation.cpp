#include "game/bot/ShotSimulation.h"

#include <cmath>
#include <cstdint>
#include <memory>


namespace {

// Fixture user data in the private world: the collider's layer, and a flag for holes.
constexpr uintptr_t HOLE_FLAG = 1u << 8;
int LayerOf(b2Fixture& f) { return static_cast<int>(f.GetUserData().pointer & (HOLE_FLAG - 1)); }
bool IsHole(b2Fixture& f) { return (f.GetUserData().pointer & HOLE_FLAG) != 0; }

// Box2D's pair filter for the private world. Beyond the layers it drops the trigger pairs that
// cannot matter (a trigger never moves anything; only merges and holes read them), which spares
// the narrow phase most overlap tests of a crowded field. Dropping them leaves the order of the
// pairs that remain, and with it which merge is found first, as it was.
class ShotFilter : public b2ContactFilter {
public:
    explicit ShotFilter(const FieldSnapshot& field) : _field(field) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        if (!_field.LayersCollide(LayerOf(*a), LayerOf(*b))) return false;
        if (!a->IsSensor() && !b->IsSensor()) return true;
        const PuckState* pa = PuckOf(*a->GetBody());
        const PuckState* pb = PuckOf(*b->GetBody());
        if (IsHole(*a) || IsHole(*b)) return (IsHole(*a) ? pb : pa) != nullptr;
        return pa && pb && pa != pb && pa->canMerge && pb->canMerge;
    }

private:
    const PuckState* PuckOf(b2Body& body) const {
        const int index = static_cast<int>(body.GetUserData().pointer) - 1;
        const int puck = index >= 0 ? _field.bodies[static_cast<size_t>(index)].puck : -1;
        return puck >= 0 ? &_field.pucks[static_cast<size_t>(puck)] : nullptr;
    }
    const FieldSnapshot& _field;
};

// Walls (static bodies) never move, so a sensor's answer from them alone holds for the whole
// shot; `wallsOnly` asks for that answer.
bool Counts(const b2Fixture& f, bool hitTriggers, bool wallsOnly) {
    return (!f.IsSensor() || hitTriggers) && (!wallsOnly || f.GetBody()->GetType() == b2_staticBody);
}

class PointInside : public b2QueryCallback {
public:
    PointInside(b2Vec2 p, bool hitTriggers, bool wallsOnly) : _p(p), _hitTriggers(hitTriggers), _wallsOnly(wallsOnly) {}
    bool ReportFixture(b2Fixture* f) override {
        if (!Counts(*f, _hitTriggers, _wallsOnly) || !f->TestPoint(_p)) return true;
        found = true;
        return false;
    }
    bool found = false;

private:
    b2Vec2 _p;
    bool _hitTriggers, _wallsOnly;
};

class NearestHit : public b2RayCastCallback {
public:
    NearestHit(bool hitTriggers, bool wallsOnly) : _hitTriggers(hitTriggers), _wallsOnly(wallsOnly) {}
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2&, float fraction) override {
        if (!Counts(*f, _hitTriggers, _wallsOnly)) return -1.0f;
        hit = true;
        this->point = point;
        return fraction;
    }
    bool hit = false;
    b2Vec2 point{0, 0};

private:
    bool _hitTriggers, _wallsOnly;
};

// What a sensor's point query and ray report depends only on the shapes where their bodies are
// now, and each lies inside its fixture's box (refreshed by every step that moves the body;
// the margin covers rounding). Bit i: something that is not a wall may reach sensor i's ray;
// sensors past the 64th always count as reached.
uint64_t SensorsReached(const b2World& world, const std::vector<b2AABB>& rays, const b2AABB& reach, bool hitTriggers) {
    constexpr float ROUNDING_MARGIN = 1e-3f;
    uint64_t reached = rays.size() > 64 ? ~uint64_t{0} : 0;
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() == b2_staticBody) continue;
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            if (!Counts(*f, hitTriggers, false)) continue;
            b2AABB box = f->GetAABB(0);  // the engine's shapes have one child each
            box.lowerBound -= b2Vec2(ROUNDING_MARGIN, ROUNDING_MARGIN);
            box.upperBound += b2Vec2(ROUNDING_MARGIN, ROUNDING_MARGIN);
            if (!b2TestOverlap(box, reach)) continue;
            for (size_t i = 0; i < rays.size() && i < 64; ++i)
                if (b2TestOverlap(box, rays[i])) reached |= uint64_t{1} << i;
        }
    }
    return reached;
}

b2Vec2 RayEnd(const SensorState& s) { return s.origin + s.length * s.direction; }

b2AABB RayBox(const SensorState& s) {
    const b2Vec2 end = RayEnd(s);
    b2AABB box;
    box.lowerBound = b2Min(s.origin, end);
    box.upperBound = b2Max(s.origin, end);
    return box;
}

// The game's check of one fail sensor: something at its origin, or the nearest hit along its
// ray closer than its check distance (any hit for a horizontal one).
bool SensorHit(const b2World& world, const SensorState& s, bool hitTriggers, bool wallsOnly) {
    PointInside inside(s.origin, hitTriggers, wallsOnly);
    b2AABB box;
    box.lowerBound = s.origin;
    box.upperBound = s.origin;
    world.QueryAABB(&inside, box);
    if (inside.found) return true;
    NearestHit ray(hitTriggers, wallsOnly);
    world.RayCast(&ray, s.origin, RayEnd(s));
    if (!ray.hit) return false;
    const float d = s.horizontal ? 0.0f : std::fabs(ray.point.y - s.origin.y);
    return d < s.checkDistance;
}

struct LiveWorld {
    explicit LiveWorld(const FieldSnapshot& field) : filter(field) {}
    std::unique_ptr<b2World> world;
    ShotFilter filter;
    std::vector<b2Body*> bodies;  // by snapshot index; nullptr once absorbed
};

void Build(const FieldSnapshot& field, LiveWorld& live) {
    live.world = std::make_unique<b2World>(b2Vec2{0, 0});
    live.world->SetContactFilter(&live.filter);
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

bool AllAsleep(const LiveWorld& live) {
    for (const b2Body* b : live.bodies)
        if (b && b->GetType() != b2_staticBody && b->IsAwake()) return false;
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
    for (const BodyState& b : field.bodies)
        for (const FixtureState& f : b.fixtures) _hasHoles |= f.destroysPucks;
    if (field.sensors.empty()) return;
    // Every shot's world has the same walls: their answers are taken once, from one built here.
    LiveWorld walls(field);
    Build(field, walls);
    for (const SensorState& s : field.sensors) {
        _wallsHit.push_back(SensorHit(*walls.world, s, field.queriesHitTriggers, true));
        _wallsHits += _wallsHit.back();
    }
}

int ShotSimulation::CountSensorsHit(const b2World& world) const {
    if (_field.sensors.empty()) return 0;
    // Most checks find only walls near most sensors: their answers stand without a query.
    const uint64_t reached = SensorsReached(world, _rays, _sensorReach, _field.queriesHitTriggers);
    if (reached == 0) return _wallsHits;
    int hits = 0;
    for (size_t i = 0; i < _field.sensors.size(); ++i)
        hits += i < 64 && !((reached >> i) & 1) ? _wallsHit[i] : SensorHit(world, _field.sensors[i], _field.queriesHitTriggers, false);
    return hits;
}

ShotOutcome ShotSimulation::Run(b2Vec2 impulse, float seconds, int waitSteps) const {
    LiveWorld live(_field);
    Build(_field, live);
    std::vector<int> values;
    for (const PuckState& p : _field.pucks) values.push_back(p.value);
    int launched = _field.controlPuck;
    b2Body* controlBody = live.bodies[_field.pucks[launched].body];
    controlBody->SetType(b2_kinematicBody);

    ShotOutcome out;
    const int steps = waitSteps + static_cast<int>(std::lround(seconds / STEP));
    const int lockSteps = static_cast<int>(std::lround(MERGE_LOCK_SECONDS / STEP));
    const int checkEvery = std::max(1, static_cast<int>(std::lround(SENSOR_CHECK_SECONDS / STEP)));
    int lockedUntil = -1;
    for (int step = 0; step < steps; ++step) {
        if (step == waitSteps) {
            controlBody->SetType(b2_dynamicBody);
            controlBody->SetMassData(&_field.bodies[_field.pucks[launched].body].mass);
            controlBody->ApplyLinearImpulseToCenter(impulse, true);
        }
        for (size_t i = 0; i < _field.pucks.size(); ++i) {
            const PuckState& p = _field.pucks[i];
            b2Body* b = live.bodies[p.body];
            if (!b || b->GetType() != b2_dynamicBody || !b->IsAwake() || p.pullForce == 0) continue;
            const b2Vec2 at = b->GetPosition();
            if (p.pullToPoint) {
                if ((p.pullPoint - at).Length() < p.pointPullRange) b->ApplyForceToCenter(p.pullForce * (p.pullPoint - at), true);
            } else if (at.y > p.pullAboveY) {
                b->ApplyForceToCenter({0, p.pullForce}, true);
            }
        }
        live.world->Step(STEP, VELOCITY_ITERATIONS, POSITION_ITERATIONS);

        // Holes first: a puck that touches one is gone before it can merge.
        for (b2Contact* c = _hasHoles ? live.world->GetContactList() : nullptr; c; c = c->GetNext()) {
            if (!c->IsTouching() || IsHole(*c->GetFixtureA()) == IsHole(*c->GetFixtureB())) continue;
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
        if (step >= waitSteps && step >= lockedUntil) {
            for (b2Contact* c = live.world->GetContactList(); c; c = c->GetNext()) {
                if (!c->IsTouching() || !(c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor())) continue;
                const int a = static_cast<int>(c->GetFixtureA()->GetBody()->GetUserData().pointer) - 1;
                const int b = static_cast<int>(c->GetFixtureB()->GetBody()->GetUserData().pointer) - 1;
                if (a < 0 || b < 0 || a == b) continue;
                const int pa = _field.bodies[a].puck, pb = _field.bodies[b].puck;
                if (pa < 0 || pb < 0 || !_field.pucks[pa].canMerge || !_field.pucks[pb].canMerge ||
                    values[pa] != values[pb])
                    continue;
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
                break;  // the contact list changed; the lock holds further merges anyway
            }
        }
        if ((step - waitSteps) % checkEvery == 0 && step >= waitSteps)
            out.peakSensorsHit = std::max(out.peakSensorsHit, CountSensorsHit(*live.world));
        if (step >= waitSteps && AllAsleep(live)) break;  // nothing moves any more: the outcome stands
    }
    out.finalSensorsHit = CountSensorsHit(*live.world);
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
