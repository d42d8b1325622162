#pragma once
// The game's colours. Puck values stay apart in hue and lightness for players with red-green
// or blue-yellow colour blindness too; field elements use muted tones that never compete with
// the pucks.
#include <string>

#include "engine/core/Color.h"

namespace Engine::Palette {

// Colour of the puck carrying `value` (2, 4, ... 4096; other values get the nearest look).
Color PuckColor(int value);
// Text colour that reads on PuckColor(value).
Color PuckTextColor(int value);
// Named entries ("puck2" ... "puck4096", "wall", "ice", "holder", "pyramid", "sphere",
// "hazard", "area_slow", "area_push", "area_capture", "bumper", "mover", "floor", "aim",
// "background", "panel", "button", "accent", "text", "danger", "fail_line", "danger_zone"). False when unknown.
bool Find(const std::string& name, Color& out);
// Relative luminance (0..1), used by tests to keep the palette readable.
float Luminance(Color c);
// WCAG contrast ratio of two opaque colours, 1 to 21.
float ContrastRatio(Color a, Color b);

}  // namespace Engine::Palette
