#include "engine/input/Input.h"

#include <algorithm>

namespace Engine {

bool Input::GetKeyDown(const std::string& key) {
    const auto& keys = Of()._keys;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool Input::WasButtonPressed(const std::string& name) {
    const auto& buttons = Of()._buttons;
    return std::find(buttons.begin(), buttons.end(), name) != buttons.end();
}

void Input::ClearFrame() {
    _down = _up = false;
    _keys.clear();
    _buttons.clear();
}

void Input::PointerDown(Vector2 world) {
    Input& in = Of();
    in._down = true;
    in._held = true;
    in._position = world;
}

void Input::PointerMove(Vector2 world) { Of()._position = world; }

void Input::PointerUp(Vector2 world) {
    Input& in = Of();
    in._up = true;
    in._held = false;
    in._position = world;
}

void Input::Reset() {
    Input& in = Of();
    in.ClearFrame();
    in._held = false;
    in._position = {};
}

}  // namespace Engine
