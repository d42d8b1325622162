#pragma once
// The data fields every widget shares, for the widgets' registrations.
#include "engine/core/ComponentRegistry.h"
#include "engine/render/ui/Widget.h"

namespace Engine::UI {

template <class T>
TypeBuilder<T>& WidgetFields(TypeBuilder<T>& type) {
    // Explicit field types: the members belong to the base class.
    return type.template Field<Vector2>("anchor", &T::anchor)
        .template Field<Vector2>("pivot", &T::pivot)
        .template Field<Vector2>("offset", &T::offset)
        .template Field<Vector2>("size", &T::size)
        .template Field<Color>("color", &T::color)
        .template Field<bool>("raycastTarget", &T::raycastTarget);
}

}  // namespace Engine::UI
