#pragma once
// The window's input source: mouse and touch (SDL turns the first touch into the mouse) and
// keys. A press over a clickable widget goes to the interface; any other press goes to the
// field, projected through the main camera onto the plane z = 0.
#include <SDL.h>

#include "engine/render/UiPointer.h"

namespace Engine {

class Renderer;

class SdlInput {
public:
    explicit SdlInput(const Renderer& renderer) : _renderer(renderer) {}

    // Feeds one event to Engine::Input; call before the frame that should see it.
    void HandleEvent(const SDL_Event& event);

    // Window pixel onto the field plane z = 0 (x/y world); false when the camera misses it.
    bool WindowToWorld(float x, float y, Vector2& world) const;

private:
    const Renderer& _renderer;
    UI::UiPointer _ui;
    bool _fieldPointer = false;  // the press went to the field
};

}  // namespace Engine
