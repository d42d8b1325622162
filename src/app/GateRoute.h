#pragma once
// Which way a window's pointer or key event goes: the ad overlay keeps its presses, early
// presses and keys during an ad go nowhere, the rest reaches the game. Shared by the desktop
// window and the browser page.
#include <SDL.h>

#include "engine/input/PressGate.h"

namespace Engine {
class Renderer;
}

namespace App {

Engine::PressGate::Route RouteThroughGate(Engine::PressGate& gate, const SDL_Event& e, const Engine::Renderer& renderer);

}  // namespace App
