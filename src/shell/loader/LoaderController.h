#pragma once
// The start-up scene's controller: fills the bar while the publisher kit starts, looks at the
// kit every 0.2 s, then starts analytics, reports the (first) game start and loads "Game".
#include "engine/core/Component.h"
#include "engine/render/ui/Slider.h"
#include "engine/tween/TweenHandle.h"

namespace Game::Loader {

class LoaderController : public Engine::Component {
public:
    static constexpr float PublisherKitCheckInterval = 0.2f;
    static constexpr float EstimatedWaitInterval = 5.0f;

    Engine::UI::Slider* loaderSlider = nullptr;

    void Awake() override;
    void Start() override;

    bool initialized() const { return _initialized; }

private:
    Engine::Routine LoadPublisherKit();
    void LoadGameplayScene();
    void SetBar(float value);

    bool _initialized = false;
    Engine::TweenHandle _loaderTween;
};

}  // namespace Game::Loader
