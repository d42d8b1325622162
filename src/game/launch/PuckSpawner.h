#pragma once
// The queue spawner: the next control puck is the next template of a designer-made queue
// that repeats, created a fixed delay after each launch.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Math.h"

namespace Engine {
class GameObject;
class Template;
}  // namespace Engine

class PuckSpawner : public Engine::Component {
public:
    Engine::Quaternion startAngle = Engine::Quaternion::Euler(-90, 0, 0);
    float respawnTime = 1.0f;
    Engine::GameObject* puckLocker = nullptr;
    std::vector<const Engine::Template*> pucksQueue;
    int queueIndex = 0;

    // Layouts whose queue does not start at the designer's index.
    static int StartQueueIndex(int layout, int designerIndex);

    bool IsGameOver() const { return _isGameOver; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void CreatePuck();
    void DelayCreatePuck();
    void HideLocker();
    void SetGameOver();

private:
    bool _isGameOver = false;
    Engine::Connections _connections;
};
