/*
 * Replays the current level: a click gives a haptic tap, reports the restart to analytics and asks
 * for the interstitial, whose callback reloads the game scene.
 */
#include "game/level/ButtonRestart.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Runtime.h"
#include "engine/render/ui/Button.h"
#include "game/hubs/Keys.h"
#include "game/hubs/Scenes.h"
#include "game/level/LevelManager.h"
#include "platform/haptics/Haptics.h"
#include "services/ads/AdsService.h"
#include "services/analytics/AnalyticsService.h"

REGISTER_COMPONENT(ButtonRestart) {}

void ButtonRestart::OnEnable() {
    // Without a Button on the object nothing is connected, and RestartLevel runs only when called
    // directly.
    if (auto* button = GetComponent<Engine::UI::Button>()) _click = button->onClick.Connect([this] { RestartLevel(); });
}

void ButtonRestart::OnDisable() {
    _click.Disconnect();
}

void ButtonRestart::RestartLevel() {
    Platform::Haptics::LightTap();
    const int shown = Engine::Prefs::GetInt(Keys::Level_GUI);
    // Reported before the ad and the reload, while the counts still belong to the attempt being
    // left; after the scene load they would start afresh.
    Services::Analytics::AnalyticsService::Of(context()).TrackLevelRestart(shown, LevelManager::CurrentLevelPlayData(context()));
    Services::Ads::AdsService::ShowInterstitialAd(PLACEMENT, &ButtonRestart::LoadSameLevel);
}

// The keys stay: same layout, same shown number; the new level manager resets the counts.
void ButtonRestart::LoadSameLevel() { Engine::SceneManager::LoadScene(Scenes::GAME); }
