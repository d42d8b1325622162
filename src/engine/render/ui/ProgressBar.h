#pragma once
// A slider the player cannot move, drawn as a filling bar (the loader's bar).
#include "engine/render/ui/Slider.h"

namespace Engine::UI {

class ProgressBar : public Slider {
public:
    ProgressBar() { interactable = false; raycastTarget = false; }
};

}  // namespace Engine::UI
