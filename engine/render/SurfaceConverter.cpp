/*
 * Allocates a 32-bit RGBA surface of the texture's size, fills it in reverse row order and gives
 * it to the caller; a failed allocation throws.
 */
#include "engine/render/SurfaceConverter.h"

#include <cstring>
#include <stdexcept>

namespace engine {

SurfacePtr SurfaceConverter::toSurface(const Texture& texture) {
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, texture.width(), texture.height(), 32,
                                                    SDL_PIXELFORMAT_RGBA32));
  if (!surface) throw std::runtime_error(std::string("cannot make a surface: ") + SDL_GetError());
  const size_t rowBytes = static_cast<size_t>(texture.width()) * 4;
  for (int row = 0; row < texture.height(); ++row) {
    const uint8_t* source =
        texture.bytes() + static_cast<size_t>(texture.height() - 1 - row) * rowBytes;
    // In a texture 3 rows high, row 0 takes source row 2. The target steps by pitch, which may
    // exceed rowBytes.
    std::memcpy(static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(row) * surface->pitch,
                source, rowBytes);
  }
  return surface;
}

}  // namespace engine
