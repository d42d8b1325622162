/*
 * Asks SDL's current video driver whether it has a real display, ruling out the drivers that draw
 * without a screen.
 */
#include "engine/render/Display.h"

#include <SDL.h>

#include <cstring>

namespace Engine::Display {

bool CanOpen() {
    const bool wasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!wasUp && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool real = driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0 &&
                      SDL_GetNumVideoDisplays() > 0;
    // Only a subsystem started here is stopped, so a caller's running video survives the check.
    if (!wasUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return real;
}

}  // namespace Engine::Display
