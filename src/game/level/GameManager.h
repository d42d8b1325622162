#pragma once
// Judges one level: sets its goals, keeps the launch control locked for the first 1.5 s,
// clears last level's field maximum, shakes the camera at merges, wins when a merge raises the
// field maximum to exactly the target, and shows the defeat screen at game over.
#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
class VirtualCamera;
namespace UI {
class Text;
}
}  // namespace Engine
class GoalsController;

class GameManager : public Engine::Component {
public:
    static constexpr float CLEAR_DELAY = 0.1f;
    static constexpr float UNLOCK_DELAY = 1.5f;
    static constexpr float FIRE_TRAIL_DELAY = 1.0f;
    static constexpr float WIN_SCREEN_DELAY = 1.2f;
    static constexpr float WIN_SHAKE_EXTRA = 1.5f;
    static constexpr float WIN_TIME_SCALE = 0.3f;
    static constexpr float SLOW_MO_DELAY = 0.25f;
    static constexpr float SLOW_MO_TIME = 0.15f;  // game time, at SLOW_MO_SCALE
    static constexpr float SLOW_MO_SCALE = 0.2f;
    static constexpr int SHAKE_PRIORITY = 2;
    static constexpr int WIN_CAM_PRIORITY = 3;

    Engine::UI::Text* levelNum = nullptr;
    Engine::UI::Text* levelNumWinPopUp = nullptr;
    Engine::UI::Text* levelNumFailPopUp = nullptr;
    Engine::Ref<Engine::GameObject> winPopUp;
    Engine::Ref<Engine::GameObject> defeatPopUp;
    int winValue = 0;
    int secondWinValue = 0;
    int indexOfObstacle = 0;
    Engine::VirtualCamera* shakecam = nullptr;
    Engine::VirtualCamera* winCam = nullptr;
    float shakeDuration = 0.2f;
    Engine::Ref<Engine::GameObject> winParticles;
    Engine::Ref<Engine::GameObject> fireTrail;
    Engine::Ref<Engine::GameObject> tutor;
    GoalsController* goalsController = nullptr;
    bool isLockControl = true;

    void SetLockControl() { isLockControl = true; }
    void UnlockControl() { isLockControl = false; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    // Tells the launch controls the lock when it changed, or first after this manager came on.
    void PublishLock();
    void DelayClearValueOnPucks();
    void Shake();
    void ShakeWin();
    void StopShake();
    void WinCheck(int value, Engine::GameObject* puck);
    void WinGame();
    void ShowFireTrail();
    void GameOver();
    void SlowMoDelay();
    void SetSlowMo();
    void UnSetSlowMo();
    void ShowWinParticles(Engine::GameObject* parent);
    // "level " and the shown level number.
    static std::string LevelText();
    Engine::InvokeId _unsetSlowMoCall;
    bool _isLost = false;
    bool _lockPublished = false;
    Engine::Connections _connections;
};
