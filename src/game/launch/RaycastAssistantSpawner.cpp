/*
 * Gathers puck values by casting one ray from the spawner toward each marker object, then hands
 * them to the shared minimum search, which rolls for the next puck's index. The base class reaches
 * FindPucks through Choose after a launch. A marker only gives a direction: the ray runs on past
 * it to the first collider on puckLayer, so that ray misses a puck hidden behind another.
 */
#include "game/launch/RaycastAssistantSpawner.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/pucks/Puck.h"

// The 101 rolls split 41, 30, 15, 10 and 5. The result may leave the list, such as -1 for i = 0
// and r = 80; CreatePuck brings it back into range.
int RaycastAssistantSpawner::IndexForRoll(int i, int r) const {
    if (r <= 40) return i;
    if (r <= 70) return i + 1;
    if (r <= 85) return i - 1;
    // Torus levels have no row of their own here; they take the ordinary one.
    if (r <= 95) return i + 2;
    return i + 3;
}

int RaycastAssistantSpawner::StartIndex(int layout) const {
    switch (layout) {
        case 4: case 5: return 1;
        case 6: case 16: return 2;
        default: return 0;
    }
}

void RaycastAssistantSpawner::FindPucks() {
    puckValuesOnField.clear();
    const Engine::Vector2 origin = transform()->position().XY();
    for (Engine::GameObject* point : raycastPositions) {
        if (!point) continue;
        const Engine::Vector2 direction = (point->transform()->position().XY() - origin).Normalized();
        const Engine::RaycastHit2D hit = Engine::Physics2D::Raycast(origin, direction, Engine::Physics2D::Infinity, puckLayer);
        if (!hit) continue;
        if (const Puck* puck = Puck::Of(*hit.collider)) puckValuesOnField.push_back(puck->puckValue);
    }
    FindMinValue();
}

REGISTER_COMPONENT(RaycastAssistantSpawner) {
    RegisterValueSpawnerFields(type);
    type.Field("puckLayer", &RaycastAssistantSpawner::puckLayer)
        .Field("raycastPositions", &RaycastAssistantSpawner::raycastPositions);
}
