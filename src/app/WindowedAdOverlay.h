#pragma once
// The full-screen ad as the window shows it while the ad network's stand-in runs one: a
// panel with the placement, the countdown and, once allowed, the close button. The close
// button is the screen's one control: it shows the focus ring, and Enter, Space, Escape or a
// controller's A or B press it.
#include <SDL.h>

#include "engine/core/Math.h"

namespace Engine {
class Canvas;
class TextRenderer;
}  // namespace Engine

namespace App {

class WindowedAdOverlay {
public:
    static bool Showing();
    // Draws in view pixels; `scale` is view pixels per reference pixel.
    static void Draw(Engine::Canvas& canvas, Engine::TextRenderer& text, float scale);
    // A press at this reference point (1080 x 1920): closes the ad when it hits the close
    // button. The ad takes every press while it shows.
    static void Press(Engine::Vector2 reference);
    // A key or controller button while the ad shows: presses the close button when it is a
    // pressing key. A held key's repeats do not: a shot's key kept down is no answer to the ad.
    static void Key(const SDL_Event& event);
};

}  // namespace App
