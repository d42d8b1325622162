#include "app/AdPause.h"

#include "engine/core/Time.h"
#include "platform/ads/AdScreen.h"

namespace App {

namespace {
struct WindowAway {
    bool away = false;
};
}  // namespace

void AdPause::SetWindowAway(bool away) { Engine::Shared<WindowAway>().away = away; }

AdPause::AdPause() { Engine::Runtime::Current().AddSystem(this); }

AdPause::~AdPause() {
    if (Engine::Runtime::HasCurrent()) Engine::Runtime::Current().RemoveSystem(this);
    Engine::Time::SetPaused(false);
}

void AdPause::OnDraw() {
    Engine::Time::SetPaused(Platform::Ads::AdScreen::Current().showing || Engine::Shared<WindowAway>().away);
}

}  // namespace App
