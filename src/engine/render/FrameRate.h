#pragma once
// The frame rate the window paces itself to (headless runs step a fixed frame time instead),
// one per game context.
#include "engine/core/Context.h"

namespace Engine {

class FrameRate {
public:
    static void SetTarget(int framesPerSecond) { Shared<FrameRate>()._target = framesPerSecond; }
    // <= 0: as fast as the display allows.
    static int Target() { return Shared<FrameRate>()._target; }

private:
    int _target = 60;
};

}  // namespace Engine
