#pragma once
// How a body's designer mass becomes Box2D mass data: the shapes at unit density give the
// centre and how the inertia is spread, and the mass is scaled to the designer's.
#include <box2d/b2_shape.h>

class b2Body;

namespace Engine {

constexpr float MIN_BODY_MASS = 0.0001f;  // what a mass of zero or less becomes

// Solid shapes count; triggers only when the body has no solid shape. The inertia is about the
// body origin, as b2Body::SetMassData expects.
b2MassData BodyMassData(const b2Body& body, float mass);

}  // namespace Engine
