#pragma once
// Easing curves: map a tween's normalized time [0, 1] to its progress. A tween that names no
// curve uses DEFAULT_EASE.
#include <string_view>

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

}  // namespace Engine
