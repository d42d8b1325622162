#pragma once
// Writes an SDL surface as a PNG, through the atomic file writer.
#include <string>

struct SDL_Surface;

namespace Engine {

// Returns an empty string on success, else what failed.
std::string WritePng(SDL_Surface* surface, const std::string& path);

}  // namespace Engine
