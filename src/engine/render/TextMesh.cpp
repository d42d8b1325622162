#include "engine/render/TextMesh.h"

#include "engine/core/ComponentRegistry.h"

namespace Engine {

REGISTER_COMPONENT(TextMesh) {
    type.Field("text", &TextMesh::text)
        .Field("color", &TextMesh::color)
        .Field("characterSize", &TextMesh::characterSize)
        .Field("outline", &TextMesh::outline)
        .Field("sortingOrder", &TextMesh::sortingOrder)
        .Field("maxWidth", &TextMesh::maxWidth);
}

}  // namespace Engine
