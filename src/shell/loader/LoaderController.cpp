/*
 * Runs a timed bar and a polling routine side by side, with the routine deciding when loading
 * ends. The bar's tween is an estimate and its end triggers nothing; once the routine sees the
 * kit's flag it stops the tween, fills the bar and schedules the scene change. While the flag
 * stays false, the loader keeps waiting.
 */
#include "shell/loader/LoaderController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/FrameRate.h"
#include "engine/tween/Tweens.h"
#include "game/hubs/Scenes.h"
#include "kit/Velmora.h"
#include "services/analytics/AnalyticsService.h"
#include "services/config/ConfigService.h"
#include "shell/loader/LoaderData.h"

namespace Game::Loader {

using Services::Analytics::AnalyticsService;

void LoaderController::Awake() { Engine::FrameRate::SetTarget(60); }

void LoaderController::SetBar(float value) {
    if (loaderSlider) loaderSlider->SetValue(value);
}

void LoaderController::Start() {
    if (!loaderSlider) Engine::Log::Error("LoaderController: loaderSlider is not set in the scene");
    SetBar(0);
    const float from = loaderSlider ? loaderSlider->value() : 0;
    // The callback captures `this`, so the tween must not outlive the component.
    _loaderTween = Engine::Tweens::Float(from, 1, EstimatedWaitInterval, [this](float v) { SetBar(v); })
                       .SetLink(gameObject());
    StartCoroutine(LoadPublisherKit());
}

Engine::Routine LoaderController::LoadPublisherKit() {
    while (!_initialized) {
        // The wait comes before the check, so even a kit that is ready at once is noticed after
        // 0.2 s.
        co_await Engine::WaitForSeconds(PublisherKitCheckInterval);
        if (context().Get<VelmoraState>().initialized) {
            _initialized = true;
            Engine::Log::Info("PublisherKit initialized");
            // Stopped before the bar is filled, or a later tween step would pull it back below 1.
            _loaderTween.Stop(false);
            SetBar(1);
            Invoke([this] { LoadGameplayScene(); }, 0.1f);
        }
    }
}

void LoaderController::LoadGameplayScene() {
    // The debug navigation may bring the loader back: the second call says so and changes nothing.
    AnalyticsService::Initialize();
    // Asked before MarkGameStarted stores the key, which would turn the answer to false. A first
    // start sends both events.
    if (LoaderData::IsFirstGameStart()) {
        AnalyticsService::Of(context()).TrackFirstGameStart(Services::Config::ConfigService::ConfigVersion());
        LoaderData::MarkGameStarted(Services::Config::ConfigService::ConfigVersion());
    }
    AnalyticsService::Of(context()).TrackGameStart(Services::Config::ConfigService::ConfigVersion());
    Engine::SceneManager::LoadScene(Scenes::GAME);
}

REGISTER_COMPONENT_AS(Game::Loader::LoaderController, "LoaderController") {
    type.Field("loaderSlider", &LoaderController::loaderSlider);
}

}  // namespace Game::Loader
