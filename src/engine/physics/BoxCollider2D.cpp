/*
 * Builds the box polygon for a collider's size, scale and turn, and replaces the shape in place
 * only when a vertex differs. The size field is checked as it is read.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include <box2d/box2d.h>

#include "engine/physics/ColliderFields.h"
#include "engine/physics/PhysicsRange.h"
#include "engine/physics/ShapeBlanks.h"

namespace Engine {

namespace {
// Box2D's polygon mass needs an area; a wall scaled to zero keeps a sliver.
constexpr float MIN_HALF_EXTENT = 0.0005f;
}

bool BoxCollider2D::FitShape(b2Shape& shape, Vector2 center, float angle, Vector2 scale) const {
    auto& box = static_cast<b2PolygonShape&>(shape);
    // A size of 2 at scale 3 gives a half extent of 3. The minimum is applied after scaling, so it
    // covers a zero size as well as a zero scale.
    const float hx = ToPhysicsRange(std::max(MIN_HALF_EXTENT, 0.5f * std::fabs(size.x) * scale.x));
    const float hy = ToPhysicsRange(std::max(MIN_HALF_EXTENT, 0.5f * std::fabs(size.y) * scale.y));
    b2PolygonShape fitted;
    fitted.SetAsBox(hx, hy, ToPhysicsRange(b2Vec2(center.x, center.y)), ToPhysicsAngle(angle));
    // Exact comparison works because equal inputs give equal vertices.
    bool same = box.m_count == fitted.m_count;
    for (int i = 0; same && i < fitted.m_count; ++i)
        same = box.m_vertices[i].x == fitted.m_vertices[i].x && box.m_vertices[i].y == fitted.m_vertices[i].y;
    if (same) return false;
    box = fitted;
    return true;
}

b2Shape& BoxCollider2D::BlankShape(ShapeBlanks& blanks) const { return blanks.polygon; }

namespace {
void ReadSize(BoxCollider2D& c, const nlohmann::json& j, FieldContext& ctx) {
    Vector2 v;
    FieldCodec<Vector2>::Read(j, v, ctx);
    // Thrown before the assignment, so a refused value leaves the old size in place.
    if (v.x < 0.0f || v.y < 0.0f) throw FieldError("expected a size of zero or more");
    c.size = v;
}
}  // namespace

REGISTER_COMPONENT(BoxCollider2D) {
    RegisterColliderFields(type);
    type.Setter("size", ReadSize);
}

}  // namespace Engine
