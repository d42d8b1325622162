#pragma once
// The game's icon: a puck drawn by the game's own renderer on a transparent square. The build
// draws the desktop's icons with it and the window shows it.
#include "engine/render/SurfacePtr.h"

namespace App {

// The first goal a player meets, and a colour that reads on light and dark desktops.
constexpr int GAME_ICON_VALUE = 64;

// `size` pixels square, ARGB8888 with alpha; nullptr when it cannot be drawn.
Engine::SurfacePtr DrawGameIcon(int size, int value = GAME_ICON_VALUE);

}  // namespace App
