#pragma once
// The level's play counts, copied wherever they are passed. Backends that send it as text use
// its compact JSON form, members in declaration order.
#include <cstdint>
#include <string>

namespace Services::Analytics::Data {

struct LevelPlayData {
    int32_t moveCount = 0;         // launches in the level being played
    int32_t usedBoosterCount = 0;  // granted field clears in that level
};

// {"moveCount":3,"usedBoosterCount":0}
inline std::string ToJson(const LevelPlayData& data) {
    return "{\"moveCount\":" + std::to_string(data.moveCount) +
           ",\"usedBoosterCount\":" + std::to_string(data.usedBoosterCount) + "}";
}

}  // namespace Services::Analytics::Data
