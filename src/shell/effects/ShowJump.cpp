/*
 * Awake records the widget's resting offset and font size, and each enable starts a tween that
 * computes both from those records, not from their current values. Update counts the time shown
 * and switches the object off, which leads to OnDisable, where the resting values are put back.
 * Repeated jumps therefore do not drift.
 */
#include "shell/effects/ShowJump.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ui/Text.h"
#include "engine/tween/Tweens.h"

REGISTER_COMPONENT(ShowJump) {
    type.Field("height", &ShowJump::height)
        .Field("grow", &ShowJump::grow)
        .Field("duration", &ShowJump::duration)
        .Field("hideAfter", &ShowJump::hideAfter);
}

void ShowJump::Awake() {
    if (auto* w = GetComponent<Engine::UI::Widget>()) _restOffset = w->offset;
    if (auto* t = GetComponent<Engine::UI::Text>()) _restFontSize = t->fontSize;
}

void ShowJump::OnEnable() {
    auto* widget = GetComponent<Engine::UI::Widget>();
    if (!widget) return;
    auto* text = GetComponent<Engine::UI::Text>();
    _jump = Engine::Tweens::Float(0, 1, duration, [this, widget, text](float t) {
                // Half a sine wave: at t = 0.5 a height of 90 lifts the widget by the full 90, and
                // at t = 1 it is back at rest. The text shrinks steadily meanwhile, from 1.3
                // through 1.15 to 1 times its size.
                widget->offset = {_restOffset.x, _restOffset.y - height * std::sin(t * 3.14159265f)};
                if (text) text->fontSize = _restFontSize * (grow + (1 - grow) * t);
            })
                .SetEase(Engine::Ease::Linear)
                .SetUnscaled()
                .SetLink(this);
    _shownFor = 0;
}

// On the unscaled clock, like the rest of the interface: the slow motion of a win must not
// keep it on screen under the win screen.
void ShowJump::Update() {
    _shownFor += Engine::Time::unscaledDeltaTime();
    if (hideAfter > 0 && _shownFor >= hideAfter) gameObject()->SetActive(false);
}

void ShowJump::OnDisable() {
    // Stopped first, so that the tween cannot write over the restored values.
    _jump.Stop();
    if (auto* w = GetComponent<Engine::UI::Widget>()) w->offset = _restOffset;
    if (auto* t = GetComponent<Engine::UI::Text>()) t->fontSize = _restFontSize;
}
