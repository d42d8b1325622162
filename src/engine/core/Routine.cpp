#include "engine/core/Routine.h"

#include "engine/core/Time.h"

namespace Engine {

void WaitAwaitable::await_suspend(Routine::Handle h) { h.promise().wait = std::move(state); }

WaitAwaitable WaitForSeconds(float seconds) {
    WaitState s;
    s.kind = WaitKind::GameTime;
    s.until = Time::timeAsDouble() + seconds;
    return {std::move(s)};
}

WaitAwaitable WaitForSecondsRealtime(float seconds) {
    WaitState s;
    s.kind = WaitKind::RealTime;
    s.until = Time::realtimeAsDouble() + seconds;
    return {std::move(s)};
}

WaitAwaitable NextFrame() {
    WaitState s;
    s.kind = WaitKind::Frame;
    s.afterFrame = Time::frameCount();
    return {std::move(s)};
}

WaitAwaitable WaitForFixedUpdate() {
    WaitState s;
    s.kind = WaitKind::FixedStep;
    s.afterStep = Time::fixedStepCount();
    return {std::move(s)};
}

WaitAwaitable WaitUntil(std::function<bool()> condition) {
    WaitState s;
    s.kind = WaitKind::Condition;
    s.condition = std::move(condition);
    return {std::move(s)};
}

}  // namespace Engine
