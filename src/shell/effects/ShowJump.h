#pragma once
// Makes a widget jump each time its object is switched on (the combo text: the combo manager
// switches it off and on at every combo merge), and hides it again after a while.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"

class ShowJump : public Engine::Component {
public:
    float height = 90;       // reference pixels the widget rises at the top of the jump
    float grow = 1.3f;       // text size at the start of the jump, relative to its own
    float duration = 0.35f;  // seconds of the jump
    float hideAfter = 1.0f;  // seconds shown after each jump; 0 keeps it shown

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Engine::Vector2 _restOffset;
    float _restFontSize = 0;
    float _shownFor = 0;  // unscaled seconds since the last jump
    Engine::TweenHandle _jump;
};
