#pragma once
// Two independent toggles for controls or animations of the scene: the first call of each
// shows its object, the next hides it, and so on.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
}

class ObstacleSwitch : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> obstacle;
    Engine::Ref<Engine::GameObject> areas;

    void ObstaclesSwitch();
    void AreasSwitch();

private:
    bool _isShowObstacle = false;
    bool _isShowAreas = false;
};
