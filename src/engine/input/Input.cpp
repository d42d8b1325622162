#include "engine/input/Input.h"

#include <algorithm>

namespace Engine {

bool Input::GetKeyDown(const std::string& key) {
    return std::find(_keys.begin(), _keys.end(), key) != _keys.end();
}

bool Input::WasButtonPressed(const std::string& name) {
    return std::find(_buttons.begin(), _buttons.end(), name) != _buttons.end();
}

void Input::EndFrame() {
    _down = _up = false;
    _keys.clear();
    _buttons.clear();
}

void Input::PointerDown(Vector2 world) {
    _down = true;
    _held = true;
    _position = world;
}

void Input::PointerMove(Vector2 world) { _position = world; }

void Input::PointerUp(Vector2 world) {
    _up = true;
    _held = false;
    _position = world;
}

void Input::Reset() {
    EndFrame();
    _held = false;
    _position = {};
}

}  // namespace Engine
