/*
 * Holds at most one SDL game controller open and plays each tap as a rumble on it, doing nothing
 * while none is open.
 */
#include "platform/haptics/RumbleHaptics.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace Platform {

RumbleHaptics::RumbleHaptics() {
    _subsystem = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!_subsystem) return;
    for (int i = 0; i < SDL_NumJoysticks() && !_controller; ++i) ControllerAdded(i);
}

RumbleHaptics::~RumbleHaptics() {
    if (_controller) SDL_GameControllerClose(_controller);
    // SDL counts subsystem starts, so the quit is paired with a successful start only, and comes
    // after the controller is closed.
    if (_subsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void RumbleHaptics::ControllerAdded(int deviceIndex) {
    if (_controller || !_subsystem || !SDL_IsGameController(deviceIndex)) return;
    _controller = SDL_GameControllerOpen(deviceIndex);
    if (_controller) Engine::Log::Info(std::string("Haptics on controller: ") + SDL_GameControllerName(_controller));
}

void RumbleHaptics::ControllerRemoved(int instanceId) {
    if (!_controller) return;
    SDL_Joystick* joystick = SDL_GameControllerGetJoystick(_controller);
    // Removal names an instance ID, not the device index used for opening, so the loss of another
    // device leaves this controller open.
    if (joystick && SDL_JoystickInstanceID(joystick) == instanceId) {
        SDL_GameControllerClose(_controller);
        _controller = nullptr;
    }
}

void RumbleHaptics::Play(bool heavy) {
    if (!_controller) return;
    if (heavy) SDL_GameControllerRumble(_controller, 0xC000, 0xFFFF, 120);
    else SDL_GameControllerRumble(_controller, 0x2800, 0x6000, 35);
}

}  // namespace Platform
