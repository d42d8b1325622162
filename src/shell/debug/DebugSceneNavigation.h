#pragma once
// Development aid: the S key stores a chosen layout index and restarts from the first scene.
#include "engine/core/Component.h"

class DebugSceneNavigation : public Engine::Component {
public:
    int sceneNumToLoad = 1;

    void Update() override;
};
