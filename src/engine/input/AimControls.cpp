#include "engine/input/AimControls.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace Engine {
namespace {

// A stick at rest reads a little off centre.
constexpr float DEAD_ZONE = 0.2f;

float Stick(Sint16 value) {
    const float v = static_cast<float>(value) / 32767.0f;
    if (std::fabs(v) < DEAD_ZONE) return 0;
    return std::clamp((v - std::copysign(DEAD_ZONE, v)) / (1 - DEAD_ZONE), -1.0f, 1.0f);
}

// -1 turn left / pull less, +1 turn right / pull more, 0 not an aiming key.
void KeyDirection(SDL_Keycode key, int& turn, int& pull) {
    turn = pull = 0;
    switch (key) {
        case SDLK_LEFT: case SDLK_a: turn = -1; break;
        case SDLK_RIGHT: case SDLK_d: turn = 1; break;
        case SDLK_UP: case SDLK_w: pull = -1; break;
        case SDLK_DOWN: case SDLK_s: pull = 1; break;
        default: break;
    }
}

}  // namespace

AimControls::AimControls() {
    _subsystem = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!_subsystem) Log::Info(std::string("No game controllers: ") + SDL_GetError());
}

AimControls::~AimControls() {
    for (auto& [id, controller] : _controllers) SDL_GameControllerClose(controller);
    if (_subsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

Vector2 AimControls::pull() const {
    const float a = _angle * DEG2RAD;
    // Turning right sends the shot right: the pull, opposite to the flight, goes left.
    return {-std::sin(a) * _length, -std::cos(a) * _length};
}

void AimControls::Begin() {
    if (!_aiming) {
        // The drag starts at rest; the first pull shows from the next frame on, since the
        // launch measures a drag from where the pointer went down.
        _angle = 0;
        _length = FIRST_PULL;
        _aiming = true;
        Input::PointerDown(_origin);
        _placeNextFrame = true;
        _pressedThisFrame = true;
        return;
    }
    // Pressed again on every fresh aim key: a press the launch missed (no puck was ready yet)
    // is made good, and one it saw keeps the ring where it is.
    Input::PointerDown(_origin + pull());
}

void AimControls::Release() {
    if (_aiming) Input::PointerUp(_origin + pull());
    _aiming = false;
}

bool AimControls::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            const SDL_Keycode key = e.key.keysym.sym;
            if (key == SDLK_SPACE || key == SDLK_RETURN || key == SDLK_KP_ENTER) {
                if (down && !e.key.repeat && _aiming) {
                    Release();
                    return true;
                }
                return false;
            }
            int turn = 0, pull = 0;
            KeyDirection(key, turn, pull);
            if (!turn && !pull) return false;
            if (e.key.repeat) return true;
            int& held = turn < 0 ? _left : turn > 0 ? _right : pull < 0 ? _up : _down;
            held = down ? 1 : 0;
            _keyTurn = static_cast<float>(_right - _left);
            _keyPull = static_cast<float>(_down - _up);
            if (down) Begin();
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            if (!_subsystem) return false;
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
                if (_controllers.count(id)) SDL_GameControllerClose(c);  // already open
                else {
                    _controllers[id] = c;
                    Log::Info(std::string("Game controller: ") + (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?"));
                }
            }
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = _controllers.find(e.cdevice.which);
            if (it == _controllers.end()) return true;
            SDL_GameControllerClose(it->second);
            _controllers.erase(it);
            _stickTurn = _stickPull = _padTurn = _padPull = 0;
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const float v = Stick(e.caxis.value);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) _stickTurn = v;
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) _stickPull = v;
            else return false;
            if (v != 0) Begin();
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_A:
                    if (down && _aiming) Release();
                    return true;
                case SDL_CONTROLLER_BUTTON_B:
                    if (down && _aiming) {
                        _length = 0;  // a pull too short to launch: the puck stays
                        Release();
                    }
                    return true;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT: _padTurn = down ? -1.0f : 0.0f; break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: _padTurn = down ? 1.0f : 0.0f; break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP: _padPull = down ? -1.0f : 0.0f; break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN: _padPull = down ? 1.0f : 0.0f; break;
                default: return false;
            }
            if (down) Begin();
            return true;
        }
        default:
            return false;
    }
}

void AimControls::Update(float dt) {
    if (!_aiming) return;
    if (_pressedThisFrame) {
        _pressedThisFrame = false;
        return;
    }
    if (_placeNextFrame) {
        _placeNextFrame = false;
        Input::PointerMove(_origin + pull());
    }
    const float turn = std::clamp(_keyTurn + _stickTurn + _padTurn, -1.0f, 1.0f);
    const float pulling = std::clamp(_keyPull + _stickPull + _padPull, -1.0f, 1.0f);
    if (turn == 0 && pulling == 0) return;
    // Turned within the half circle below the puck: a pull upwards would shoot at the player.
    _angle = std::clamp(_angle + turn * TURN_RATE * dt, -85.0f, 85.0f);
    _length = std::clamp(_length + pulling * PULL_RATE * dt, 0.0f, LONGEST_PULL);
    Input::PointerMove(_origin + pull());
}

}  // namespace Engine
