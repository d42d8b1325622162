#pragma once
// The game's haptic taps. One global switch, on when the process starts, silences every tap;
// a tap that is played goes to the backend and into the trace ("haptic", "light"/"heavy").
#include "platform/haptics/CountingHapticsBackend.h"

namespace Platform {

class Haptics {
public:
    static void LightTap() { Play(false); }
    static void HeavyTap() { Play(true); }

    static void SetEnabled(bool on) { _enabled = on; }
    static bool IsEnabled() { return _enabled; }

    // Not owned; nullptr returns to the counting backend. The caller clears it before the
    // backend dies.
    static void SetBackend(IHapticsBackend* backend);
    static IHapticsBackend& Backend() { return _backend ? *_backend : _counting; }

    // Taps played since the last Reset, whatever the backend.
    static int LightCount() { return _light; }
    static int HeavyCount() { return _heavy; }

    // Switch on, counts zero, counting backend: the state a process starts with.
    static void Reset();

private:
    static void Play(bool heavy);

    static inline bool _enabled = true;
    static inline int _light = 0, _heavy = 0;
    static inline IHapticsBackend* _backend = nullptr;
    static inline CountingHapticsBackend _counting;
};

}  // namespace Platform
