#pragma once
// A full-screen layer: shown and hidden by switching its object on and off (`Show()` is the
// same as SetActive(true) on its object). By default it is a clear container that lets clicks
// through, so a whole interface may hang below one; a modal screen (settings, win, defeat)
// sets a `color` to dim the field and `raycastTarget` to keep clicks from reaching it.
#include "engine/render/ui/Widget.h"

namespace Engine::UI {

class Screen : public Widget {
public:
    Screen() { size = {0, 0}; color = {0, 0, 0, 0}; raycastTarget = false; }

    void Show();
    void Hide();
    bool IsShown() const;
};

}  // namespace Engine::UI
