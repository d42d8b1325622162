/*
 * Turns designer JSON into checked numbers, colours and references, and reports bad input by
 * throwing FieldError with a short reason. Vector and colour arrays go through ReadComponent,
 * which adds the element index to whatever ReadNumber rejects. References are looked up through
 * the FieldContext; a failed lookup is an error only outside its validation pass, while a JSON
 * null always gives a null pointer.
 */
#include "engine/core/FieldCodec.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/core/Template.h"

namespace Engine {

float ReadNumber(const nlohmann::json& j) {
    if (!j.is_number()) throw FieldError("expected a number");
    const double wide = j.get<double>();
    // Checked on the double, before narrowing, because a value such as 1e300 does not fit a float
    // at all.
    if (!std::isfinite(wide) || std::fabs(wide) > MAX_DESIGN_NUMBER) {
        char text[64];
        std::snprintf(text, sizeof text, "%g is out of range (at most %g either way)", wide,
                      static_cast<double>(MAX_DESIGN_NUMBER));
        throw FieldError(text);
    }
    return static_cast<float>(wide);
}

int ReadInteger(const nlohmann::json& j) {
    if (!j.is_number_integer()) throw FieldError("expected an integer");
    // Non-negative parsed integers are stored unsigned, so they are compared unsigned:
    // 18446744073709551615 read as int64_t would become -1 and pass.
    if (j.is_number_unsigned() ? j.get<uint64_t>() > INT32_MAX
                               : j.get<int64_t>() < INT32_MIN || j.get<int64_t>() > INT32_MAX)
        throw FieldError(j.dump() + " is out of range for an integer");
    return j.get<int>();
}

float ReadComponent(const nlohmann::json& j, size_t i) {
    if (!j[i].is_number()) throw FieldError("element " + std::to_string(i) + " is not a number");
    try {
        return ReadNumber(j[i]);
    } catch (const FieldError& e) {
        throw FieldError("element " + std::to_string(i) + ": " + e.what());
    }
}

void FieldCodec<Color>::Read(const nlohmann::json& j, Color& out, FieldContext&) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        // The length test is needed because sscanf ignores trailing text. With seven characters
        // alpha stays 255, so "#ff8000" gives about (1, 0.502, 0, 1).
        bool ok = (s.size() == 7 && std::sscanf(s.c_str(), "#%02x%02x%02x", &r, &g, &b) == 3) ||
                  (s.size() == 9 && std::sscanf(s.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a) == 4);
        if (!ok) throw FieldError("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        out = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throw FieldError("expected a colour [r, g, b(, a)]");
    out = {ReadComponent(j, 0), ReadComponent(j, 1), ReadComponent(j, 2), j.size() == 4 ? ReadComponent(j, 3) : 1.0f};
}

GameObject* ReadObjectReference(const nlohmann::json& j, FieldContext& ctx) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) throw FieldError("expected an object path (string) or null");
    GameObject* o = ctx.ResolveObject(j.get<std::string>());
    // While validating, an unresolved path comes back as nullptr instead of throwing.
    if (!o && !ctx.Validating()) throw FieldError("no object at path \"" + j.get<std::string>() + "\"");
    return o;
}

void FieldCodec<const Template*>::Read(const nlohmann::json& j, const Template*& out, FieldContext& ctx) {
    if (j.is_null()) { out = nullptr; return; }
    if (!j.is_string()) throw FieldError("expected a template name (string) or null");
    out = ctx.ResolveTemplate(j.get<std::string>());
    if (!out && !ctx.Validating()) throw FieldError("unknown template \"" + j.get<std::string>() + "\"");
}

}  // namespace Engine
