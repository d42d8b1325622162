#pragma once
// The look of a drawn shape: a named palette entry or a plain colour. Data writes it as a
// palette name ("puck64", "wall", "ice"), a colour ("#rrggbb", [r, g, b]) or
// {"name": "...", "color": ...}. Swapping a renderer's material is how pucks change look.
#include <string>

#include "engine/core/Color.h"
#include "engine/core/FieldCodec.h"

namespace Engine {

struct Material {
    std::string name;   // palette entry, may be empty
    Color color{1, 1, 1, 1};
    bool operator==(const Material&) const = default;

    // The palette's colour for `name`, or `color` when the palette has no such entry.
    static Material Named(const std::string& name);
};

template <>
struct FieldCodec<Material> {
    static void Read(const nlohmann::json& j, Material& out, FieldContext& ctx);
};

}  // namespace Engine
