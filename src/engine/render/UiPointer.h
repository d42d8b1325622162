#pragma once
// Routes a window pointer to the interface: the topmost visible widget that takes clicks
// under the pointer captures it until release. Pointers over no such widget belong to the
// field (the aim). Positions are reference pixels (1080 x 1920).
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine::UI {

class Widget;

class UiPointer {
public:
    // Topmost raycast target under `p`, or nullptr.
    static Widget* HitTest(Vector2 p);

    // True when the interface took the press (the field must not see it).
    bool Down(Vector2 p);
    void Move(Vector2 p);
    // True when the release belonged to the interface.
    bool Up(Vector2 p);
    bool Captured() const { return _captured; }

private:
    Ref<Widget> _target;
    bool _captured = false;
};

}  // namespace Engine::UI
