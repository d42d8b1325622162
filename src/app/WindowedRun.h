#pragma once
// The desktop window around the game: portrait 9:16, resizable with black bars, mouse and
// touch, aiming by keys and game controller, F11 for fullscreen, Escape reaches the game as the key "escape" (the settings
// screen), sound through SDL, controller rumble as haptics. Closing the window saves
// progress (Runtime::Shutdown).
#include <functional>
#include <string>

namespace App {

struct WindowedOptions {
    double seconds = 0;        // > 0: the window closes itself after this much real time
    std::string screenshot;    // non-empty: a PNG of the last frame, written before exit
    int width = 540, height = 960;
    std::string renderer = "auto";  // "auto", "software" or "accelerated"
    // Runs before every frame (a script player can press buttons and move the pointer).
    std::function<void()> beforeFrame;
};

// The Runtime (and its systems) must be current. `startGame` runs once the window, renderer
// and sound are up (it loads the first scene). Returns the process exit code.
int RunWindowed(const WindowedOptions& options, const std::function<void()>& startGame);

// Whether a window can be opened here (a display is reachable).
bool CanOpenWindow();

}  // namespace App
