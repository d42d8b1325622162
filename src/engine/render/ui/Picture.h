#pragma once
// A picture: `sprite` names a PNG under assets/ui ("goal_64" → assets/ui/goal_64.png) or one
// of the drawn pictures ("panel", "round", "puck:64", "disc:64", "ice", "holder", "pyramid", "sphere",
// "hand", "check", "gear", "dim"). Tinted by `color`.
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
