#pragma once
// The keyboard and a game controller on the interface's screens (settings, win, defeat):
// while a modal screen shows, the arrow keys, Tab or the D-pad move a focus from one of its
// controls to the next, Enter, Space or the controller's A button press the focused one, and
// B is Escape. Left and right (A/D, the D-pad) move a focused slider instead. The focus is
// drawn as a ring around the control. Without a modal screen, a button's own shortcut key or
// controller button clicks it (the field clear's C or Y).
#include <SDL.h>

#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/ui/Widget.h"

namespace Engine {

class Canvas;

class MenuFocus {
public:
    // True when the event was the interface's (a modal screen shows and it is a menu key, or
    // none shows and it is a button's shortcut).
    bool HandleEvent(const SDL_Event& event);
    // Draws the ring in view pixels; `scale` is view pixels per reference pixel.
    void Draw(Canvas& canvas, float scale) const;
    // The ring around a reference-pixel rectangle, for controls drawn outside the widgets.
    static void DrawRing(Canvas& canvas, const UI::Rect& around, float scale);
    // A focused slider moves by this share of its range per press (whole numbers by at least 1).
    static constexpr float SLIDER_STEP = 0.1f;
    // The modal screen's controls, top to bottom and left to right; empty when none shows.
    static std::vector<UI::Widget*> Controls();
    UI::Widget* focused() const;

private:
    void Move(int step);
    mutable Ref<UI::Widget> _focus;
};

}  // namespace Engine
