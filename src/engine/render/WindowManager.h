#pragma once
// Whether a window manager looks after the window. Without one (a bare X server) nobody acts
// on a fullscreen request: SDL then believes the window fills the screen while the server
// still shows it at its old size, so the game makes the window cover the screen itself.
struct SDL_Window;

namespace Engine::WindowManager {

// True on X11 when no window manager announces itself on the root window; false elsewhere.
bool MissingOnX11(SDL_Window* window);

}  // namespace Engine::WindowManager
