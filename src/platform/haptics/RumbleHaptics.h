#pragma once
// Haptic taps as game-controller rumble: a short soft pulse for a light tap, a longer strong
// one for a heavy tap. Without a controller the taps go nowhere (the facade still counts and
// traces them). Controllers may come and go while the game runs.
#include "platform/haptics/IHapticsBackend.h"

struct _SDL_GameController;

namespace Platform {

class RumbleHaptics : public IHapticsBackend {
public:
    RumbleHaptics();  // opens the first connected controller, if any
    ~RumbleHaptics() override;
    RumbleHaptics(const RumbleHaptics&) = delete;
    RumbleHaptics& operator=(const RumbleHaptics&) = delete;

    void Play(bool heavy) override;
    // From the window's event loop: SDL_CONTROLLERDEVICEADDED / REMOVED.
    void ControllerAdded(int deviceIndex);
    void ControllerRemoved(int instanceId);
    bool HasController() const { return _controller != nullptr; }

private:
    _SDL_GameController* _controller = nullptr;
    bool _subsystem = false;
};

}  // namespace Platform
