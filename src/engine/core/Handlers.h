#pragma once
// The per-step handlers a component type overrides, known at compile time. The frame loop
// and the contact delivery skip what is left at its empty default, which is most of it: a
// puck carries a dozen components and only a few of them act at every step.
#include <cstdint>
#include <type_traits>

#include "engine/core/Component.h"

namespace Engine {

enum HandlerBit : uint8_t {
    HANDLES_UPDATE = 1 << 0,
    HANDLES_FIXED_UPDATE = 1 << 1,
    HANDLES_TRIGGER_ENTER = 1 << 2,
    HANDLES_TRIGGER_STAY = 1 << 3,
    HANDLES_COLLISION_ENTER = 1 << 4,
    HANDLES_CONTACTS = HANDLES_TRIGGER_ENTER | HANDLES_TRIGGER_STAY | HANDLES_COLLISION_ENTER,
    HANDLES_ALL = 0x1f,
};

// A handler T inherits unchanged names Component's member; an override anywhere between
// names T's or an intermediate base's.
template <class T>
constexpr uint8_t HandlersOf() {
    static_assert(std::is_base_of_v<Component, T>);
    uint8_t bits = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) bits |= HANDLES_UPDATE;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) bits |= HANDLES_FIXED_UPDATE;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter2D), void (Component::*)(Collider2D&)>)
        bits |= HANDLES_TRIGGER_ENTER;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay2D), void (Component::*)(Collider2D&)>)
        bits |= HANDLES_TRIGGER_STAY;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter2D), void (Component::*)(const Collision2D&)>)
        bits |= HANDLES_COLLISION_ENTER;
    return bits;
}

}  // namespace Engine
