/*
 * Holds the current context's pointer, key and button state: input sources write it, game code
 * polls it, and ClearFrame ends each frame's presses.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace Engine {

bool Input::GetKeyDown(const std::string& key) {
    const auto& keys = Current()._keys;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool Input::WasButtonPressed(const std::string& name) {
    const auto& buttons = Current()._buttons;
    return std::find(buttons.begin(), buttons.end(), name) != buttons.end();
}

void Input::ClearFrame() {
    // _held and _position stay, so a drag carries on across frames.
    _down = _up = false;
    _keys.clear();
    _buttons.clear();
}

void Input::PointerDown(Vector2 world) {
    Input& in = Current();
    in._down = true;
    in._held = true;
    in._position = world;
}

void Input::PointerMove(Vector2 world) { Current()._position = world; }

void Input::PointerUp(Vector2 world) {
    Input& in = Current();
    // _down is kept, so a tap within one frame reports both down and up.
    in._up = true;
    in._held = false;
    in._position = world;
}

void Input::Reset() {
    Input& in = Current();
    in.ClearFrame();
    // Dropped without setting _up, so no release is reported.
    in._held = false;
    in._position = {};
}

}  // namespace Engine
