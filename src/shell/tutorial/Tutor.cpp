/*
 * Moves the widget on its own object down and back in a repeating cycle until a pointer press
 * destroys the object. Awake keeps the widget's resting offset, and Update adds the current pull
 * to that kept value, so the movement does not accumulate from frame to frame.
 */
#include "shell/tutorial/Tutor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/ui/Widget.h"

namespace {

// 0 at rest, 1 fully pulled: a slow pull (35 %), a hold (15 %), a quick return (20 %), a rest.
float PullAt(float phase) {
    auto ease = [](float t) { return 0.5f - 0.5f * std::cos(t * 3.14159265f); };
    if (phase < 0.35f) return ease(phase / 0.35f);
    if (phase < 0.50f) return 1;
    if (phase < 0.70f) return 1 - ease((phase - 0.50f) / 0.20f);
    return 0;
}

}  // namespace

void Tutor::Awake() {
    if (auto* w = GetComponent<Engine::UI::Widget>()) _restOffset = w->offset;
}

void Tutor::Update() {
    if (Engine::Input::GetPointerDown()) {
        Engine::Destroy(gameObject());
        return;
    }
    _clock += Engine::Time::unscaledDeltaTime();
    if (auto* w = GetComponent<Engine::UI::Widget>()) {
        // A period of 0 or less would make the division meaningless, so the hand then stays at
        // rest. With period 2 and a clock of 5, fmod gives 1 and the phase is 0.5, where the
        // return begins.
        const float phase = period > 0 ? std::fmod(_clock, period) / period : 0;
        w->offset = {_restOffset.x, _restOffset.y + dragDistance * PullAt(phase)};
    }
}

REGISTER_COMPONENT(Tutor) { type.Field("dragDistance", &Tutor::dragDistance).Field("period", &Tutor::period); }
