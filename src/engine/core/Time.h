#pragma once
// The clocks a frame reads. Game time and frame time follow the time scale; unscaled time and
// the real-time clock do not. Written by the runtime only.
#include <cstdint>

namespace Engine {

class Time {
public:
    static float time() { return static_cast<float>(_time); }
    static double timeAsDouble() { return _time; }
    static float deltaTime() { return _inFixedStep ? fixedDeltaTime() : _deltaTime; }
    static float unscaledTime() { return static_cast<float>(_unscaledTime); }
    static float unscaledDeltaTime() { return _unscaledDeltaTime; }
    static float realtimeSinceStartup() { return static_cast<float>(_realtime); }
    static double realtimeAsDouble() { return _realtime; }
    static float fixedDeltaTime() { return 0.02f; }
    static float maximumDeltaTime() { return 0.333f; }
    static float timeScale() { return _timeScale; }
    static void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
    // Paused, game time stands still whatever the time scale, as while the application is in
    // the background; the time scale keeps its value for when the pause ends.
    static bool paused() { return _paused; }
    static void SetPaused(bool paused) { _paused = paused; }
    static uint64_t frameCount() { return _frameCount; }
    static uint64_t fixedStepCount() { return _fixedSteps; }

private:
    friend class Runtime;
    static inline double _time = 0, _unscaledTime = 0, _realtime = 0;
    static inline float _deltaTime = 0, _unscaledDeltaTime = 0, _timeScale = 1;
    static inline uint64_t _frameCount = 0, _fixedSteps = 0;
    static inline bool _inFixedStep = false, _paused = false;
};

}  // namespace Engine
