/*
 * Decides when the queue spawner hands over, and to which assistant. A puck on the field closes
 * the window for the change, and the check event opens it after a delay, while Update counts a
 * timer down. Once the time is up with the window open, the layout stored in the preferences picks
 * the variant, and the handover switches this component off.
 */
#include "game/launch/SpawnersControl.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Context.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "game/hubs/Keys.h"
#include "game/hubs/LaunchEvents.h"
#include "game/launch/AssistantSpawner.h"
#include "game/launch/PuckSpawner.h"
#include "game/launch/RaycastAssistantSpawner.h"

SpawnersControl::Variant SpawnersControl::VariantFor(int layout) {
    if (layout >= 2 && layout <= 18) {
        if (layout % 3 == 2) return Variant::B;  // 2, 5, 8, 11, 14, 17
        if (layout % 3 == 0) return Variant::A;  // 3, 6, 9, 12, 15, 18
    }
    // Layout 1, everything from 19 up and the layouts with remainder 1 in between (4, 7, 10, 13,
    // 16) end here.
    return Variant::Queue;
}

void SpawnersControl::OnEnable() {
    LaunchEvents& events = context().Get<LaunchEvents>();
    _connections += events.OnPuckOnField.Connect([this] { SetNotReady(); });
    _connections += events.OnCheckToChangeSpawner.Connect([this] { SetReadyDelay(); });
}

void SpawnersControl::OnDisable() { _connections.Clear(); }
void SpawnersControl::OnDestroy() { _connections.Clear(); }

void SpawnersControl::Start() {
    if (variantQueue) variantQueue->SetEnabled(true);
}

void SpawnersControl::Update() {
    changeSpawnerTime -= Engine::Time::deltaTime();
    // A timer that runs out while the window is closed stays below zero, so the change comes in
    // the first frame after the window opens.
    if (changeSpawnerTime >= 0 || !isReadyToChange) return;
    switch (VariantFor(Engine::Prefs::GetInt(Keys::Level))) {
        case Variant::A: SetSpawnerVariantA(); break;
        case Variant::B: SetSpawnerVariantB(); break;
        case Variant::Queue: break;
    }
}

void SpawnersControl::Switch(Engine::Component* variant) {
    // The queue goes off before the variant comes on, so the handover does not leave both
    // answering the same launch.
    if (variantQueue) variantQueue->SetEnabled(false);
    if (variant) variant->SetEnabled(true);
    SetEnabled(false);
}

void SpawnersControl::SetSpawnerVariantA() { Switch(variantA); }
void SpawnersControl::SetSpawnerVariantB() { Switch(variantB); }

void SpawnersControl::SetReadyDelay() {
    Invoke([this] { SetReady(); }, READY_DELAY);
}

REGISTER_COMPONENT(SpawnersControl) {
    type.Field("variantQueue", &SpawnersControl::variantQueue)
        .Field("variantA", &SpawnersControl::variantA)
        .Field("variantB", &SpawnersControl::variantB)
        .Field("changeSpawnerTime", &SpawnersControl::changeSpawnerTime)
        .Field("isReadyToChange", &SpawnersControl::isReadyToChange);
}
