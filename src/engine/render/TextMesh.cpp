/*
 * Registers the text component's six editable fields under string names; POINTS_PER_UNIT is a
 * constant and is not among them.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/ComponentRegistry.h"

namespace Engine {

REGISTER_COMPONENT(TextMesh) {
    type.Field("text", &TextMesh::text)
        .Field("color", &TextMesh::color)
        .Field("fontSize", &TextMesh::fontSize)
        .Field("outline", &TextMesh::outline)
        .Field("sortingOrder", &TextMesh::sortingOrder)
        .Field("maxWidth", &TextMesh::maxWidth);
}

}  // namespace Engine
