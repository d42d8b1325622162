#include "game/pucks/MergeLock.h"

#include "engine/core/Runtime.h"
#include "game/pucks/Puck.h"

MergeLock* MergeLock::Instance() {
    if (MergeLock* lock = _instance.get()) return lock;
    Engine::GameObject* holder = Engine::Runtime::Current().CreateObject("MergeLock");
    MergeLock* lock = holder->AddComponent<MergeLock>();
    _instance = lock;
    return lock;
}

void MergeLock::ScheduleRelease(float seconds) {
    Instance()->Invoke([] { Puck::_isDelayMerge = false; }, seconds);
}

bool MergeLock::IsReleasePending() {
    MergeLock* lock = _instance.get();
    return lock && lock->IsInvoking();  // its only delayed calls are the releases
}
