/*
 * Builds materials from a palette name or from JSON, filling a local copy first so that a throw
 * leaves the caller's value unchanged.
 */
#include "engine/render/Material.h"

#include "engine/render/Palette.h"

namespace Engine {

Material Material::Named(const std::string& name) {
    Material m;
    m.name = name;
    // An unknown name is kept, with the colour left at its default white.
    Palette::Find(name, m.color);
    return m;
}

void FieldCodec<Material>::Read(const nlohmann::json& j, Material& out, FieldContext& ctx) {
    Material m;
    if (j.is_string()) {
        const auto s = j.get<std::string>();
        if (!s.empty() && s[0] == '#') {
            FieldCodec<Color>::Read(j, m.color, ctx);
        } else if (!Palette::Find(s, m.color)) {
            throw FieldError("unknown material \"" + s + "\"");
        } else {
            m.name = s;
        }
    } else if (j.is_array()) {
        FieldCodec<Color>::Read(j, m.color, ctx);
    } else if (j.is_object()) {
        if (j.contains("name")) {
            FieldCodec<std::string>::Read(j["name"], m.name, ctx);
            // Unlike the plain string form, an unknown name is accepted here.
            Palette::Find(m.name, m.color);
        }
        // Read after the name so that an explicit colour overrides the palette's.
        if (j.contains("color")) FieldCodec<Color>::Read(j["color"], m.color, ctx);
    } else {
        throw FieldError("expected a material name, a colour or {\"name\", \"color\"}");
    }
    out = m;
}

}  // namespace Engine
