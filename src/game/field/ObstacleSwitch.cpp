/*
 * Keeps one flag per object and flips it on each call, after setting the object's active state
 * from it.
 */
#include "game/field/ObstacleSwitch.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

REGISTER_COMPONENT(ObstacleSwitch) {
    type.Field("obstacle", &ObstacleSwitch::obstacle).Field("areas", &ObstacleSwitch::areas);
}

static void Toggle(Engine::GameObject* object, bool& shown) {
    if (object) object->SetActive(!shown);
    // Flips even when no object is set, so the flag counts calls, not real visibility.
    shown = !shown;
}

void ObstacleSwitch::ObstaclesSwitch() { Toggle(obstacle.get(), _isShowObstacle); }
void ObstacleSwitch::AreasSwitch() { Toggle(areas.get(), _isShowAreas); }
