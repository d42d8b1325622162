/*
 * Counts, traces and forwards haptic taps for the current game. Each call looks up that game's
 * shared state; a tap has to pass the switch first, then reaches the count, the trace and the
 * backend in that order.
 */
#include "platform/haptics/Haptics.h"

#include "engine/core/Context.h"
#include "engine/core/Trace.h"
#include "platform/haptics/CountingHapticsBackend.h"

namespace Platform {

struct HapticsState {
    bool enabled = true;
    int light = 0, heavy = 0;
    IHapticsBackend* backend = nullptr;
    CountingHapticsBackend counting;
};

namespace {

HapticsState& Current() { return Engine::Shared<HapticsState>(); }

}  // namespace

void Haptics::SetEnabled(bool on) { Current().enabled = on; }
bool Haptics::IsEnabled() { return Current().enabled; }

void Haptics::SetBackend(IHapticsBackend* backend) { Current().backend = backend; }

IHapticsBackend& Haptics::Backend() {
    HapticsState& s = Current();
    // The fallback counter lives inside the state, so Play has a target even when no backend is
    // set.
    return s.backend ? *s.backend : s.counting;
}

int Haptics::LightCount() { return Current().light; }
int Haptics::HeavyCount() { return Current().heavy; }

void Haptics::Play(bool heavy) {
    HapticsState& s = Current();
    if (!s.enabled) return;
    ++(heavy ? s.heavy : s.light);
    Engine::Trace::Record("haptic", heavy ? "heavy" : "light");
    Backend().Play(heavy);
}

// Replacing the whole state also drops the backend pointer, without deleting the backend.
void Haptics::Reset() { Current() = HapticsState{}; }

}  // namespace Platform
