/*
 * Recomputes the pause once a frame from both causes together, so a closing ad cannot resume a
 * game whose window is still away.
 */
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

AdPause::AdPause() : _context(Engine::Context::Current()) { _context.runtime().AddSystem(this); }

AdPause::~AdPause() {
    // Without a runtime there is no system list left to leave.
    if (_context.hasRuntime()) _context.runtime().RemoveSystem(this);
    _context.clocks.paused = false;  // its own game's, whichever is current
}

void AdPause::OnDraw() {
    Engine::Time::SetPaused(Platform::Ads::AdScreen::Current().showing || Engine::Shared<WindowAway>().away);
}

}  // namespace App
