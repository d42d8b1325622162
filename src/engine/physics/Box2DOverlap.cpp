// Box2D 2.4.1 tests every touching sensor contact with GJK (b2Distance), which bumps three
// global counters on every call. The planner's threads all write that one cache line, and GJK
// grew from a sixth of a move's thinking on one thread to two fifths on four. Two circles (every
// trigger pair of pucks) are tested here with the arithmetic GJK does for two single points, so
// the answer is the library's to the bit (Box2DOverlap tests pin it); other shapes go to the
// library. This definition takes the library's place: it calls the function through its PLT.
#include <dlfcn.h>

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>

#include "engine/physics/Box2DInternals.h"  // the version this replacement is written for
#include "engine/physics/Box2DReplacements.h"

namespace {

using OverlapTest = bool (*)(const b2Shape*, int32, const b2Shape*, int32, const b2Transform&, const b2Transform&);

OverlapTest LibraryOverlapTest() {
    static const auto library = reinterpret_cast<OverlapTest>(
        dlsym(RTLD_NEXT, "_Z13b2TestOverlapPK7b2ShapeiS1_iRK11b2TransformS4_"));
    return library;
}

// b2Distance with radii for two points: the distance of the centres less both radii, or zero
// once they overlap (or the centres are closer than b2_epsilon), against the library's tolerance.
bool CirclesOverlap(const b2CircleShape& a, const b2CircleShape& b, const b2Transform& xfA, const b2Transform& xfB) {
    const float distance = b2Distance(b2Mul(xfA, a.m_p), b2Mul(xfB, b.m_p));
    const float radii = a.m_radius + b.m_radius;
    if (distance > radii && distance > b2_epsilon) return distance - radii < 10.0f * b2_epsilon;
    return true;
}

}  // namespace

bool b2TestOverlap(const b2Shape* shapeA, int32 indexA, const b2Shape* shapeB, int32 indexB, const b2Transform& xfA,
                   const b2Transform& xfB) {
    if (shapeA->m_type == b2Shape::e_circle && shapeB->m_type == b2Shape::e_circle && !Engine::Box2DReplacements::Stock())
        return CirclesOverlap(*static_cast<const b2CircleShape*>(shapeA), *static_cast<const b2CircleShape*>(shapeB), xfA, xfB);
    return LibraryOverlapTest()(shapeA, indexA, shapeB, indexB, xfA, xfB);
}
