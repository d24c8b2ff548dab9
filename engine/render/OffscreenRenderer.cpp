#include "engine/render/OffscreenRenderer.h"

#include <stdexcept>

#include <SDL2/SDL_image.h>

#include "engine/core/Runtime.h"

namespace engine {

OffscreenRenderer::OffscreenRenderer(int width, int height, FontLibrary& fonts) : fonts_(fonts) {
  resize(width, height);
}

void OffscreenRenderer::resize(int width, int height) {
  drawer_.reset();
  surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!surface_)
    throw std::runtime_error("cannot make a " + std::to_string(width) + " x " +
                             std::to_string(height) + " offscreen picture: " + SDL_GetError());
  RendererPtr renderer(SDL_CreateSoftwareRenderer(surface_.get()));
  if (!renderer)
    throw std::runtime_error(std::string("cannot make a software renderer: ") + SDL_GetError());
  drawer_ = std::make_unique<SdlRenderer>(std::move(renderer), fonts_);
  recorded_ = painted_ = false;
}

void OffscreenRenderer::onFrame(Runtime& runtime) {
  if (runtime.screenWidth() != surface_->w || runtime.screenHeight() != surface_->h)
    resize(runtime.screenWidth(), runtime.screenHeight());
  drawer_->record(runtime);
  recorded_ = true;
  painted_ = false;
}

void OffscreenRenderer::paint() {
  if (painted_) return;
  drawer_->paint();
  painted_ = true;
}

bool OffscreenRenderer::saveScreenshot(const std::string& path, std::string& error) {
  if (!recorded_) {
    error = "no frame has been drawn yet";
    return false;
  }
  paint();
  if (IMG_SavePNG(surface_.get(), path.c_str()) != 0) {
    error = IMG_GetError();
    return false;
  }
  return true;
}

Color OffscreenRenderer::pixel(int x, int y) {
  paint();
  if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return Color::clear();
  const auto* row = static_cast<const uint8_t*>(surface_->pixels) +
                    static_cast<size_t>(surface_->h - 1 - y) * surface_->pitch;
  const uint8_t* p = row + x * 4;
  return {Texture::toFloat(p[0]), Texture::toFloat(p[1]), Texture::toFloat(p[2]),
          Texture::toFloat(p[3])};
}

}  // namespace engine
