#pragma once
// The keyboard and a game controller on the interface's screens (settings, win, defeat):
// while a modal screen shows, the arrow keys, Tab or the D-pad move a focus from one of its
// controls to the next, Enter, Space or the controller's A button press the focused one, and
// B is Escape. The focus is drawn as a ring around the control.
#include <SDL.h>

#include <vector>

#include "engine/core/Ref.h"

namespace Engine {

class Canvas;

namespace UI {
class Widget;
}

class MenuFocus {
public:
    // True when the event was the interface's (a modal screen shows and it is a menu key).
    bool HandleEvent(const SDL_Event& event);
    // Draws the ring in view pixels; `scale` is view pixels per reference pixel.
    void Draw(Canvas& canvas, float scale) const;
    // The modal screen's controls, top to bottom and left to right; empty when none shows.
    static std::vector<UI::Widget*> Controls();
    UI::Widget* focused() const;

private:
    void Move(int step);
    mutable Ref<UI::Widget> _focus;
};

}  // namespace Engine
