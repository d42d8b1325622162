/*
 * Finds the widget under a press by walking the draw list backwards, then sends later moves and
 * the release to it, wherever the pointer is by then.
 */
#include "engine/render/UiPointer.h"

#include <vector>

#include "engine/render/UiPass.h"
#include "engine/render/ui/Widget.h"

namespace Engine::UI {

Widget* UiPointer::HitTest(Vector2 p) {
    std::vector<Widget*> widgets;
    UiPass::CollectWidgets(widgets);
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
        if ((*it)->raycastTarget && (*it)->Visible() && (*it)->ScreenRect().Contains(p)) return *it;
    return nullptr;
}

bool UiPointer::Down(Vector2 p) {
    Widget* w = HitTest(p);
    _captured = w != nullptr;
    _target = w;
    if (w) w->PointerDown(p);
    return _captured;
}

void UiPointer::Move(Vector2 p) {
    if (Widget* w = _target.get()) w->PointerDrag(p);
}

bool UiPointer::Up(Vector2 p) {
    // Answered from the flag, not the target, so a release stays with the interface even when the
    // target Ref has gone empty.
    const bool was = _captured;
    if (Widget* w = _target.get()) w->PointerUp(p, w->Visible() && w->ScreenRect().Contains(p));
    _target.reset();
    _captured = false;
    return was;
}

}  // namespace Engine::UI
