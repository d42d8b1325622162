/*
 * Checks a built layout by geometry alone, without running the game. Check walks the object trees
 * once, turning colliders into simple outlines and gathering sensors and breakable objects. It
 * then tests the sensor rays, the fail thresholds, the parts against the walls, and finally
 * whether a puck resting on a grid of sample points could break each obstacle. The sensor pass
 * must come before the last one, because it finds the height above which pucks may rest. Problems
 * are collected as findings, so one run reports them all.
 */
#include "game/level/LayoutRules.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/field/HolderObstacle.h"
#include "game/field/IceObstacle.h"
#include "game/field/Movable.h"
#include "game/field/Pyramid.h"
#include "game/field/Rotatable.h"
#include "game/field/RotatableNoPhysics.h"
#include "game/field/SphereObstacle.h"
#include "game/field/Wall.h"
#include "game/level/FailChecker.h"
#include "game/level/FailController.h"
#include "game/pucks/Puck.h"

namespace LayoutRules {
namespace {

using Engine::GameObject;
using Engine::Vector2;

// Spacing of the resting points tried for a puck; sensor rays are sampled four times finer, every
// 0.025.
constexpr float GRID_STEP = 0.1f;
constexpr float TOUCH_SLACK = 0.05f;  // a puck this close to a hard obstacle can hit it

template <class T>
const GameObject* CarrierUp(const GameObject* o) {
    // The search starts at the object itself and climbs to the root, so the nearest carrier wins.
    // Null means neither the object nor an ancestor has the component.
    for (const Engine::Transform* t = o->transform(); t; t = t->parent())
        if (t->gameObject()->GetComponent<T>()) return t->gameObject();
    return nullptr;
}

// One collider's outline in the field plane; where a part turns, the circle it sweeps.
struct Shape {
    const GameObject* owner = nullptr;
    Vector2 center;
    bool circle = true;
    float radius = 0;
    Vector2 half;  // box half extents
    float angle = 0;
    bool trigger = false;

