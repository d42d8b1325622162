#pragma once
// A rectangle of `size` (full width and height) in the object's local space, scaled with it.
#include "engine/physics/Collider2D.h"

namespace Engine {

class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1, 1};

protected:
    bool FitShape(b2Shape& shape, Vector2 center, float angle, Vector2 scale) const override;
    b2Shape& BlankShape(ShapeBlanks& blanks) const override;
    Vector2 ShapeFields() const override { return size; }
};

}  // namespace Engine
