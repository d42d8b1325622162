#pragma once
// Where the window was when the game last closed: its windowed size and position and whether
// it was fullscreen. Kept in the data folder as one line, "x y width height fullscreen".
#include <optional>
#include <string>

namespace App {

struct WindowPlacement {
    int x = 0, y = 0, width = 0, height = 0;
    bool fullscreen = false;
};

// Nothing when the file is missing or not a placement this game wrote (a bad file is logged
// and ignored: the window opens at its default place).
std::optional<WindowPlacement> ReadWindowPlacement(const std::string& file);
void WriteWindowPlacement(const std::string& file, const WindowPlacement& placement);

}  // namespace App
