#pragma once

#include "engine/gfx/Texture.h"
#include "engine/render/SurfaceHandle.h"

namespace engine {

// Copies engine textures (RGBA, bottom row first) to SDL surfaces (top row first).
class SurfaceConverter {
 public:
  static SurfacePtr toSurface(const Texture& texture);
};

}  // namespace engine
