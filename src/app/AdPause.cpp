/*
 * Copies the ad screen's showing flag into the engine's pause switch at every draw, while
 * registered with the current runtime.
 */
#include "app/AdPause.h"

#include "engine/core/Time.h"
#include "platform/ads/AdScreen.h"

namespace App {

AdPause::AdPause() { Engine::Runtime::Current().AddSystem(this); }

AdPause::~AdPause() {
    // The runtime may already be gone by now; time is set running either way.
    if (Engine::Runtime::HasCurrent()) Engine::Runtime::Current().RemoveSystem(this);
    Engine::Time::SetPaused(false);
}

void AdPause::OnDraw() { Engine::Time::SetPaused(Platform::Ads::AdScreen::State().showing); }

}  // namespace App
