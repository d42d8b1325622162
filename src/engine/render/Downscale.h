#pragma once
// Shrinks a picture for thumbnails: each output pixel is the average of the source pixels it
// covers, so thin lines fade instead of vanishing as they would under nearest sampling.
#include "engine/render/SurfacePtr.h"

namespace Engine {

// A copy `width` pixels wide with the source's aspect (height at least 1), in 32-bit ARGB;
// null when `width` is not between 1 and the source's width or SDL fails.
SurfacePtr ScaledToWidth(SDL_Surface* source, int width);

}  // namespace Engine
