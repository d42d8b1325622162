#pragma once
// RGBA colour, components 0..1. Data writes it as [r, g, b] or [r, g, b, a] or "#rrggbb".
namespace Engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
};

}  // namespace Engine
