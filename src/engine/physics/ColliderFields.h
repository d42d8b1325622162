#pragma once
// Designer fields shared by every collider type, for the component registry.
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Collider2D.h"

namespace Engine {

template <class T>
void RegisterColliderFields(TypeBuilder<T>& type) {
    type.template Field<bool>("isTrigger", &T::isTrigger)
        .template Field<Vector2>("offset", &T::offset)
        .template Field<float>("friction", &T::friction)
        .template Field<float>("bounciness", &T::bounciness);
}

}  // namespace Engine
