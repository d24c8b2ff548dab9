#pragma once

#include <memory>

#include <SDL2/SDL_surface.h>

namespace engine {

// An owning handle for an SDL surface: pixel data in memory, no window needed.
struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace engine
