/*
 * Resolves a widget's rectangle by recursion through the nearest ancestor that has a widget,
 * skipping plain objects between.
 */
#include "engine/render/ui/Widget.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace Engine::UI {

Rect Widget::ScreenRect() const {
    Rect parent{0, 0, REFERENCE_WIDTH, REFERENCE_HEIGHT};
    for (Transform* t = transform()->parent(); t; t = t->parent()) {
        if (auto* w = t->gameObject()->GetComponent<Widget>()) {
            parent = w->ScreenRect();
            break;
        }
    }
    const Vector3 s = transform()->localScale;
    const float w = (size.x > 0 ? size.x : parent.w) * std::fabs(s.x);
    const float h = (size.y > 0 ? size.y : parent.h) * std::fabs(s.y);
    const float ax = parent.x + anchor.x * parent.w + offset.x;
    const float ay = parent.y + anchor.y * parent.h + offset.y;
    // With the default fields on the bare screen, the anchor point is (540, 960) and the corner
    // (440, 920).
    return {ax - pivot.x * w, ay - pivot.y * h, w, h};
}

}  // namespace Engine::UI
