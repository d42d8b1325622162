/*
 * Fills one of two goal panels and counts down the obstacles of the second goal. The caller picks
 * the panel by the SetGoalsScreen overload: one value for the single goal, three for the pair,
 * which also loads the counter. From then on each obstacle event lowers the counter while the
 * component is enabled. The widgets are optional and are tested before use, so a scene may leave
 * some of them out.
 */
#include "game/level/GoalsController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/content/GamePalette.h"
#include "engine/render/ui/Picture.h"
#include "engine/render/ui/Text.h"
#include "game/hubs/IceEvents.h"

REGISTER_COMPONENT(GoalsController) {
    type.Field("puckWinImage", &GoalsController::puckWinImage)
        .Field("firstWinImage", &GoalsController::firstWinImage)
        .Field("secondWinImage", &GoalsController::secondWinImage)
        .Field("winWalue", &GoalsController::winWalue)
        .Field("firstWinValue", &GoalsController::firstWinValue)
        .Field("secondWinWalue", &GoalsController::secondWinWalue)
        .Field("puckBack", &GoalsController::puckBack)
        .Field("obstacleBack", &GoalsController::obstacleBack)
        .Field("check", &GoalsController::check)
        .Field("secondValueCounter", &GoalsController::secondValueCounter);
}

// The connection lasts as long as the component is on; obstacles broken while it is off are not
// counted.
void GoalsController::OnEnable() {
    _obstacleBroken = context().Get<IceEvents>().OnDestroyObstacleCounter.Connect([this] { SecondValueComplete(); });
}

void GoalsController::OnDisable() { _obstacleBroken.Disconnect(); }

// Maps 64, 128 and 256 to entries 0, 1 and 2. Another value, such as 512, gets SIZE_MAX, which
// fails the bounds test and gives an empty string; a list that is too short ends the same way.
std::string GoalsController::TargetPicture(int value) const {
    const size_t i = value == 64 ? 0 : value == 128 ? 1 : value == 256 ? 2 : SIZE_MAX;
    return i < puckBack.size() ? puckBack[i] : std::string();
}

void GoalsController::SetGoalsScreen(int value) {
    if (!puckWinImage) return;
    if (auto picture = TargetPicture(value); !picture.empty()) puckWinImage->SetSprite(picture);
    if (winWalue) {
        winWalue->SetText(std::to_string(value));
        winWalue->color = GamePalette::PuckTextColor(value);  // the number reads on the puck's colour
    }
    // Switched on last, when the picture and the number are already in place.
    puckWinImage->gameObject()->SetActive(true);
}

void GoalsController::SetGoalsScreen(int value, int secondValue, int obstacleIndex) {
    if (firstWinImage) {
        if (auto picture = TargetPicture(value); !picture.empty()) firstWinImage->SetSprite(picture);
        firstWinImage->gameObject()->SetActive(true);
    }
    if (secondWinImage) {
        // An index outside the list leaves the sprite as it is, and the image is still switched
        // on.
        if (obstacleIndex >= 0 && static_cast<size_t>(obstacleIndex) < obstacleBack.size())
            secondWinImage->SetSprite(obstacleBack[static_cast<size_t>(obstacleIndex)]);
        secondWinImage->gameObject()->SetActive(true);
    }
    if (firstWinValue) {
        firstWinValue->SetText(std::to_string(value));
        firstWinValue->color = GamePalette::PuckTextColor(value);
    }
    if (secondWinWalue) secondWinWalue->SetText(std::to_string(secondValue));
    // Set even if the number widget is missing, because the check mark depends on the counter and
    // not on the text.
    secondValueCounter = secondValue;
}

// A count of 2 goes to 1, then to 0, where the number is hidden and the check mark appears. A
// further break takes it to -1 and the clamp brings it back to 0, so the counter does not stay
// negative.
void GoalsController::SecondValueComplete() {
    --secondValueCounter;
    if (secondValueCounter <= 0) {
        secondValueCounter = 0;
        if (secondWinWalue) secondWinWalue->gameObject()->SetActive(false);
        if (check) check->SetActive(true);
    }
    if (secondWinWalue) secondWinWalue->SetText(std::to_string(secondValueCounter));
}
