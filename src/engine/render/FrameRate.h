#pragma once
// The frame rate the window paces itself to (headless runs step a fixed frame time instead).
namespace Engine {

class FrameRate {
public:
    static void SetTarget(int framesPerSecond) { _target = framesPerSecond; }
    // <= 0: as fast as the display allows.
    static int Target() { return _target; }

private:
    static inline int _target = 60;
};

}  // namespace Engine
