#pragma once
// One address per component type, so that looking a component up by its exact type is a
// pointer comparison instead of a dynamic_cast (contact handlers look up pucks at every step).

namespace Engine {

template <class T>
inline constexpr char TYPE_KEY_TAG = 0;

template <class T>
constexpr const void* TypeKeyOf() {
    return &TYPE_KEY_TAG<T>;
}

}  // namespace Engine
