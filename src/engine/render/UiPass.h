#pragma once
// Draws the interface over the field: every visible widget, parents before children, in scene
// order, scaled from the 1080 x 1920 reference screen to the view.
#include <vector>

#include "engine/render/Canvas.h"
#include "engine/render/PictureBook.h"
#include "engine/render/TextRenderer.h"

namespace Engine {
namespace UI {
class Widget;
}

class UiPass {
public:
    void Draw(Canvas& canvas, TextRenderer& text, PictureBook& pictures, int viewWidth, int viewHeight);

    // Visible widgets in drawing order (the hit test walks it backwards).
    static void CollectWidgets(std::vector<UI::Widget*>& out);

private:
    void DrawWidget(Canvas& canvas, TextRenderer& text, PictureBook& pictures, UI::Widget& w, float k);
    std::vector<UI::Widget*> _widgets;
};

}  // namespace Engine
