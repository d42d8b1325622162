/*
 * Keeps the list of values on the field up to date from puck events while enabled, and supplies
 * the roll table and the start index.
 */
#include "game/launch/AssistantSpawner.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Context.h"
#include "game/hubs/PuckEvents.h"

int AssistantSpawner::IndexForRoll(int i, int r) const {
    // The limits are cumulative: with i = 3, a roll of 80 gives 2, or TORUS_INDEX on a donuts
    // level.
    if (r <= 40) return i;
    if (r <= 70) return i + 1;
    if (r <= 85) return isDonutsLevel ? TORUS_INDEX : i - 1;
    if (r <= 95) return i + 2;
    return i + 3;
}

int AssistantSpawner::StartIndex(int layout) const {
    switch (layout) {
        case 4: case 15: case 16: case 17: return 1;
        case 5: case 18: return 2;
        default: return 0;
    }
}

void AssistantSpawner::RemoveValue(int value) {
    auto it = std::find(puckValuesOnField.begin(), puckValuesOnField.end(), value);
    // Erases one entry only, since equal pucks each have their own; an unknown value changes
    // nothing.
    if (it != puckValuesOnField.end()) puckValuesOnField.erase(it);
}

void AssistantSpawner::OnEnable() {
    PuckEvents& events = context().Get<PuckEvents>();
    _valueConnections += events.OnAddValueToSpawner.Connect([this](int v) { AddValue(v); });
    _valueConnections += events.OnRemoveValueOnSpawner.Connect([this](int v) { RemoveValue(v); });
    ValueSpawner::OnEnable();
}

void AssistantSpawner::OnDisable() {
    _valueConnections.Clear();
    ValueSpawner::OnDisable();
}

REGISTER_COMPONENT(AssistantSpawner) { RegisterValueSpawnerFields(type); }
