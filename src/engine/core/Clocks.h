#pragma once
// The clocks of one game, as the runtime advances them.
#include <cstdint>

namespace Engine {

struct Clocks {
    double time = 0, unscaledTime = 0, realtime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
    uint64_t frameCount = 0, fixedSteps = 0;
    bool inFixedStep = false, paused = false;
};

}  // namespace Engine
