#pragma once
// Draws one simple shape at its object's pose: the stand-in for meshes. Sizes are local units
// multiplied by the object's world scale, so a template scaled by tweens grows on screen.
//   Disc / Ring / Sphere: diameter size.x (a ring's band is `lineWidth` wide).
//   Box / Pyramid:        size.x by size.y, turned by the object's rotation about z.
//   Line:                 through `points` (world, or local when !useWorldSpace), `lineWidth` wide.
//   Arrow:                from the object along local +y, size.y long and size.x wide.
// A disc may carry a label (the puck's value is a TextMesh child instead, so either works).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace Engine {

enum class ShapeKind { Disc = 0, Ring = 1, Box = 2, Line = 3, Arrow = 4, Pyramid = 5, Sphere = 6 };

class ShapeRenderer : public Component {
public:
    ShapeKind shape = ShapeKind::Disc;
    Material material;
    Vector2 size{1, 1};
    float lineWidth = 0.08f;        // world units: ring band, line width, outline
    bool outline = true;            // a darker rim that separates touching shapes
    int sortingOrder = 0;           // among shapes at the same depth, higher draws later
    float depthOffset = 0;          // added to the object's z when sorting (not when projecting)
    std::vector<Vector3> points;    // Line
    bool useWorldSpace = true;      // Line

    // The launch control's line: world points, replacing the previous ones.
    void SetPositions(const std::vector<Vector3>& worldPoints);
    void SetPosition(int index, Vector3 point);
    int positionCount() const { return static_cast<int>(points.size()); }
    void SetMaterial(const Material& m) { material = m; }
};

}  // namespace Engine
