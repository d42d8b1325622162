#pragma once
// A circle; the world radius is `radius` times the larger of the object's x/y scale.
#include "engine/physics/Collider2D.h"

namespace Engine {

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

    float worldRadius() const;

protected:
    bool FitShape(b2Shape& shape, Vector2 center, float angle, Vector2 scale) const override;
    b2Shape& BlankShape(ShapeBlanks& blanks) const override;
    Vector2 ShapeFields() const override { return {radius, 0}; }
};

}  // namespace Engine
