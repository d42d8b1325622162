#pragma once
// A full-screen layer (settings, win, defeat, modal): shown and hidden by switching its object
// on and off, with a dimmed backdrop over the field while shown. `Screen.Show()` is the same
// as SetActive(true) on its object, so game code may use either.
#include "engine/render/ui/Widget.h"

namespace Engine::UI {

class Screen : public Widget {
public:
    Screen() { size = {0, 0}; color = {0.03f, 0.04f, 0.08f, 0.72f}; raycastTarget = true; }

    void Show();
    void Hide();
    bool IsShown() const;
};

}  // namespace Engine::UI
