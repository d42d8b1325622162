#pragma once
// The backend of headless runs and tests: it only counts what it was asked to play.
#include "platform/haptics/IHapticsBackend.h"

namespace Platform {

class CountingHapticsBackend : public IHapticsBackend {
public:
    void Play(bool heavy) override { ++(heavy ? heavyCount : lightCount); }
    void Reset() { lightCount = heavyCount = 0; }

    int lightCount = 0;
    int heavyCount = 0;
};

}  // namespace Platform
