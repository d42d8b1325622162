#pragma once
// Keeps the release of the merge lock alive independently of the puck that set it. The lock
// used to be released by a delayed call on the surviving puck, which was lost when that puck
// was removed mid-lock (a field clear), freezing merging until the next level start.
#include "engine/core/Component.h"

class MergeLock : public Engine::Component {
public:
    // Clears the merge lock of `context`'s game after `seconds` of game time (zero or less: next
    // frame).
    static void ScheduleRelease(Engine::Context& context, float seconds);
};
