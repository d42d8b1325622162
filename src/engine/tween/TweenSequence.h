#pragma once
// A tween made of other tweens on one timeline. A tween given to a sequence stops running on
// its own and is played by the sequence; each starts (and takes its start value) when the
// timeline reaches it, so consecutive tweens of one property chain from each other's end.
// Build a sequence in the frame it is created; changes after it started are refused.
#include <functional>

#include "engine/tween/TweenHandle.h"

namespace Engine {

class TweenSequence : public TweenHandle {
public:
    TweenSequence() = default;

    // At the end of the timeline.
    TweenSequence& Append(TweenHandle tween);
    // At the same time as the previous Append or Join.
    TweenSequence& Join(TweenHandle tween);
    // At `seconds` from the start of the timeline.
    TweenSequence& Insert(float seconds, TweenHandle tween);
    TweenSequence& AppendInterval(float seconds);
    TweenSequence& AppendCallback(std::function<void()> call);
    TweenSequence& InsertCallback(float seconds, std::function<void()> call);

private:
    friend class TweenSystem;
    using TweenHandle::TweenHandle;
};

}  // namespace Engine
