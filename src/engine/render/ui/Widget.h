#pragma once
// Base of every UI widget: a rectangle in reference pixels of a 1080 x 1920 portrait screen,
// placed inside its parent widget's rectangle (or the screen):
//   anchor: point of the parent, 0..1 from the top-left; pivot: point of this rectangle,
//   0..1, put at anchor + offset; size: width and height (0 on an axis: stretch to the
//   parent's size on that axis).
// Widgets draw in the order of the scene tree, parents before children, after the world.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine::UI {

constexpr float REFERENCE_WIDTH = 1080;
constexpr float REFERENCE_HEIGHT = 1920;

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

class Widget : public Component {
public:
    Vector2 anchor{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 offset{0, 0};
    Vector2 size{200, 80};
    Color color{1, 1, 1, 1};
    bool raycastTarget = false;  // takes pointer clicks (buttons, toggles, sliders)

    // Rectangle in reference pixels; the object's local scale scales it about its pivot.
    Rect ScreenRect() const;
    // Drawn and clickable: enabled on an active object.
    bool Visible() const { return isActiveAndEnabled(); }

    // Pointer events from the window, in reference pixels.
    virtual void PointerDown(Vector2 /*p*/) {}
    virtual void PointerDrag(Vector2 /*p*/) {}
    virtual void PointerUp(Vector2 /*p*/, bool /*inside*/) {}
};

}  // namespace Engine::UI
