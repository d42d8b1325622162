#pragma once
// Named colours that materials, widgets and the renderer look up ("background", "panel", ...).
// The engine holds no colours of its own: the game registers its palette at static
// initialization (game/content), and the table is only read afterwards.
#include <string>

#include "engine/core/Color.h"

namespace Engine::Palette {

// Adds or replaces the entry `name`; meant for static initialization.
void Register(const std::string& name, Color color);
// False when no entry of that name was registered.
bool Find(const std::string& name, Color& out);
// Relative luminance (0..1), used by tests to keep the palette readable.
float Luminance(Color c);
// WCAG contrast ratio of two opaque colours, 1 to 21.
float ContrastRatio(Color a, Color b);

}  // namespace Engine::Palette
