#pragma once
// An SDL surface that frees itself.
#include <SDL_surface.h>

#include <memory>

namespace Engine {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

}  // namespace Engine
