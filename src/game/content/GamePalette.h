#pragma once
// The game's colours. Puck values stay apart in hue and lightness for players with red-green
// or blue-yellow colour blindness too; field elements use muted tones that never compete with
// the pucks. Every entry is registered with Engine::Palette by name ("puck2" ... "puck4096",
// "wall", "ice", "holder", "pyramid", "sphere", "hazard", "area_slow", "area_push",
// "area_capture", "bumper", "mover", "floor", "aim", "background", "panel", "button", "accent",
// "text", "danger", "fail_line", "danger_zone").
#include "engine/core/Color.h"

namespace GamePalette {

// Colour of the puck carrying `value` (2, 4, ... 4096; other values get the nearest look).
Engine::Color PuckColor(int value);
// Text colour that reads on PuckColor(value).
Engine::Color PuckTextColor(int value);

}  // namespace GamePalette
