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
    static float time() { return static_cast<float>(C().time); }
    static double timeAsDouble() { return C().time; }
    static float deltaTime() { return C().inFixedStep ? fixedDeltaTime() : C().deltaTime; }
    static float unscaledTime() { return static_cast<float>(C().unscaledTime); }
    static float unscaledDeltaTime() { return C().unscaledDeltaTime; }
    static float realtimeSinceStartup() { return static_cast<float>(C().realtime); }
    static double realtimeAsDouble() { return C().realtime; }
    static float fixedDeltaTime() { return 0.02f; }
    static float maximumDeltaTime() { return 0.333f; }
    static float timeScale() { return C().timeScale; }
    static void SetTimeScale(float scale) { C().timeScale = scale < 0 ? 0 : scale; }
    // Paused, game time stands still whatever the time scale, as while the application is in
    // the background; the time scale keeps its value for when the pause ends.
    static bool paused() { return C().paused; }
    static void SetPaused(bool paused) { C().paused = paused; }
    static uint64_t frameCount() { return C().frameCount; }
    static uint64_t fixedStepCount() { return C().fixedSteps; }

private:
    static Clocks& C() { return Context::Current().clocks; }
};

}  // namespace Engine
