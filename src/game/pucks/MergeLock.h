#pragma once
// Keeps the release of the merge lock alive independently of the puck that set it. The lock
// used to be released by a delayed call on the surviving puck, which was lost when that puck
// was removed mid-lock (a field clear), freezing merging until the next level start.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MergeLock : public Engine::Component {
public:
    // Clears Puck::_isDelayMerge after `seconds` of game time (zero or less: next frame).
    static void ScheduleRelease(float seconds);
    // Pending releases (tests).
    static bool IsReleasePending();

private:
    static MergeLock* Instance();
    static inline Engine::Ref<MergeLock> _instance;
};
