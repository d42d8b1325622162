/*
 * Forwards the steps that build a sequence to the current tween system, which holds the timeline
 * itself. Times are corrected here first, because the system reads a negative time as the end of
 * the timeline. Without a current system a step does nothing and still returns the sequence.
 */
#include "engine/tween/TweenSequence.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"

namespace Engine {

namespace {

TweenSystem* System() { return TweenSystem::Current(); }

// Corrects the caller's variable in place, so callers can ignore the result: Insert(-2, t) places
// t at 0, not at the end.
bool ValidTime(float& seconds, const char* what) {
    if (std::isfinite(seconds) && seconds >= 0) return true;
    Log::Warning(std::string("Tween sequence: ") + what + " must be a number of seconds >= 0; using 0");
    seconds = 0;
    return false;
}

}  // namespace

TweenSequence& TweenSequence::Append(TweenHandle tween) {
    if (auto* s = System()) s->AddToSequence(*this, tween, -1, false);
    return *this;
}

TweenSequence& TweenSequence::Join(TweenHandle tween) {
    // The time 0 is not used; with the join flag the system takes its own last start time.
    if (auto* s = System()) s->AddToSequence(*this, tween, 0, true);
    return *this;
}

TweenSequence& TweenSequence::Insert(float seconds, TweenHandle tween) {
    ValidTime(seconds, "an insert time");
    if (auto* s = System()) s->AddToSequence(*this, tween, seconds, false);
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    ValidTime(seconds, "an interval");
    if (auto* s = System()) s->AppendInterval(*this, seconds);
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> call) {
    if (auto* s = System()) s->AddCallback(*this, std::move(call), -1);
    return *this;
}

TweenSequence& TweenSequence::InsertCallback(float seconds, std::function<void()> call) {
    ValidTime(seconds, "a callback time");
    if (auto* s = System()) s->AddCallback(*this, std::move(call), seconds);
    return *this;
}

}  // namespace Engine
