/*
 * Builds the waits a routine can co_await. Each function stamps its awaitable with a deadline or
 * with the current frame or step count, and await_suspend copies that into the routine's promise,
 * where the runtime reads it. A WaitUntil condition travels through a per-thread slot table
 * instead, with only its index in the awaitable.
 */
#include "engine/core/Routine.h"

#include <vector>

#include "engine/core/Time.h"

namespace Engine {

namespace {
// Conditions between WaitUntil() and the routine's suspension (which follows at once, on the
// same thread); slot 0 is never used.
std::vector<std::function<bool()>>& Conditions() {
    thread_local std::vector<std::function<bool()>> slots(1);
    return slots;
}
std::vector<uint32_t>& FreeSlots() {
    thread_local std::vector<uint32_t> free;
    return free;
}
}  // namespace

void WaitAwaitable::await_suspend(Routine::Handle h) {
    WaitState& w = h.promise().wait;
    w.kind = kind;
    w.until = until;
    w.afterFrame = afterFrame;
    w.afterStep = afterStep;
    w.condition = nullptr;
    if (conditionSlot != 0) {
        w.condition = std::move(Conditions()[conditionSlot]);
        // A moved-from std::function has no specified content, so the slot is emptied before it is
        // offered for reuse.
        Conditions()[conditionSlot] = nullptr;
        FreeSlots().push_back(conditionSlot);
    }
}

WaitAwaitable WaitForSeconds(float seconds) {
    WaitAwaitable a;
    a.kind = WaitKind::GameTime;
    a.until = Time::timeAsDouble() + seconds;
    return a;
}

WaitAwaitable WaitForSecondsRealtime(float seconds) {
    WaitAwaitable a;
    a.kind = WaitKind::RealTime;
    a.until = Time::realtimeAsDouble() + seconds;
    return a;
}

WaitAwaitable NextFrame() {
    WaitAwaitable a;
    a.kind = WaitKind::Frame;
    // Called in frame 10 this stores 10, and the runtime asks for a greater count, so the routine
    // resumes in frame 11 at the earliest.
    a.afterFrame = Time::frameCount();
    return a;
}

WaitAwaitable WaitForFixedUpdate() {
    WaitAwaitable a;
    a.kind = WaitKind::FixedStep;
    a.afterStep = Time::fixedStepCount();
    return a;
}

WaitAwaitable WaitUntil(std::function<bool()> condition) {
    WaitAwaitable a;
    a.kind = WaitKind::Condition;
    auto& slots = Conditions();
    auto& free = FreeSlots();
    if (!free.empty()) {
        a.conditionSlot = free.back();
        free.pop_back();
    } else {
        a.conditionSlot = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[a.conditionSlot] = std::move(condition);
    return a;
}

}  // namespace Engine
