/*
 * Moves the player on to the next level: a click gives a haptic tap and asks for the interstitial,
 * whose callback stores the new progress and reloads the game scene.
 */
#include "game/level/ButtonContinue.h"

#include <limits>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Runtime.h"
#include "engine/render/ui/Button.h"
#include "game/hubs/Keys.h"
#include "game/hubs/Scenes.h"
#include "game/level/LevelGoals.h"
#include "platform/haptics/Haptics.h"
#include "services/ads/AdsService.h"

REGISTER_COMPONENT(ButtonContinue) {}

void ButtonContinue::OnEnable() {
    if (auto* button = GetComponent<Engine::UI::Button>()) _click = button->onClick.Connect([this] { NextLevel(); });
}

void ButtonContinue::OnDisable() {
    _click.Disconnect();
}

void ButtonContinue::NextLevel() {
    Platform::Haptics::LightTap();
    // The callback is a static function, so it holds no pointer to this button and can run after
    // the button is gone.
    Services::Ads::AdsService::ShowInterstitialAd(PLACEMENT, &ButtonContinue::LoadNextLevel);
}

void ButtonContinue::LoadNextLevel() {
    const int level = Engine::Prefs::GetInt(Keys::Level);
    const int shown = Engine::Prefs::GetInt(Keys::Level_GUI);
    // Both keys are written before the scene loads, so the new level reads them updated. From
    // layout 33 with shown number 40, the next is layout 1 shown as 41.
    Engine::Prefs::SetInt(Keys::Level, level >= LevelGoals::LAYOUT_COUNT ? 1 : level + 1);
    // The shown number only grows; at the largest int it stays there rather than overflow.
    Engine::Prefs::SetInt(Keys::Level_GUI, shown < std::numeric_limits<int>::max() ? shown + 1 : shown);
    Engine::SceneManager::LoadScene(Scenes::GAME);
}
