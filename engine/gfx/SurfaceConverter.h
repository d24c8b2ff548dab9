#pragma once

#include <memory>

#include "engine/gfx/SurfaceHandle.h"
#include "engine/gfx/Texture.h"

namespace engine {

// Copies between SDL surfaces (top row first, any format) and engine textures
// (RGBA, bottom row first).
class SurfaceConverter {
 public:
  // An RGBA copy of SURFACE; nullptr with SDL's error set when SDL cannot convert it.
  static SurfacePtr toRgba(SDL_Surface& surface);
  static std::shared_ptr<Texture> toTexture(SDL_Surface& surface);
  // A block of an RGBA surface, TOP counted from the surface's top row.
  static std::shared_ptr<Texture> toTexture(const SDL_Surface& rgba, int x, int top, int width,
                                            int height);
  static SurfacePtr toSurface(const Texture& texture);
};

}  // namespace engine
