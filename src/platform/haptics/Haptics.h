#pragma once
// The game's haptic taps. One switch per game, on when it starts, silences every tap; a tap
// that is played goes to the backend and into the trace ("haptic", "light"/"heavy").
#include "platform/haptics/IHapticsBackend.h"

namespace Platform {

// The per-game slot the facade reads: the switch, the counts and the backend.
struct HapticsState;

class Haptics {
public:
    static void LightTap() { Play(false); }
    static void HeavyTap() { Play(true); }

    static void SetEnabled(bool on);
    static bool IsEnabled();

    // Not owned; nullptr returns to the counting backend. The caller clears it before the
    // backend dies.
    static void SetBackend(IHapticsBackend* backend);
    static IHapticsBackend& Backend();

    // Taps played in this game since its start or the last Reset, whatever the backend.
    static int LightCount();
    static int HeavyCount();

    // Switch on, counts zero, counting backend: the state a game starts with.
    static void Reset();

private:
    static void Play(bool heavy);
};

}  // namespace Platform
