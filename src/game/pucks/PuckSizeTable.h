#pragma once
// The stored scales of the eleven puck values, 2 to 2048: their preference keys and the two
// sets of defaults (the pucks' own, and the tuning panel's). Entry i is the value 2^(i+1).
#include <array>

#include "engine/core/Math.h"

struct PuckSizeTable {
    static constexpr int COUNT = 11;
    // The model's height (local y) is this many times its width.
    static constexpr float HEIGHT_FACTOR = 2.6f;
    // Stored scales are in model units: a stored 1000 is a local scale of 1, a disc one world
    // unit across. Keeps collider radii on the puck's own object in plain world-sized numbers.
    static constexpr float MODEL_UNIT = 0.001f;

    // The size panel's slider range (assets/ui/GameUI.json): a stored scale outside it is
    // brought into it, so a stored 0 cannot hide a value nor 1e30 fill the field.
    static constexpr float MIN_STORED_SCALE = 300, MAX_STORED_SCALE = 4000;

    static const std::array<const char*, COUNT>& Keys();
    static const std::array<float, COUNT>& PuckDefaults();
    static const std::array<float, COUNT>& PanelDefaults();

    // The stored scale for entry i in the panel's range, or the pucks' default.
    static float StoredScale(int i);
    // (s, s × 2.6, s) in model units.
    static Engine::Vector3 LocalScaleOf(float s) {
        const float w = s * MODEL_UNIT;
        return {w, w * HEIGHT_FACTOR, w};
    }
};
