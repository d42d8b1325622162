#pragma once
// A picture: `sprite` names a PNG under assets/ui ("goal_64" → assets/ui/goal_64.png) or one
// of the drawn pictures (the engine's "panel", "round", "hand", "check", "gear", "dim", and those
// the game registers with PictureBook, such as "puck:64"). Tinted by `color`.
#include <string>

#include "engine/render/ui/Widget.h"

namespace Engine::UI {

class Picture : public Widget {
public:
    std::string sprite = "panel";
    bool preserveAspect = true;

    void SetSprite(const std::string& s) { sprite = s; }
};

}  // namespace Engine::UI
