#include "platform/haptics/Haptics.h"

#include "engine/core/Trace.h"

namespace Platform {

void Haptics::SetBackend(IHapticsBackend* backend) { _backend = backend; }

void Haptics::Play(bool heavy) {
    if (!_enabled) return;
    ++(heavy ? _heavy : _light);
    Engine::Trace::Record("haptic", heavy ? "heavy" : "light");
    Backend().Play(heavy);
}

void Haptics::Reset() {
    _enabled = true;
    _light = _heavy = 0;
    _backend = nullptr;
    _counting.Reset();
}

}  // namespace Platform