    // Signed distance to the outline: negative inside, 0 on the edge, positive outside. Callers
    // compare it with 0 for a hit and with the puck radius for clearance.
    float DistanceTo(Vector2 p) const {
        const float dx = p.x - center.x, dy = p.y - center.y;
        if (circle) return std::sqrt(dx * dx + dy * dy) - radius;
        // Turns the point back by the box's angle, so the box can be treated as axis-aligned; fabs
        // then folds the four quadrants into one.
        const float c = std::cos(-angle), s = std::sin(-angle);
        const float lx = std::fabs(dx * c - dy * s) - half.x, ly = std::fabs(dx * s + dy * c) - half.y;
        const float ox = std::max(lx, 0.0f), oy = std::max(ly, 0.0f);
        // The first term is the distance outside, the second the depth inside, and one of them is
        // always 0. For half extents 2 and 1, a point at local (5, 5) gives 3 and 4, so 5; the
        // centre gives -1.
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(lx, ly), 0.0f);
    }
};

// A collider that is neither circle nor box keeps radius 0 and counts as a point at its centre.
Shape ShapeOf(const Engine::Collider2D& collider) {
    Shape s;
    const GameObject* o = collider.gameObject();
    s.owner = o;
    s.center = collider.worldCenter();
    s.trigger = collider.isTrigger;
    if (auto* c = dynamic_cast<const Engine::CircleCollider2D*>(&collider)) {
        s.radius = c->worldRadius();
    } else if (auto* b = dynamic_cast<const Engine::BoxCollider2D*>(&collider)) {
        const Engine::Vector3 scale = o->transform()->lossyScale();
        // A mirrored object has a negative scale, and the extents must stay positive for
        // DistanceTo.
        s.half = {std::fabs(b->size.x * scale.x) / 2, std::fabs(b->size.y * scale.y) / 2};
        s.angle = o->transform()->eulerAngles().z * 3.14159265f / 180.0f;
        // A box on a turning part can point any way, so it becomes the circle through its corners:
        // half extents 3 and 4 give radius 5.
        s.circle = CarrierUp<Rotatable>(o) || CarrierUp<RotatableNoPhysics>(o);
        if (s.circle) s.radius = std::sqrt(s.half.x * s.half.x + s.half.y * s.half.y);
    }
    return s;
}

// Where a shape can be over the level: a part that travels sweeps its path.
std::vector<Shape> PlacesOf(const Shape& shape) {
    const GameObject* mover = CarrierUp<Movable>(shape.owner);
    const Movable* movable = mover ? mover->GetComponent<Movable>() : nullptr;
    // Without a mover above it, or a target to travel to, the shape has just its present place.
    if (!movable || !movable->target) return {shape};
    const Engine::Vector3 from = mover->transform()->position(), to = movable->target->transform()->position();
    std::vector<Shape> out;
    constexpr int SAMPLES = 16;
    // Both ends are included, which makes 17 places. Each is the shape's own centre shifted by the
    // mover's displacement, since the shape may sit at an offset below the mover.
    for (int i = 0; i <= SAMPLES; ++i) {
        Shape s = shape;
        const float t = static_cast<float>(i) / SAMPLES;
        s.center = {shape.center.x + (to.x - from.x) * t, shape.center.y + (to.y - from.y) * t};
        out.push_back(s);
    }
    return out;
}

// Visits the object itself first, then its descendants depth first.
void Visit(const GameObject* o, const std::function<void(const GameObject*)>& fn) {
    fn(o);
    for (const Engine::Transform* child : o->transform()->children()) Visit(child->gameObject(), fn);
}

// How near a merge must be to break the object. 0 means that a merge does not break it, and Check
// then tests for a touch instead.
float ReachOf(const GameObject* o, const Field& field) {
    if (o->GetComponent<IceObstacle>()) return field.mergeRange;
    if (o->GetComponent<HolderObstacle>()) return HolderObstacle::BREAK_RANGE;
    // With three layers two steps are taken off destroyRange. The lower limit of 1 keeps an empty
    // pyramid from wrapping the unsigned subtraction.
    if (auto* p = o->GetComponent<Pyramid>())  // the last layer needs the closest merge
        return p->destroyRange - Pyramid::RANGE_STEP * static_cast<float>(std::max<size_t>(p->layers.size(), 1) - 1);
    return 0;
}

}  // namespace

FailSteps StepsOf(float warningValue, float criticalValue, int sensors) {
    // The smallest whole count strictly above the threshold: both 2 and 2.5 give 3, and a negative
    // threshold gives no less than 0.
    auto firstAbove = [](float v) { return std::max(0, static_cast<int>(std::floor(v)) + 1); };
    // Game over takes all sensors. Thresholds 2 and 5 with 8 sensors give 3, 6 and 8, which is in
    // order; with 6 sensors the modal screen and game over would coincide.
    return {firstAbove(warningValue), firstAbove(criticalValue), sensors};
}

