/*
 * Moves the hand each frame along a repeating pull curve, starting from the waiting puck or,
 * without one, from the resting offset. Update turns an unscaled clock into a phase, so the hand
 * keeps moving while play is paused, and PullAt turns the phase into a share of the pull.
 * Positions are in reference pixels with y growing downwards. The hint is placed before the
 * control lines, which take their place from it.
 */
#include "shell/tutorial/Tutor.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ui/Widget.h"
#include "game/launch/PucksControl.h"
#include "shell/tutorial/ControlsAtHand.h"

namespace {

// 0 at rest, 1 fully pulled: a slow pull (35 %), a hold (15 %), a quick return (20 %), a rest.
float PullAt(float phase) {
    // Half a cosine wave from 0 to 1, flat at both ends, so the pull meets the hold and the rest
    // without a jerk. At phase 0.175 the hand is halfway down, at 0.6 halfway back.
    auto ease = [](float t) { return 0.5f - 0.5f * std::cos(t * 3.14159265f); };
    if (phase < 0.35f) return ease(phase / 0.35f);
    if (phase < 0.50f) return 1;
    if (phase < 0.70f) return 1 - ease((phase - 0.50f) / 0.20f);
    return 0;
}

// Moves `w` so that the point `share` of its size from its middle lands on `target`.
void PutPointAt(Engine::UI::Widget& w, Engine::Vector2 share, Engine::Vector2 target) {
    const Engine::UI::Rect r = w.ScreenRect();
    // Both axes use the shorter side, so a share is the same distance across and down: in a 100 by
    // 200 widget, 0.1 is 10 either way.
    const float s = std::min(r.w, r.h);
    const Engine::Vector2 now{r.x + 0.5f * r.w + share.x * s, r.y + 0.5f * r.h + share.y * s};
    w.offset += target - now;
}

}  // namespace

void Tutor::Awake() {
    // Kept before Update first moves the widget; the fallback drag adds to this fixed offset and
    // so does not drift.
    if (auto* w = GetComponent<Engine::UI::Widget>()) _restOffset = w->offset;
}

bool Tutor::WaitingPuck(Engine::Vector2& at, float& pixelsPerUnit) const {
    const Engine::Camera* cam = Engine::Camera::main();
    if (!cam) return false;
    std::vector<PucksControl*> controls;
    context().runtime().FindObjectsOfType(controls);
    for (const PucksControl* c : controls) {
        if (!c->isActiveAndEnabled()) continue;
        const Engine::Vector3 s = cam->WorldToScreenPoint(c->transform()->position());
        // A point at or behind the near plane has no usable screen position.
        if (s.z <= cam->nearClip) continue;
        const float toRef = Engine::UI::REFERENCE_HEIGHT / static_cast<float>(Engine::Camera::viewHeight());
        at = {s.x * toRef, s.y * toRef};
        pixelsPerUnit = cam->PixelsPerUnit(s.z) * toRef;
        // The first active puck in front of the camera decides, even when it is out of view. The
        // outputs are already written by then, so callers may use them only on true.
        return at.y > 0 && at.y < Engine::UI::REFERENCE_HEIGHT;
    }
    return false;
}

void Tutor::Update() {
    if (Engine::Input::GetPointerDown()) {
        Engine::Destroy(gameObject());
        return;
    }
    _clock += Engine::Time::unscaledDeltaTime();
    auto* w = GetComponent<Engine::UI::Widget>();
    if (!w) return;
    // A period of 0 or less leaves the hand at rest instead of dividing by zero. With a period of
    // 2, a clock of 5 gives phase 0.5.
    const float phase = period > 0 ? std::fmod(_clock, period) / period : 0;
    Engine::Vector2 puck;
    float ppu = 0;
    if (!WaitingPuck(puck, ppu)) {
        w->offset = {_restOffset.x, _restOffset.y + dragDistance * PullAt(phase)};
        PlaceControlLines();
        return;
    }
    const float end = Engine::UI::REFERENCE_HEIGHT * (1 - END_ABOVE_BOTTOM);
    // A puck already below the end point gives a pull of 0, so the hand never moves upwards from
    // it.
    const float pull = std::max(0.0f, end - puck.y);
    PutPointAt(*w, FINGERTIP, {puck.x, puck.y + pull * PullAt(phase)});
    if (hint)
        if (auto* h = hint->GetComponent<Engine::UI::Widget>()) PutPointAt(*h, {0, 0}, {puck.x, puck.y - HINT_RISE * ppu});
    PlaceControlLines();
}

void Tutor::PlaceControlLines() {
    const ControlsAtHand& at = context().Get<ControlsAtHand>();
    auto* h = hint ? hint->GetComponent<Engine::UI::Widget>() : nullptr;
    const Engine::UI::Rect r = h ? h->ScreenRect() : Engine::UI::Rect{};
    const Engine::Vector2 middle{r.x + r.w / 2, r.y + r.h / 2};
    // Stacked upwards from the hint, so the lines shown stand together whatever is plugged in.
    int row = 0;
    // `row` grows only for a line that is placed: with both at hand the lines stand 58 and 116
    // pixels above the hint at the default spacing, and a lone controller line takes 58. Without a
    // hint the lines are still switched on and off, but not moved.
    for (auto [line, shown] : {std::pair{keysHint.get(), at.keyboard}, std::pair{padHint.get(), at.pad}}) {
        if (!line) continue;
        if (line->activeSelf() != shown) line->SetActive(shown);
        if (!shown || !h) continue;
        if (auto* w = line->GetComponent<Engine::UI::Widget>())
            PutPointAt(*w, {0, 0}, {middle.x, middle.y - lineSpacing * static_cast<float>(++row)});
    }
}

REGISTER_COMPONENT(Tutor) {
    type.Field("dragDistance", &Tutor::dragDistance).Field("period", &Tutor::period).Field("hint", &Tutor::hint);
    type.Field("keysHint", &Tutor::keysHint).Field("padHint", &Tutor::padHint).Field("lineSpacing", &Tutor::lineSpacing);
}
