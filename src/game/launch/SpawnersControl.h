#pragma once
// Starts every level with the queue spawner and, on some layouts, hands over to an assistant
// variant in the first window after 30 s: between 0.9 s after a launch and the next puck.
#include "engine/core/Component.h"
#include "engine/core/Connection.h"

class PuckSpawner;
class AssistantSpawner;
class RaycastAssistantSpawner;

class SpawnersControl : public Engine::Component {
public:
    static constexpr float READY_DELAY = 0.9f;

    enum class Variant { Queue, A, B };
    // The variant a layout switches to; Queue keeps the queue spawner all level.
    static Variant VariantFor(int layout);

    PuckSpawner* variantQueue = nullptr;
    AssistantSpawner* variantA = nullptr;
    RaycastAssistantSpawner* variantB = nullptr;
    float changeSpawnerTime = 30.0f;
    bool isReadyToChange = false;

    void SetSpawnerVariantA();
    void SetSpawnerVariantB();
    void SetReadyDelay();
    void SetReady() { isReadyToChange = true; }
    void SetNotReady() { isReadyToChange = false; }

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Switch(Engine::Component* variant);

    Engine::Connections _connections;
};