std::vector<Finding> Check(const std::vector<GameObject*>& roots, const std::vector<GameObject*>& boundaries,
                           const Field& field) {
    std::vector<Finding> findings;
    std::set<const GameObject*> boundary;
    // Whole subtrees are entered, so a collider deep below a wall root is recognised as boundary
    // by a plain lookup.
    for (auto* b : boundaries) Visit(b, [&](const GameObject* o) { boundary.insert(o); });

    // elements holds the swept places, triggers included, for the sensor rays. solids also takes
    // in boundary colliders found below the roots, because pucks cannot rest in those either.
    std::vector<Shape> elements, solids, parts;  // parts: solid shapes of the layout's own elements
    std::vector<const FailChecker*> sensors;
    std::vector<const GameObject*> breakables;
    for (auto* root : roots)
        Visit(root, [&](const GameObject* o) {
            if (auto* s = o->GetComponent<FailChecker>()) sensors.push_back(s);
            if (o->GetComponent<IceObstacle>() || o->GetComponent<HolderObstacle>() || o->GetComponent<Pyramid>() ||
                o->GetComponent<SphereObstacle>() || o->GetComponent<Wall>())
                breakables.push_back(o);
            // Pucks are what the sensors should see, and a sensor must not report itself, so the
            // colliders of both stay out of the lists.
            if (CarrierUp<Puck>(o) || o->GetComponent<FailChecker>()) return;
            std::vector<Engine::Collider2D*> colliders;
            o->GetComponents(colliders);
            for (auto* c : colliders) {
                if (!c->enabled()) continue;
                const Shape shape = ShapeOf(*c);
                if (!shape.trigger) solids.push_back(shape);
                if (!boundary.count(o)) {
                    for (const Shape& s : PlacesOf(shape)) elements.push_back(s);
                    if (!shape.trigger) parts.push_back(shape);
                }
            }
        });

    // Sensors see pucks only: a field element in reach reports for the whole level.
    float restBottom = 0;
    for (const FailChecker* sensor : sensors) {
        // A sensor with no reach never reports: the level could not be lost.
        if (!(sensor->hitLength > 0) || !(sensor->checkDistance > 0))
            findings.push_back({"object '" + sensor->gameObject()->Path() + "', component 'FailChecker'",
                                "hitLength " + Engine::Trace::Number(sensor->hitLength) + " and checkDistance " +
                                    Engine::Trace::Number(sensor->checkDistance) + " must both be above 0"});
        const Vector2 from = sensor->transform()->position().XY();
        const Vector2 dir = sensor->isHorizontalHit ? Vector2{1, 0} : Vector2{0, 1};
        // Ends at the highest point reached by a ray: a vertical sensor at y 1 with hitLength 3
        // gives 4, a horizontal one counts only its own height.
        restBottom = std::max(restBottom, from.y + (sensor->isHorizontalHit ? 0.0f : sensor->hitLength));
        // Many samples and swept places can hit the same object; this keeps it to one finding per
        // sensor.
        std::set<const GameObject*> seen;
        // The small margin keeps rounding in the summed steps from dropping the sample at the
        // ray's end.
        for (float d = 0; d <= sensor->hitLength + 1e-4f; d += GRID_STEP / 4) {
            const Vector2 p{from.x + dir.x * d, from.y + dir.y * d};
            for (const Shape& e : elements)
                if (!seen.count(e.owner) && e.DistanceTo(p) <= 0) {
                    seen.insert(e.owner);
                    findings.push_back({"object '" + sensor->gameObject()->Path() + "', component 'FailChecker'",
                                        "its ray of " + Engine::Trace::Number(sensor->hitLength) +
                                            " reaches the field element '" + e.owner->Path() + "'"});
                }
        }
    }

    for (auto* root : roots)
        Visit(root, [&](const GameObject* o) {
            auto* fc = o->GetComponent<FailController>();
            if (!fc) return;
            // isClose has one entry per sensor, so its size is the count that means game over.
            const FailSteps steps = StepsOf(fc->warningValue, fc->criticalValue, static_cast<int>(fc->isClose.size()));
            if (!steps.InOrder())
                findings.push_back({"object '" + o->Path() + "', component 'FailController'",
                                    "warningValue " + Engine::Trace::Number(fc->warningValue) + " and criticalValue " +
                                        Engine::Trace::Number(fc->criticalValue) + " with " +
                                        std::to_string(steps.gameOver) + " sensors: the warning (from " +
                                        std::to_string(steps.warning) + " reporting), the modal screen (from " +
                                        std::to_string(steps.modal) + ") and game over (at " +
                                        std::to_string(steps.gameOver) + ") must come one after another"});
        });

    // A solid part must stand inside the walls: one in or beyond a wall is drawn over it and
    // counts towards a goal that no puck can play for.
    std::set<const GameObject*> outside;
    for (const Shape& p : parts) {
        const float c = std::fabs(std::cos(p.angle)), sn = std::fabs(std::sin(p.angle));
        // Half width and height of the upright rectangle around a turned box. Half extents 2 and 1
        // at 90 degrees give 1 and 2; at 45 degrees both are about 2.12.
        const float ex = p.circle ? p.radius : c * p.half.x + sn * p.half.y;
        const float ey = p.circle ? p.radius : sn * p.half.x + c * p.half.y;
        // The slack lets a part touch or barely overlap a wall: with the right wall at 5, reaching
        // 5.04 passes and 5.06 is reported.
        const bool out = p.center.x - ex < field.left - TOUCH_SLACK || p.center.x + ex > field.right + TOUCH_SLACK ||
                         p.center.y + ey > field.top + TOUCH_SLACK || p.center.y - ey < field.bottom - TOUCH_SLACK;
        // insert succeeds only the first time, so an object with several colliders outside gets
        // one finding.
        if (out && outside.insert(p.owner).second)
            findings.push_back({"object '" + p.owner->Path() + "'",
                                "it reaches outside the field's walls (x " + Engine::Trace::Number(p.center.x - ex) +
                                    " to " + Engine::Trace::Number(p.center.x + ex) + ", y " +
                                    Engine::Trace::Number(p.center.y - ey) + " to " +
                                    Engine::Trace::Number(p.center.y + ey) + "; inside is x " +
                                    Engine::Trace::Number(field.left) + " to " + Engine::Trace::Number(field.right) +
                                    ", y " + Engine::Trace::Number(field.bottom) + " to " +
                                    Engine::Trace::Number(field.top) + ")"});
    }

    // Where a puck can rest: between the fail sensors' reach and the top wall, clear of every
    // solid part.
    std::vector<Vector2> rest;
    // Points are puck centres, kept one radius from each limit: with the default field x runs from
    // -4.8 to about 4.8. If restBottom is too high no point is left, and every breakable object is
    // then reported.
    for (float y = restBottom + field.puckRadius; y <= field.top - field.puckRadius; y += GRID_STEP)
        for (float x = field.left + field.puckRadius; x <= field.right - field.puckRadius; x += GRID_STEP) {
            const Vector2 p{x, y};
            // Solid parts count where they stand in the built layout; a travelling part does not
            // block its whole path here.
            if (std::all_of(solids.begin(), solids.end(), [&](const Shape& s) { return s.DistanceTo(p) >= field.puckRadius; }))
                rest.push_back(p);
        }
    for (const GameObject* o : breakables) {
        const Vector2 at = o->transform()->position().XY();
        const float reach = ReachOf(o, field);
        bool reachable = false;
        if (reach > 0) {
            // Measured from the puck's centre to the object's position, not to its outline, and a
            // distance equal to the reach is not enough.
            reachable = std::any_of(rest.begin(), rest.end(), [&](Vector2 p) { return Vector2::Distance(p, at) < reach; });
        } else {  // broken by a hit: a puck must be able to touch it
            std::vector<Engine::Collider2D*> colliders;
            o->GetComponents(colliders);
            for (auto* c : colliders) {
                const Shape s = ShapeOf(*c);
                // One touchable collider suffices. With puck radius 0.2 a centre up to 0.25 from
                // the outline counts, because points 0.1 apart rarely land exactly on contact.
                reachable = reachable || std::any_of(rest.begin(), rest.end(), [&](Vector2 p) {
                                return s.DistanceTo(p) <= field.puckRadius + TOUCH_SLACK;
                            });
            }
        }
        if (!reachable)
            findings.push_back({"object '" + o->Path() + "'",
                                reach > 0 ? "no puck resting on the field (above the fail sensors' reach, y " +
                                                Engine::Trace::Number(restBottom) + ") comes within its reach of " +
                                                Engine::Trace::Number(reach)
                                          : "no puck resting on the field can touch it"});
    }
    return findings;
}

}  // namespace LayoutRules
