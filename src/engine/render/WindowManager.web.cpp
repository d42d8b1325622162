// The page's canvas is placed by the browser; there is no X server to ask.
#include "engine/render/WindowManager.h"

namespace Engine::WindowManager {

bool MissingOnX11(SDL_Window*) { return false; }

}  // namespace Engine::WindowManager
