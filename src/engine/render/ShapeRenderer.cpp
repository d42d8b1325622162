/*
 * Edits a line's points and registers the shape's fields so that component data can set them by
 * name.
 */
#include "engine/render/ShapeRenderer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/EnumNames.h"

namespace Engine {

void ShapeRenderer::SetPositions(const std::vector<Vector3>& worldPoints) {
    // Replaces the whole line and switches it to world space; SetPosition leaves that flag as it
    // is.
    points = worldPoints;
    useWorldSpace = true;
}

void ShapeRenderer::SetPosition(int index, Vector3 point) {
    if (index < 0) return;
    // Grows the line to reach the index: setting 3 on a one-point line makes four points, with 1
    // and 2 left at their defaults.
    if (static_cast<size_t>(index) >= points.size()) points.resize(static_cast<size_t>(index) + 1);
    points[static_cast<size_t>(index)] = point;
}

REGISTER_COMPONENT(ShapeRenderer) {
    // Listed in the order of ShapeKind's values, disc 0 to sphere 6; keep both in step.
    static const char* const shapes[] = {"disc", "ring", "box", "line", "arrow", "pyramid", "sphere"};
    type.Setter("shape", [](ShapeRenderer& r, const nlohmann::json& j, FieldContext&) {
            r.shape = ReadEnumName<ShapeKind>(j, shapes);
        })
        .Field("material", &ShapeRenderer::material)
        .Field("size", &ShapeRenderer::size)
        .Field("lineWidth", &ShapeRenderer::lineWidth)
        .Field("outline", &ShapeRenderer::outline)
        .Field("sortingOrder", &ShapeRenderer::sortingOrder)
        .Field("depthOffset", &ShapeRenderer::depthOffset)
        .Field("points", &ShapeRenderer::points)
        .Field("useWorldSpace", &ShapeRenderer::useWorldSpace);
}

}  // namespace Engine
