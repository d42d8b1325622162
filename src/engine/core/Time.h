#pragma once
// The clocks a frame reads. Game time and frame time follow the time scale; unscaled time and
// the real-time clock do not. Written by the runtime only; each game context has its own.
#include <cstdint>

#include "engine/core/Clocks.h"
#include "engine/core/Context.h"

namespace Engine {

// The current context's clocks.
class Time {
public:
    static float time() { return static_cast<float>(Current().time); }
    static double timeAsDouble() { return Current().time; }
    static float deltaTime() { return Current().inFixedStep ? fixedDeltaTime() : Current().deltaTime; }
    static float unscaledTime() { return static_cast<float>(Current().unscaledTime); }
    static float unscaledDeltaTime() { return Current().unscaledDeltaTime; }
    static float realtimeSinceStartup() { return static_cast<float>(Current().realtime); }
    static double realtimeAsDouble() { return Current().realtime; }
    static float fixedDeltaTime() { return 0.02f; }
    static float maximumDeltaTime() { return 0.333f; }
    static float timeScale() { return Current().timeScale; }
    static void SetTimeScale(float scale) { Current().timeScale = scale < 0 ? 0 : scale; }
    // Paused, game time stands still whatever the time scale, as while the application is in
    // the background; the time scale keeps its value for when the pause ends.
    static bool paused() { return Current().paused; }
    static void SetPaused(bool paused) { Current().paused = paused; }
    static uint64_t frameCount() { return Current().frameCount; }
    static uint64_t fixedStepCount() { return Current().fixedSteps; }

private:
    static Clocks& Current() { return Context::Current().clocks; }
};

}  // namespace Engine
