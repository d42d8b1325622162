#pragma once
// Counts the fail sensors that report a hit and looks at the count every 0.05 s of game time:
// above `warningValue` the warning shows, above `criticalValue` the game freezes once behind
// the modal screen, and when every sensor reports the level is over (once). After the level is
// won or lost only the warning follows the count.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Engine {
class GameObject;
namespace UI {
class Button;
}
}  // namespace Engine
class FailChecker;

class FailController final : public Engine::Component {
public:
    static constexpr float CHECK_INTERVAL = 0.05f;

    Engine::Ref<Engine::GameObject> warningArea;
    Engine::Ref<Engine::GameObject> modalScreen;
    std::vector<FailChecker*> isClose;               // the level's sensors
    std::vector<Engine::GameObject*> container;      // sensors reporting now, each once
    float warningValue = 25;
    float criticalValue = 30;

    void AddChecker(Engine::GameObject* checker);
    void RemoveChecker(Engine::GameObject* checker);
    void ClearAllCheckers();
    void HideModalScreen();
    // The modal screen's button.
    void TimeNormalize();

    bool IsGameOverFired() const { return _isGameOver; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void Check();
    // The modal screen's button ("modal_ok"), if the screen has one.
    Engine::UI::Button* ModalButton() const;
    Engine::Routine CheckOnInterval();

    Engine::RoutineId _routine;
    bool _isGameOver = false;
    bool _isWon = false;  // a won level is not lost afterwards, nor frozen behind the modal screen
    Engine::Connections _connections;
};
