/*
 * Passes each haptic tap through one game's shared state, where the switch is tested first, so a
 * silenced tap leaves no count, no trace entry and no backend call.
 */
#include "platform/haptics/Haptics.h"

#include "engine/core/Context.h"
#include "engine/core/Trace.h"
#include "platform/haptics/CountingHapticsBackend.h"

namespace Platform {

namespace {

// The haptics of one game.
struct HapticsState {
    bool enabled = true;
    int light = 0, heavy = 0;
    IHapticsBackend* backend = nullptr;
    CountingHapticsBackend counting;
};

HapticsState& S() { return Engine::Shared<HapticsState>(); }

}  // namespace

void Haptics::SetEnabled(bool on) { S().enabled = on; }
bool Haptics::IsEnabled() { return S().enabled; }

void Haptics::SetBackend(IHapticsBackend* backend) { S().backend = backend; }

IHapticsBackend& Haptics::Backend() {
    HapticsState& s = S();
    return s.backend ? *s.backend : s.counting;
}

int Haptics::LightCount() { return S().light; }
int Haptics::HeavyCount() { return S().heavy; }

void Haptics::Play(bool heavy) {
    HapticsState& s = S();
    if (!s.enabled) return;
    ++(heavy ? s.heavy : s.light);
    Engine::Trace::Record("haptic", heavy ? "heavy" : "light");
    Backend().Play(heavy);
}

// Assigning a fresh state also zeroes the built-in counting backend and forgets the pointer to an
// outside backend, which is itself neither called nor destroyed.
void Haptics::Reset() { S() = HapticsState{}; }

}  // namespace Platform
