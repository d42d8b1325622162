#pragma once
// Easing curves: map a tween's normalized time [0, 1] to its progress. A tween that names no
// curve uses DEFAULT_EASE.
#include <string_view>

#include "engine/core/FieldCodec.h"

namespace Engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
};

constexpr Ease DEFAULT_EASE = Ease::OutQuad;

// Progress at normalized time `t`; `t` is clamped to [0, 1], and every curve maps 0 to 0 and 1 to 1.
float EaseValue(Ease ease, float t);

// The enumerator's name, e.g. "InOutSine"; designers write these names in data.
const char* EaseName(Ease ease);
// False (and `out` untouched) for an unknown name.
bool ParseEase(std::string_view name, Ease& out);

// Designers write an easing by name ("InOutSine") or by its number. Declared with the enum so
// that every component field of this type reads the same way.
template <>
struct FieldCodec<Ease> {
    static void Read(const nlohmann::json& j, Ease& out, FieldContext&) {
        if (j.is_string()) {
            const auto& name = j.get_ref<const std::string&>();
            if (!ParseEase(name, out)) throw FieldError("unknown easing \"" + name + "\"");
            return;
        }
        if (!j.is_number_integer()) throw FieldError("expected an easing name");
        int v = j.get<int>();
        if (v < 0 || v > static_cast<int>(Ease::InOutCubic)) throw FieldError("easing number out of range");
        out = static_cast<Ease>(v);
    }
};

}  // namespace Engine
