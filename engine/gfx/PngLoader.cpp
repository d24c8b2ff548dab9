#include "engine/gfx/PngLoader.h"

#include <filesystem>

#include <SDL2/SDL_image.h>

#include "engine/gfx/SurfaceConverter.h"

namespace engine {

namespace {
void startPng() {
  static const bool started = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
  (void)started;  // without it SDL_image still reads PNG through its built-in decoder
}
}  // namespace

std::shared_ptr<Texture> PngLoader::loadTexture(const std::string& path) {
  startPng();
  SurfacePtr surface(IMG_Load(path.c_str()));
  if (!surface) throw ImageError("cannot read the picture \"" + path + "\": " + IMG_GetError());
  try {
    auto texture = SurfaceConverter::toTexture(*surface);
    texture->name = std::filesystem::path(path).stem().string();
    return texture;
  } catch (const std::exception& e) {
    throw ImageError("cannot read the picture \"" + path + "\": " + e.what());
  }
}

std::shared_ptr<Sprite> PngLoader::loadSprite(const std::string& path) {
  auto texture = loadTexture(path);
  const std::string name = texture->name;
  return Sprite::fromTexture(std::move(texture), name);
}

void PngLoader::save(const Texture& texture, const std::string& path) {
  startPng();
  SurfacePtr surface = SurfaceConverter::toSurface(texture);
  if (IMG_SavePNG(surface.get(), path.c_str()) != 0)
    throw ImageError("cannot write the picture \"" + path + "\": " + IMG_GetError());
}

}  // namespace engine
