#include "game/level/WinGoalPicture.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/render/ui/Picture.h"
#include "game/level/GameManager.h"

REGISTER_COMPONENT(WinGoalPicture) {}

void WinGoalPicture::OnEnable() {
    auto* picture = GetComponent<Engine::UI::Picture>();
    // The game manager has switched itself off at the winning merge; its goal stays.
    auto* game = context().runtime().FindObjectOfType<GameManager>();
    if (picture && game && game->winValue > 0) picture->SetSprite("puck:" + std::to_string(game->winValue));
}
