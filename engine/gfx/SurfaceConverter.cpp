/*
 * Copies pixels between SDL surfaces and textures, reversing the row order each way. A surface of
 * any format first goes through toRgba, so the block copy can count on four bytes a pixel in RGBA
 * order. Failures of SDL to convert or create a surface become std::runtime_error, except in
 * toRgba, which hands back an empty pointer.
 */
#include "engine/gfx/SurfaceConverter.h"

#include <cstring>
#include <stdexcept>

namespace engine {

SurfacePtr SurfaceConverter::toRgba(SDL_Surface& surface) {
  return SurfacePtr(SDL_ConvertSurfaceFormat(&surface, SDL_PIXELFORMAT_RGBA32, 0));
}

std::shared_ptr<Texture> SurfaceConverter::toTexture(SDL_Surface& surface) {
  SurfacePtr rgba = toRgba(surface);
  if (!rgba) throw std::runtime_error(std::string("cannot convert a picture: ") + SDL_GetError());
  return toTexture(*rgba, 0, 0, rgba->w, rgba->h);
}

// The block must lie inside the surface, which must already be RGBA32: the offsets below are used
// unchecked.
std::shared_ptr<Texture> SurfaceConverter::toTexture(const SDL_Surface& rgba, int x, int top,
                                                     int width, int height) {
  auto texture = std::make_shared<Texture>(width, height, Color::clear());
  const auto* pixels = static_cast<const uint8_t*>(rgba.pixels);
  for (int row = 0; row < height; ++row) {
    const uint8_t* source = pixels + static_cast<size_t>(top + row) * rgba.pitch + x * 4;
    // In a block 3 rows high, source row 0 lands in texture row 2 and row 2 in row 0.
    uint8_t* target = texture->bytes() + static_cast<size_t>(height - 1 - row) * width * 4;
    std::memcpy(target, source, static_cast<size_t>(width) * 4);
  }
  return texture;
}

SurfacePtr SurfaceConverter::toSurface(const Texture& texture) {
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, texture.width(), texture.height(), 32,
                                                    SDL_PIXELFORMAT_RGBA32));
  if (!surface) throw std::runtime_error(std::string("cannot make a surface: ") + SDL_GetError());
  const size_t rowBytes = static_cast<size_t>(texture.width()) * 4;
  for (int row = 0; row < texture.height(); ++row) {
    const uint8_t* source = texture.bytes() + static_cast<size_t>(texture.height() - 1 - row) * rowBytes;
    // Rows are placed by pitch, since SDL may pad them beyond the width x 4 bytes copied.
    std::memcpy(static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(row) * surface->pitch,
                source, rowBytes);
  }
  return surface;
}

}  // namespace engine
