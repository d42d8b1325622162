#pragma once
// Variant B: chooses near the smallest value among the pucks its rays find at that moment.
#include <vector>

#include "game/launch/ValueSpawner.h"

namespace Engine {
class GameObject;
}

class RaycastAssistantSpawner : public ValueSpawner {
public:
    int puckLayer = 0;  // layer mask; every collider on it belongs to a puck
    std::vector<Engine::GameObject*> raycastPositions;

    int IndexForRoll(int i, int r) const override;
    int StartIndex(int layout) const override;

    // Rebuilds the value list from the rays, then chooses.
    void FindPucks();

protected:
    void Choose() override { FindPucks(); }
};
