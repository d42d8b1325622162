#pragma once
// The goal panel: the target value's picture and number and, on some layouts, the count of
// obstacles still to break, which runs down to a check mark.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
namespace UI {
class Picture;
class Text;
}  // namespace UI
}  // namespace Engine

class GoalsController : public Engine::Component {
public:
    Engine::UI::Picture* puckWinImage = nullptr;    // single-goal panel
    Engine::UI::Picture* firstWinImage = nullptr;   // two-goal panel
    Engine::UI::Picture* secondWinImage = nullptr;
    Engine::UI::Text* winWalue = nullptr;
    Engine::UI::Text* firstWinValue = nullptr;
    Engine::UI::Text* secondWinWalue = nullptr;
    std::vector<std::string> puckBack;      // pictures for 64, 128, 256
    std::vector<std::string> obstacleBack;  // pictures by obstacle index
    Engine::Ref<Engine::GameObject> check;
    int secondValueCounter = 0;

    void SetGoalsScreen(int value);
    void SetGoalsScreen(int value, int secondValue, int obstacleIndex);

    void OnEnable() override;
    void OnDisable() override;

private:
    void SecondValueComplete();
    // The target picture for 64, 128 or 256; empty keeps the designed one.
    std::string TargetPicture(int value) const;
    Engine::Connection _obstacleBroken;
};
