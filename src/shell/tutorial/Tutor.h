#pragma once
// The tutorial hand: its fingertip starts on the waiting puck and pulls straight down to just
// above the bottom of the view — a pull that sends any puck to the top of the field — and
// back, as the player should; it is gone with the player's first touch. Its hint stands above
// the puck, clear of the hand, the puck and the arrow. Without a waiting puck in view the hand
// drags `dragDistance` down from where it rests. Above the hint, one line per control the
// player has besides the pointer (keyboard, controller) says how it aims and shoots.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
}

class Tutor : public Engine::Component {
public:
    float dragDistance = 200;  // reference pixels the hand pulls down when no puck is in view
    float period = 2.0f;       // seconds of one drag, hold, return and rest
    Engine::Ref<Engine::GameObject> hint;  // the hint text, placed above the puck
    Engine::Ref<Engine::GameObject> keysHint, padHint;  // shown while the keyboard / a controller is at hand
    float lineSpacing = 58;                             // reference pixels from one line's middle to the next

    // Where the pull ends: this share of the view's height above its bottom edge.
    static constexpr float END_ABOVE_BOTTOM = 0.03f;
    // The hint's middle, in world units above the waiting puck.
    static constexpr float HINT_RISE = 4.0f;
    // The fingertip in the hand picture, from its middle, in shares of its size.
    static constexpr Engine::Vector2 FINGERTIP{-0.12f, -0.43f};

    void Awake() override;
    void Update() override;

private:
    // The waiting puck's middle in reference pixels; false when there is none in view.
    bool WaitingPuck(Engine::Vector2& at, float& pixelsPerUnit) const;
    void PlaceControlLines();
    Engine::Vector2 _restOffset;
    float _clock = 0;  // unscaled seconds since the hand came on
};
