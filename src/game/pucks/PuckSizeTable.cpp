#include "game/pucks/PuckSizeTable.h"

#include <algorithm>

#include "engine/core/Prefs.h"
#include "game/hubs/Keys.h"

const std::array<const char*, PuckSizeTable::COUNT>& PuckSizeTable::Keys() {
    // The leading :: is needed because inside this class plain Keys means this method.
    static const std::array<const char*, COUNT> keys = {
        ::Keys::Puck2,   ::Keys::Puck4,   ::Keys::Puck8,   ::Keys::Puck16,   ::Keys::Puck32,  ::Keys::Puck64,
        ::Keys::Puck128, ::Keys::Puck256, ::Keys::Puck512, ::Keys::Puck1024, ::Keys::Puck2048};
    return keys;
}

const std::array<float, PuckSizeTable::COUNT>& PuckSizeTable::PuckDefaults() {
    // 1024 and 2048 grow on from 512 (the original tuning shrank them below it, so a merge of
    // two 512s looked like a loss); by 5 % a step, so the field still holds them.
    static const std::array<float, COUNT> values = {973, 1070, 1177, 1295, 1424, 1567, 1723, 1896, 2085, 2190, 2290};
    return values;
}

const std::array<float, PuckSizeTable::COUNT>& PuckSizeTable::PanelDefaults() {
    static const std::array<float, COUNT> values = {973, 1208, 1350, 1522, 1767, 1942, 2194, 2560, 2854, 3127, 3323};
    return values;
}

float PuckSizeTable::StoredScale(int i) {
    // The store holds finite values only.
    const float stored = Engine::Prefs::GetFloat(Keys()[static_cast<size_t>(i)], PuckDefaults()[static_cast<size_t>(i)]);
    return std::clamp(stored, MIN_STORED_SCALE, MAX_STORED_SCALE);
}
