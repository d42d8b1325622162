/*
 * Fits a circle to the radius and the larger scale axis, because a Box2D circle cannot be
 * stretched into an ellipse, and reports whether anything changed.
 */
#include "engine/physics/CircleCollider2D.h"

#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/Transform.h"
#include "engine/physics/ColliderFields.h"
#include "engine/physics/PhysicsRange.h"
#include "engine/physics/ShapeBlanks.h"

namespace Engine {

namespace {
// Box2D needs a positive radius; a puck shrunk to nothing keeps a point-sized circle.
constexpr float MIN_RADIUS = 0.0001f;
}

// Works from the transform, without the minimum or the range limit that FitShape applies, so a
// radius of 0 gives 0 here while the fixture keeps a small circle.
float CircleCollider2D::worldRadius() const {
    Vector3 s = transform()->lossyScale();
    return radius * std::max(std::fabs(s.x), std::fabs(s.y));
}

bool CircleCollider2D::FitShape(b2Shape& shape, Vector2 center, float /*angle*/, Vector2 scale) const {
    auto& circle = static_cast<b2CircleShape&>(shape);
    // A radius of 0.5 at scale 2 by 3 gives 1.5.
    const float r = ToPhysicsRange(std::max(MIN_RADIUS, std::fabs(radius) * std::max(scale.x, scale.y)));
    const b2Vec2 p = ToPhysicsRange(b2Vec2(center.x, center.y));
    // The angle plays no part, since turning a circle about its centre changes nothing.
    if (circle.m_radius == r && circle.m_p == p) return false;
    circle.m_radius = r;
    circle.m_p = p;
    return true;
}

b2Shape& CircleCollider2D::BlankShape(ShapeBlanks& blanks) const { return blanks.circle; }

namespace {
void ReadRadius(CircleCollider2D& c, const nlohmann::json& j, FieldContext&) {
    const float radius = ReadNumber(j);
    if (radius < 0.0f) throw FieldError("expected a number of zero or more");
    c.radius = radius;
}
}  // namespace

REGISTER_COMPONENT(CircleCollider2D) {
    RegisterColliderFields(type);
    type.Setter("radius", ReadRadius);
}

}  // namespace Engine
