#include "game/pucks/MergeLock.h"

#include "engine/core/Context.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "game/pucks/PuckMergeState.h"

namespace {

// The game's hidden lock object, made at its first merge (and again after a scene load).
struct MergeLockObject {
    Engine::Ref<MergeLock> lock;
};

}  // namespace

void MergeLock::ScheduleRelease(Engine::Context& context, float seconds) {
    Engine::Ref<MergeLock>& held = context.Get<MergeLockObject>().lock;
    if (!held) held = context.runtime().CreateObject("MergeLock")->AddComponent<MergeLock>();
    MergeLock* lock = held.get();
    lock->Invoke([lock] { lock->context().Get<PuckMergeState>()._isDelayMerge = false; }, seconds);
}
