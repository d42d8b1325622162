#pragma once
// Where played haptic taps go: the device (controller rumble in the desktop shell) or a counter.

namespace Platform {

class IHapticsBackend {
public:
    virtual ~IHapticsBackend() = default;
    virtual void Play(bool heavy) = 0;
};

}  // namespace Platform
